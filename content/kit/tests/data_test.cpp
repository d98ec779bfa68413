// SPDX-License-Identifier: GPL-3.0-or-later
// Content data files: where they are found, and the messages an activity shows when one is missing or
// damaged.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "kit/data.h"

namespace {

// Checks how content files are found and read, using a temporary folder that an environment
// variable names as the data folder. One table pairs each file with the exact message expected, or
// none for the file that reads. A second test unsets the variable and checks the default folder.
TEST(Data, MissingAndDamagedFilesNameTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray saved = qgetenv("KALINDO_DATA_DIR");
    qputenv("KALINDO_DATA_DIR", QFile::encodeName(dir.path()));
    QDir(dir.path()).mkpath("cards");
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed when f goes out of scope, so the bytes are on disk before anything
        // reads them.
        f.write(bytes);
    };
    write("cards/good.json", R"({"cards": []})");
    write("cards/broken.json", R"({"cards": [)");
    write("cards/text.json", "just words");
    write("cards/empty.json", "");

    const struct {
        const char* name;
        const char* error;  // nullptr: it reads
    } cases[] = {
        {"cards/good.json", nullptr},
        {"cards/none.json", "内容文件缺失：cards/none.json"},
        {"cards/broken.json", "内容文件损坏：cards/broken.json"},
        {"cards/text.json", "内容文件损坏：cards/text.json"},
        {"cards/empty.json", "内容文件损坏：cards/empty.json"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString error;
        const auto doc = kit::data::readJson(QString::fromUtf8(c.name), &error);
        if (!c.error) {
            ASSERT_TRUE(doc.has_value()) << qPrintable(error);
            EXPECT_TRUE(doc->isObject());
        } else {
            EXPECT_FALSE(doc.has_value());
            // The message carries the relative name that was asked for, not the full path in the
            // temporary folder.
            EXPECT_EQ(error, QString::fromUtf8(c.error));
        }
    }
    QString error;
    EXPECT_FALSE(kit::data::read("cards/none.json", &error).has_value());
    EXPECT_EQ(error, QStringLiteral("内容文件缺失：cards/none.json"));
    // The same file fails in readJson above but passes here, since read does not ask for valid
    // JSON.
    EXPECT_TRUE(kit::data::read("cards/text.json", &error).has_value());
    qputenv("KALINDO_DATA_DIR", saved);
}

TEST(Data, WithoutTheVariableTheFolderIsBesideTheKit) {
    const QByteArray saved = qgetenv("KALINDO_DATA_DIR");
    qunsetenv("KALINDO_DATA_DIR");
    const QString folder = kit::data::directory();
    // Put back as soon as the folder is known, before the checks.
    qputenv("KALINDO_DATA_DIR", saved);
    EXPECT_TRUE(folder.endsWith("/data")) << qPrintable(folder);
    // absolutePath() drops the last part of the path: for /x/data it gives /x, where the library
    // must lie.
    EXPECT_TRUE(QFileInfo::exists(QFileInfo(folder).absolutePath() + "/libkalindo-kit.so"))
        << qPrintable(folder);
}

}  // namespace
