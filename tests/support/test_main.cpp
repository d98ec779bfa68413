// SPDX-License-Identifier: GPL-3.0-or-later
// The main of every unit test: the platform is initialised the way the program does it (application
// object, fonts, audio on the dummy driver), then GoogleTest runs.
#include <gtest/gtest.h>

#include "platform/window/program.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    platform::initialize(argc, argv);
    return RUN_ALL_TESTS();
}
