// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's image readers need an application object (plugins are found through it). One is made before the
// first input, off screen, and lives as long as the fuzzer.
#include <cstdlib>

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt's readers report broken files on stderr; at millions of inputs that is only noise.
    setenv("QT_LOGGING_RULES", "*.warning=false", 1);
    new QGuiApplication(*argc, *argv);
    return 0;
}
