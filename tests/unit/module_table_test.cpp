// SPDX-License-Identifier: GPL-3.0-or-later
// The module table: its rows against the subject windows' button grids, lazy binding, the resource
// block copy, and the release at the end. The fatal paths are in module_fatal_test.cpp.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <iconv.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "modules/module_table.h"
#include "platform/window/program.h"
#include "support/test_support.h"
#include "unit/module_test_helpers.h"

namespace {

using moduletest::CountLines;
using moduletest::IsMapped;
using moduletest::PlaceLibrary;
using moduletest::ReadText;

// The button grids of the seven subject windows, in button order, with the library file each button's
// module lives in; "" marks the eight buttons whose module is ours to name.
struct Button {
    const char* caption;
    const char* library;
};
struct Window {
    const char* title;
    const char* prefix;
    const char* resourceWord;
    std::vector<Button> buttons;
};
const std::vector<Window> Windows = {
    {"看图识物",
     "ktrws",
     "识物",
     {{"认识形状", "rsxz.dll"},
      {"认识颜色", "rsys.dll"},
      {"认识动物", "rsdw.dll"},
      {"认识鸟虫", "rsnc.dll"},
      {"认识水果", "rssg.dll"},
      {"认识蔬菜", "rssc.dll"},
      {"交通工具", "jtgj.dll"},
      {"认识人物", "rsrw.dll"}}},
    {"语文学习",
     "ywxxs",
     "语文",
     {{"初学声母", "cxsm.dll"},
      {"初学韵母", "cxym.dll"},
      {"认识笔画", "rsbh.dll"},
      {"成语词典", ""},
      {"快乐拼音", "klpy.dll"},
      {"学汉字上", "xhzs.dll"},
      {"学汉字下", ""},
      {"趣味语文", "qwyw.dll"}}},
    {"数学学习",
     "sxxxs",
     "数学",
     {{"认识数字", "rssz.dll"},
      {"识别数字", ""},
      {"加法口诀", "jfkj.dll"},
      {"乘法口诀", "cfkj.dll"},
      {"初级算数", "cjss.dll"},
      {"高级算数", ""},
      {"数学乐园", ""},
      {"趣味数学", "qwsx.dll"}}},
    {"英语学习",
     "yyxxs",
     "英语",
     {{"英文字母", "ywzm.dll"}, {"学习音标", ""}, {"英语乐园", ""}, {"趣味英语", "qwyy.dll"}}},
    {"智力开发",
     "zlkfs",
     "智力",
     {{"初级拼图", "cjpt.dll"},
      {"高级拼图", ""},
      {"打地鼠", "dds.dll"},
      {"连连看", "llk.dll"},
      {"少儿涂色", "sets.dll"},
      {"少儿绘画", "sehh.dll"},
      {"找出不同", "zcbt.dll"},
      {"超级方块", "cjfk.dll"},
      {"趣味九宫", "qwjg.dll"},
      {"益智游戏", "yzyx.dll"}}},
    {"经典诵读",
     "jdsds",
     "诵读",
     {{"学唐诗", "xts.dll"}, {"百家姓", "bjx.dll"}, {"三字经", "szj.dll"}, {"弟子规", "dzg.dll"}}},
    {"娱乐综合",
     "ylzhs",
     "娱乐",
     {{"中文儿歌", "zweg.dll"},
      {"英文儿歌", "yweg.dll"},
      {"幼儿谜语", "yemy.dll"},
      {"学绕口令", "xrkl.dll"},
      {"儿童折纸", "etzz.dll"},
      {"百科故事", "bkgs.dll"},
      {"成语故事", "cygs.dll"},
      {"经典故事", "jdgs.dll"},
      {"童话故事", "thgs.dll"},
      {"寓言故事", "yygs.dll"}}},
};

std::string ToGbk(const std::string& utf8) {
    iconv_t convert = iconv_open("GBK", "UTF-8");
    if (convert == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(utf8.size() * 2, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* outAt = out.data();
    size_t outLeft = out.size();
    size_t done = iconv(convert, &in, &inLeft, &outAt, &outLeft);
    iconv_close(convert);
    if (done == static_cast<size_t>(-1)) return {};
    out.resize(out.size() - outLeft);
    return out;
}

std::string Hex(const std::string& bytes) {
    std::string text;
    char part[4];
    for (unsigned char byte : bytes) {
        std::snprintf(part, sizeof part, "%02X ", byte);
        text += part;
    }
    return text;
}

TEST(ModuleTableRows, EveryButtonHasItsContentRow) {
    std::set<const ModuleRow*> seen;
    for (const Window& window : Windows) {
        for (const Button& button : window.buttons) {
            SCOPED_TRACE(std::string(window.title) + " / " + button.caption);
            ModuleRow* row = ContentRowForButton(window.title, button.caption);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->kind, ModuleKind::Content);
            if (*button.library) {
                EXPECT_STREQ(row->libraryFile, button.library);
            }
            std::string file = row->libraryFile;
            ASSERT_GT(file.size(), 4u);
            EXPECT_EQ(file.substr(file.size() - 4), ".dll");
            for (char ch : file) EXPECT_TRUE((ch >= 'a' && ch <= 'z') || ch == '.') << file;
            EXPECT_EQ(row->entryName, std::string(window.prefix) + "_" + file.substr(0, file.size() - 4));
            EXPECT_STREQ(row->entryText, row->entryName);
            EXPECT_EQ(ContentRowFor(row->libraryFile), row);
            EXPECT_TRUE(seen.insert(row).second) << "two buttons share a row";
        }
    }
    EXPECT_EQ(seen.size(), ContentRowCount);
    EXPECT_EQ(ModuleTable.size(), 59u);
    for (std::size_t i = 0; i < ModuleTable.size(); ++i) {
        EXPECT_EQ(ModuleTable[i].kind, i < ContentRowCount ? ModuleKind::Content : ModuleKind::Resource) << i;
    }
}

// The file and entry names of the eight buttons the grids above leave open.
const std::map<std::string, std::pair<std::string, std::string>> ChosenNames = {
    {"成语词典", {"cyzd.dll", "ywxxs_cyzd"}}, {"学汉字下", {"xhzx.dll", "ywxxs_xhzx"}},
    {"识别数字", {"sbsz.dll", "sxxxs_sbsz"}}, {"高级算数", {"gjss.dll", "sxxxs_gjss"}},
    {"数学乐园", {"sxly.dll", "sxxxs_sxly"}}, {"学习音标", {"xxyb.dll", "yyxxs_xxyb"}},
    {"英语乐园", {"yyly.dll", "yyxxs_yyly"}}, {"高级拼图", {"gjpt.dll", "zlkfs_gjpt"}},
};

// Every button's file and entry as this test knows them: the grids' file, or the chosen one, and the
// window's prefix joined to the file's stem.
struct ExpectedModule {
    std::string caption, file, entry;
};
std::vector<ExpectedModule> ExpectedModules() {
    std::vector<ExpectedModule> modules;
    for (const Window& window : Windows) {
        for (const Button& button : window.buttons) {
            std::string file = *button.library ? button.library : ChosenNames.at(button.caption).first;
            modules.push_back(
                {button.caption, file, std::string(window.prefix) + "_" + file.substr(0, file.size() - 4)});
        }
    }
    return modules;
}

TEST(ModuleTableRows, TheEightOpenButtonsUseTheChosenNames) {
    const auto& chosen = ChosenNames;
    int open = 0;
    for (const Window& window : Windows) {
        for (const Button& button : window.buttons) {
            if (*button.library) continue;
            ++open;
            ModuleRow* row = ContentRowForButton(window.title, button.caption);
            ASSERT_NE(row, nullptr) << button.caption;
            EXPECT_EQ(row->libraryFile, chosen.at(button.caption).first);
            EXPECT_EQ(row->entryName, chosen.at(button.caption).second);
        }
    }
    EXPECT_EQ(open, 8);
}

TEST(ModuleTableRows, ResourceRowsHoldTheGbkNames) {
    const std::map<std::string, std::string> bytes = {
        {"识物", "CA B6 CE EF "}, {"语文", "D3 EF CE C4 "}, {"数学", "CA FD D1 A7 "},
        {"英语", "D3 A2 D3 EF "}, {"智力", "D6 C7 C1 A6 "}, {"诵读", "CB D0 B6 C1 "},
        {"娱乐", "D3 E9 C0 D6 "},
    };
    for (const Window& window : Windows) {
        SCOPED_TRACE(window.title);
        ModuleRow* row = ResourceRowFor(window.title);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->kind, ModuleKind::Resource);
        EXPECT_STREQ(row->libraryFile, "dtsj.dll");
        EXPECT_STREQ(row->entryText, window.resourceWord);
        EXPECT_EQ(Hex(row->entryName), bytes.at(window.resourceWord));
        EXPECT_EQ(row->entryName, ToGbk(row->entryText));
    }
    EXPECT_EQ(ResourceRowFor("设置"), nullptr);
    EXPECT_EQ(ContentRowFor("dtsj.dll"), nullptr);
    EXPECT_EQ(ContentRowForButton("语文学习", "认识形状"), nullptr);
}

// Each test runs in a run directory of its own holding copies of the test libraries under the
// names the table asks for, and leaves every row unbound.
class ModuleBinding : public ::testing::Test {
protected:
    void SetUp() override {
        for (const ModuleRow& row : ModuleTable) ASSERT_EQ(row.libraryHandle, nullptr) << row.libraryFile;
        runDir = testsupport::makeTempDir();
        ASSERT_FALSE(runDir.empty());
        platform::setRunDirectoryForTests(runDir);
        recordFile = runDir + "/record.txt";
        setenv("KALINDO_TEST_RECORD", recordFile.c_str(), 1);
    }
    void TearDown() override {
        ReleaseAllModules();
        unsetenv("KALINDO_TEST_RECORD");
    }
    std::string record() { return ReadText(recordFile); }
    std::string runDir;
    std::string recordFile;
};

TEST_F(ModuleBinding, NothingIsBoundBeforeUse) {
    for (const ModuleRow& row : ModuleTable) {
        EXPECT_EQ(row.entryAddress, nullptr) << row.libraryFile;
        EXPECT_FALSE(IsMapped("/" + std::string(row.libraryFile))) << row.libraryFile;
    }
}

TEST_F(ModuleBinding, FirstUseLoadsLaterUsesOnlyCall) {
    std::string cxsm = PlaceLibrary("recording.dll", runDir, "cxsm.dll");
    std::string rsxz = PlaceLibrary("recording.dll", runDir, "rsxz.dll");
    ModuleRow& row = *ContentRowFor("cxsm.dll");

    InvokeContent(row);
    EXPECT_EQ(CountLines(record(), "load " + cxsm), 1);
    EXPECT_EQ(CountLines(record(), "call ywxxs_cxsm " + cxsm), 1);
    ASSERT_NE(row.entryAddress, nullptr);
    ASSERT_NE(row.libraryHandle, nullptr);
    platform::EntryAddress bound = row.entryAddress;

    InvokeContent(row);
    // Removing the file after its first use changes nothing: the row calls what it has bound.
    std::filesystem::remove(cxsm);
    InvokeContent(row);
    EXPECT_EQ(CountLines(record(), "load " + cxsm), 1);
    EXPECT_EQ(CountLines(record(), "call ywxxs_cxsm " + cxsm), 3);
    EXPECT_EQ(row.entryAddress, bound);

    // A library present in the run directory but never used stays unloaded, and so does every other row.
    EXPECT_EQ(record().find(rsxz), std::string::npos);
    EXPECT_FALSE(IsMapped(rsxz));
    for (const ModuleRow& other : ModuleTable) {
        if (&other != &row) {
            EXPECT_EQ(other.libraryHandle, nullptr) << other.libraryFile;
        }
    }

    // Only one load was taken: releasing the row's one load unloads the library.
    ReleaseAllModules();
    EXPECT_EQ(CountLines(record(), "unload " + cxsm), 1);
    EXPECT_FALSE(IsMapped(cxsm));
}

TEST_F(ModuleBinding, ARowWithAPathIsLoadedAsItStands) {
    std::string elsewhere = testsupport::makeTempDir();
    std::string path = PlaceLibrary("recording.dll", elsewhere, "cxsm.dll");
    PlaceLibrary("recording.dll", runDir, "cxsm.dll");
    ModuleRow row{ModuleKind::Content, "", "", path.c_str(), "kalindo_test_entry", "kalindo_test_entry"};
    InvokeContent(row);
    EXPECT_EQ(record(), "load " + path + "\ncall kalindo_test_entry " + path + "\n");
    platform::releaseLibrary(row.libraryHandle);
}

TEST_F(ModuleBinding, ResourceBlocksAreCopiedOnlyWhenWhole) {
    std::string library = testsupport::testLibraryPath("resource_blocks.dll");
    struct BlockCase {
        const char* entry;
        std::string bytes;
    } cases[] = {
        {"block_good", std::string("hello block", 12)},
        {"block_zero", ""},
        {"block_negative", ""},
        {"block_null", ""},
        {"block_past_segment", ""},
        {"block_outside", ""},
    };
    for (const BlockCase& c : cases) {
        SCOPED_TRACE(c.entry);
        ModuleRow row{ModuleKind::Resource, "", "", library.c_str(), c.entry, c.entry};
        platform::ByteVector bytes = FetchResourceBlock(row);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), c.bytes);
        // Fetching again copies again, from the same binding.
        platform::EntryAddress bound = row.entryAddress;
        EXPECT_EQ(FetchResourceBlock(row).size(), c.bytes.size());
        EXPECT_EQ(row.entryAddress, bound);
        platform::releaseLibrary(row.libraryHandle);
    }
}

TEST_F(ModuleBinding, EachBoundRowReleasesItsOwnLoadOnce) {
    std::string dtsj = PlaceLibrary("resource_blocks.dll", runDir, "dtsj.dll");
    std::string cxsm = PlaceLibrary("recording.dll", runDir, "cxsm.dll");
    PlaceLibrary("recording.dll", runDir, "rsxz.dll");

    // Three resource rows share one library: three loads of it. Opening "看图识物" binds only its row.
    for (const char* title : {"看图识物", "数学学习", "娱乐综合"}) {
        platform::ByteVector bytes = FetchResourceBlock(*ResourceRowFor(title));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string("hello block", 12)) << title;
    }
    EXPECT_EQ(ResourceRowFor("语文学习")->libraryHandle, nullptr);
    InvokeContent(*ContentRowFor("cxsm.dll"));

    // A load of our own outlives the rows' loads only if the rows released exactly their three.
    platform::LibraryHandle ours = platform::loadLibrary(dtsj);
    ASSERT_NE(ours, nullptr);
    ReleaseAllModules();
    for (const ModuleRow& row : ModuleTable) {
        EXPECT_EQ(row.libraryHandle, nullptr) << row.libraryFile;
        EXPECT_EQ(row.entryAddress, nullptr) << row.libraryFile;
    }
    EXPECT_TRUE(IsMapped(dtsj)) << "a row released more than its own load";
    platform::releaseLibrary(ours);
    EXPECT_FALSE(IsMapped(dtsj)) << "a row kept its load";

    EXPECT_EQ(CountLines(record(), "unload " + cxsm), 1);
    EXPECT_FALSE(IsMapped(cxsm));
    ReleaseAllModules();
    EXPECT_EQ(CountLines(record(), "unload " + cxsm), 1);
    EXPECT_EQ(CountLines(record(), "load " + cxsm), 1);
}

// The shipped resource library: each subject entry gives a whole 900x675 JPEG.
TEST(ShippedResourceLibrary, GivesEverySubjectItsBackground) {
    const char* runDirectory = std::getenv("KALINDO_RUN_DIR");
    ASSERT_NE(runDirectory, nullptr);
    platform::setRunDirectoryForTests(runDirectory);
    for (const Window& window : Windows) {
        SCOPED_TRACE(window.title);
        platform::ByteVector bytes = FetchResourceBlock(*ResourceRowFor(window.title));
        ASSERT_GT(bytes.size(), 2u);
        EXPECT_EQ(bytes[0], 0xFF);
        EXPECT_EQ(bytes[1], 0xD8);
        QImage picture = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "JPEG");
        EXPECT_EQ(picture.size(), QSize(900, 675));
    }
    ReleaseAllModules();
    EXPECT_FALSE(IsMapped(std::string(runDirectory) + "/dtsj.dll"));
}

// The shipped content modules: each button's file is in the run directory and gives its own entry and
// no other button's, so moving source folders or renaming build targets cannot change what the
// launcher binds.
TEST(ShippedContentModules, EachFileExportsExactlyItsEntry) {
    const char* runDirectory = std::getenv("KALINDO_RUN_DIR");
    ASSERT_NE(runDirectory, nullptr);
    const std::vector<ExpectedModule> modules = ExpectedModules();
    ASSERT_EQ(modules.size(), ContentRowCount);
    for (const ExpectedModule& module : modules) {
        SCOPED_TRACE(module.caption + " / " + module.file);
        std::string path = std::string(runDirectory) + "/" + module.file;
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        EXPECT_NE(dlsym(handle, module.entry.c_str()), nullptr) << module.entry;
        for (const ExpectedModule& other : modules) {
            if (other.entry != module.entry) {
                EXPECT_EQ(dlsym(handle, other.entry.c_str()), nullptr) << other.entry;
            }
        }
        dlclose(handle);
    }
}

// Each activity's declaration beside its code (activity.json) names the button the launcher shows for
// it: its file, entry, title and subject are the table's, and the data files it says it reads are in
// the run directory.
TEST(ActivityDeclarations, AgreeWithTheTableAndTheRunDirectory) {
    const char* runDirectory = std::getenv("KALINDO_RUN_DIR");
    ASSERT_NE(runDirectory, nullptr);
    const QStringList declarations = QString::fromUtf8(KALINDO_ACTIVITY_DECLARATIONS).split('|');
    ASSERT_EQ(static_cast<std::size_t>(declarations.size()), ContentRowCount);
    std::set<std::string> files;
    for (const QString& path : declarations) {
        SCOPED_TRACE(path.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject activity = QJsonDocument::fromJson(file.readAll()).object();
        const std::string library = activity["file"].toString().toStdString();
        ModuleRow* row = ContentRowFor(library.c_str());
        ASSERT_NE(row, nullptr) << library;
        EXPECT_TRUE(files.insert(library).second) << "declared twice";
        EXPECT_EQ(activity["entry"].toString().toStdString(), row->entryName);
        EXPECT_EQ(activity["title"].toString().toStdString(), row->caption);
        EXPECT_EQ(activity["subject"].toString().toStdString(), row->window);
        EXPECT_FALSE(activity["pinyin"].toString().isEmpty());
        EXPECT_FALSE(activity["games"].toArray().isEmpty());
        // A top level from 1, levels without a top, or none at all: never a number that could mean
        // either (the header shows "第1关" only where there are levels).
        const QJsonValue levels = activity["levels"];
        if (levels.isString())
            EXPECT_TRUE(levels.toString() == "none" || levels.toString() == "open")
                << levels.toString().toStdString();
        else
            EXPECT_GE(levels.toInt(0), 1);
        const QJsonArray ages = activity["ages"].toArray();
        ASSERT_EQ(ages.size(), 2);
        EXPECT_GE(ages[0].toInt(), 3);
        EXPECT_LE(ages[0].toInt(), ages[1].toInt());
        EXPECT_LE(ages[1].toInt(), 8);
        for (const QJsonValue& data : activity["data"].toArray()) {
            EXPECT_TRUE(std::filesystem::is_regular_file(std::string(runDirectory) + "/data/" +
                                                         data.toString().toStdString()))
                << data.toString().toStdString();
        }
    }
}

}  // namespace
