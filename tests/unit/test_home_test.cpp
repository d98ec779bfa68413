// SPDX-License-Identifier: GPL-3.0-or-later
// Every test runs in a home of its own: HOME and the XDG folders point into the build tree, a folder per
// test, empty at the start of each run. Without it a test that saves settings (the file dialog's
// QtProject.conf, the frame photo, progress) would write into the home of whoever runs the suite, and
// one run would see what the last one left.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

TEST(TestHome, HomeAndXdgFoldersAreTheTestsOwn) {
    const QString home = env("HOME");
    ASSERT_FALSE(home.isEmpty());
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    EXPECT_NE(QFileInfo(home).canonicalFilePath(),
              QFileInfo(QString::fromLocal8Bit(user->pw_dir)).canonicalFilePath());
    const QString build = QFileInfo(env("KALINDO_BUILD_DIR")).canonicalFilePath();
    ASSERT_FALSE(build.isEmpty());
    EXPECT_TRUE(QFileInfo(home).canonicalFilePath().startsWith(build + QStringLiteral("/test-homes/")))
        << home.toStdString();
    EXPECT_TRUE(home.endsWith(QStringLiteral("/test_home_test"))) << "one folder per test";
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"}) {
        const QString dir = env(name);
        EXPECT_TRUE(dir.startsWith(home + QLatin1Char('/'))) << name << "=" << dir.toStdString();
        EXPECT_TRUE(QFileInfo(dir).isDir()) << name;
    }
    // The runtime folder too, private as a session's is: the one-copy socket and its lock are made there,
    // and the tests run side by side.
    const QString runtime = env("XDG_RUNTIME_DIR");
    EXPECT_TRUE(runtime.startsWith(home + QLatin1Char('/'))) << "XDG_RUNTIME_DIR=" << runtime.toStdString();
    struct stat info;
    ASSERT_EQ(::lstat(QFile::encodeName(runtime).constData(), &info), 0) << runtime.toStdString();
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, ::getuid());
    // Qt's own idea of the config folder follows, so QSettings and the file dialog write there.
    EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).startsWith(home));
}

TEST(TestHome, EachRunStartsEmpty) {
    // Left behind on purpose: the next run must not find it.
    const QString mark = env("XDG_STATE_HOME") + QStringLiteral("/left-by-last-run");
    EXPECT_FALSE(QFile::exists(mark)) << "the home was not emptied before this run";
    QFile f(mark);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

}  // namespace
