// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest with a QApplication around it, for tests of widgets, windows and timers.
#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
