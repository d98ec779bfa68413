// SPDX-License-Identifier: GPL-3.0-or-later
// GoogleTest inside a QApplication, with the sound going to SDL's disk driver: the voice really plays
// (in real time, into a file), so the reading highlight is driven by what is heard.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>

int main(int argc, char** argv) {
    qputenv("SDL_AUDIODRIVER", "disk");
    qputenv("SDL_DISKAUDIOFILE", QFile::encodeName(QDir::temp().filePath("kalindo-yyxxs-test.raw")));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QFile::remove(QDir::temp().filePath("kalindo-yyxxs-test.raw"));
    return result;
}
