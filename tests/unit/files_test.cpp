// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/atomic_write.h"
#include "platform/files/files.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

platform::ByteVector bytesOf(const std::string& text) {
    return platform::ByteVector(text.begin(), text.end());
}

void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Everything in the directory: a replacement must leave no temporary file behind, whatever happened.
std::vector<std::string> entriesOf(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Tests run as root, which no permission stops; failures are forced through the shape of the tree.
struct Tree {
    std::string dir = testsupport::makeTempDir();
    std::string file = dir + "/xkt.bmp";
    std::string empty = dir + "/empty.bmp";
    std::string directory = dir + "/dir.bmp";  // a directory named like a picture file
    std::string missing = dir + "/missing.bmp";
    std::string underMissing = dir + "/nowhere/xkt.bmp";
    std::string underFile = dir + "/xkt.bmp/inner.bmp";  // a file where a directory is expected
    std::string fifo = dir + "/pipe.bmp";

    Tree() {
        writeText(file, "BM old picture");
        writeText(empty, "");
        fs::create_directory(directory);
        ::mkfifo(fifo.c_str(), 0600);
    }
};

TEST(Files, ExistsForFilesAndDirectories) {
    Tree t;
    const struct {
        std::string path;
        bool exists;
    } cases[] = {
        {t.file, true},     {t.empty, true},         {t.directory, true},  {t.fifo, true},
        {t.missing, false}, {t.underMissing, false}, {t.underFile, false}, {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::fileExists(c.path), c.exists);
    }
}

TEST(Files, ReadGivesTheWholeFileOrNothing) {
    Tree t;
    EXPECT_EQ(platform::readFile(t.file), bytesOf("BM old picture"));
    // A FIFO without a writer would block a plain read forever; it is refused at once instead.
    for (const auto& path :
         {t.empty, t.directory, t.fifo, t.missing, t.underMissing, t.underFile, std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(platform::readFile(path).empty());
    }
    // Files that report no size (as under /proc) are read to their end all the same.
    EXPECT_FALSE(platform::readFile("/proc/self/status").empty());
}

TEST(Files, ReadRefusesFilesOverTheBound) {
    Tree t;
    const std::string big = t.dir + "/big.bmp";
    writeText(big, "");
    // Sparse: no disk space is used. The largest picture the decoders accept, stored without any
    // compression, fits in 100 MiB; a 500 MB BMP is refused before a byte of it is read.
    for (std::uintmax_t size : {(std::uintmax_t{100} << 20) + 1, std::uintmax_t{500} << 20}) {
        fs::resize_file(big, size);
        EXPECT_TRUE(platform::readFile(big).empty()) << size;
    }
    fs::resize_file(big, std::uintmax_t{100} << 20);
    EXPECT_EQ(platform::readFile(big).size(), std::size_t{100} << 20);
}

TEST(Files, WriteCreatesAndReplacesWhole) {
    Tree t;
    const std::string fresh = t.dir + "/fresh.bmp";
    EXPECT_TRUE(platform::writeFileReplacing(fresh, bytesOf("new")));
    EXPECT_EQ(readText(fresh), "new");

    ::chmod(t.file.c_str(), 0640);
    EXPECT_TRUE(platform::writeFileReplacing(t.file, bytesOf("replaced")));
    EXPECT_EQ(readText(t.file), "replaced");
    struct stat info;
    ASSERT_EQ(::stat(t.file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u) << "a replaced file keeps its permissions";

    EXPECT_TRUE(platform::writeFileReplacing(t.file, {}));
    EXPECT_TRUE(fs::exists(t.file));
    EXPECT_EQ(fs::file_size(t.file), 0u);

    EXPECT_EQ(entriesOf(t.dir),
              (std::vector<std::string>{"dir.bmp", "empty.bmp", "fresh.bmp", "pipe.bmp", "xkt.bmp"}));
}

// The photo's mode comes from the file itself: a link's target lends it nothing and is left alone,
// and setuid, setgid and sticky bits are never carried over.
TEST(Files, AReplacedFileKeepsOnlyItsOwnPermissionBits) {
    Tree t;
    ::chmod(t.file.c_str(), 06755);
    ASSERT_TRUE(platform::writeFileReplacing(t.file, bytesOf("replaced")));
    struct stat info;
    ASSERT_EQ(::lstat(t.file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);

    const std::string target = t.dir + "/elsewhere.bmp";
    writeText(target, "the target");
    ::chmod(target.c_str(), 04700);
    const std::string link = t.dir + "/linked.bmp";
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    const mode_t mask = ::umask(022);
    ::umask(mask);
    ASSERT_TRUE(platform::writeFileReplacing(link, bytesOf("through a link")));
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "the link itself is replaced";
    EXPECT_EQ(info.st_mode & 07777, 0666u & ~mask) << "a fresh file's mode, not the target's";
    EXPECT_EQ(readText(link), "through a link");
    EXPECT_EQ(readText(target), "the target");
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 04700u);
}

// A write killed before its rename leaves its temporary file; the next write removes ours, and only
// those whose writer is gone.
TEST(Files, StaleTemporaryFilesOfOurPatternAreRemovedOnTheNextWrite) {
    Tree t;
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string stale = "xkt.bmp.tmp-" + std::to_string(gone) + "-0-0";
    const std::string live = "xkt.bmp.tmp-1-2-0";  // its writer (pid 1) still runs
    const std::string others[] = {"xkt.bmp.tmp-" + std::to_string(gone) + "-0-0x", "xkt.bmp.tmp-note",
                                  "other.bmp.tmp-" + std::to_string(gone) + "-0-0"};
    writeText(t.dir + "/" + stale, "BM half");
    writeText(t.dir + "/" + live, "BM being written");
    for (const std::string& other : others) writeText(t.dir + "/" + other, "keep");

    ASSERT_TRUE(platform::writeFileReplacing(t.file, bytesOf("new photo")));
    EXPECT_FALSE(fs::exists(t.dir + "/" + stale));
    EXPECT_TRUE(fs::exists(t.dir + "/" + live));
    for (const std::string& other : others) EXPECT_TRUE(fs::exists(t.dir + "/" + other)) << other;
    EXPECT_EQ(readText(t.file), "new photo");
}

TEST(Files, FailedWritesLeaveEverythingAsItWas) {
    Tree t;
    const auto before = entriesOf(t.dir);
    for (const auto& path : {t.directory, t.underMissing, t.underFile, t.dir + "/", std::string()}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(platform::writeFileReplacing(path, bytesOf("never")));
        EXPECT_EQ(entriesOf(t.dir), before);
    }
    EXPECT_TRUE(fs::is_directory(t.directory));
    EXPECT_TRUE(fs::is_empty(t.directory));
    EXPECT_EQ(readText(t.file), "BM old picture");
}

TEST(Files, AWriteThatFailsHalfwayKeepsTheOldFile) {
    Tree t;
    const auto before = entriesOf(t.dir);
    // A file size limit makes the write of the temporary file fail after its first bytes, the way a
    // full disk would; root is bound by it like everyone else.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = platform::writeFileReplacing(t.file, platform::ByteVector(100000, 0x42));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(readText(t.file), "BM old picture");
    EXPECT_EQ(entriesOf(t.dir), before) << "the temporary file is removed";
}

// The shared routine: a new file's mode is the umask's, limited by the caller's mask; an existing one
// keeps its bits within that mask; nothing but the file is left in the folder.
TEST(Files, TheSharedReplacementSetsTheModeWithinTheMask) {
    struct Case {
        mode_t umask;
        mode_t before;  // 0: no file yet
        unsigned mask;
        mode_t after;
    };
    const Case cases[] = {{022, 0, 0777, 0644},   {0, 0, 0777, 0666},      {0, 0, 0644, 0644},
                          {002, 0, 0644, 0644},   {022, 0600, 0777, 0600}, {022, 0664, 0644, 0644},
                          {022, 0755, 0777, 0755}};
    for (const Case& c : cases) {
        Tree t;
        const std::string path = t.dir + "/progress.json";
        if (c.before) {
            writeText(path, "old");
            ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        }
        const mode_t saved = ::umask(c.umask);
        const bool written = platform::replaceFileWhole(path, "new", 3, c.mask);
        ::umask(saved);
        SCOPED_TRACE(std::to_string(c.umask) + " " + std::to_string(c.before) + " " + std::to_string(c.mask));
        ASSERT_TRUE(written);
        EXPECT_EQ(readText(path), "new");
        struct stat info;
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.after);
        EXPECT_EQ(entriesOf(t.dir),
                  (std::vector<std::string>{"dir.bmp", "empty.bmp", "pipe.bmp", "progress.json", "xkt.bmp"}));
    }
}

TEST(Files, DeleteRemovesFilesOnlyAndIsSilent) {
    Tree t;
    platform::deleteFile(t.file);
    EXPECT_FALSE(fs::exists(t.file));
    platform::deleteFile(t.file);  // already gone
    platform::deleteFile(t.underMissing);
    platform::deleteFile("");
    platform::deleteFile(t.directory);
    EXPECT_TRUE(fs::is_directory(t.directory)) << "a directory is not a file to delete";
}

}  // namespace
