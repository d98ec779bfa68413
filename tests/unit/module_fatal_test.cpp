// SPDX-License-Identifier: GPL-3.0-or-later
// The fatal paths of module binding, each in a child process: a row that cannot be bound and an entry
// that disturbs the stack must end the program through the fatal error box with the exact text, exit
// code -1 (255), the libraries released, and the end-of-program clean-up not run. The child presses the
// box's OK itself and writes what the box showed to a report the parent reads.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "modules/module_table.h"
#include "platform/window/program.h"
#include "support/test_support.h"
#include "unit/module_test_helpers.h"

namespace {

using moduletest::CountLines;
using moduletest::MappedLines;
using moduletest::PlaceLibrary;
using moduletest::ReadText;

const char* ReportVariable = "KALINDO_FATAL_REPORT";

// What stands in the run directory in a library's place when it is not a test library as built.
enum class Damage { None, FirstPage, First64K, Half, Fifo, Text };

struct FatalCase {
    const char* name;
    const char* testLibrary;  // placed in the child's run directory, or null for none
    const char* placedAs;
    ModuleKind kind;
    const char* key;  // content rows: the library file; resource rows: the window title
    int code;
    std::string message;
    Damage damage = Damage::None;  // made from a copy of the shipped resource library
    // A whole library with the row's entry, placed on the system's library search path.
    const char* onSearchPath = nullptr;
};

// A library whose copy was cut short (a half-finished package update) or replaced by a special file.
void PlaceDamaged(Damage damage, const std::string& target) {
    const std::string whole = std::string(std::getenv("KALINDO_RUN_DIR")) + "/dtsj.dll";
    std::string bytes = ReadText(whole);
    switch (damage) {
        case Damage::None:
            return;
        case Damage::FirstPage:
            bytes.resize(4096);
            break;
        case Damage::First64K:
            bytes.resize(std::min<std::size_t>(bytes.size() - 1, 65536));
            break;
        case Damage::Half:
            bytes.resize(bytes.size() / 2);
            break;
        case Damage::Fifo:
            ::mkfifo(target.c_str(), 0644);
            return;
        case Damage::Text:
            bytes = "not a library\n";
            break;
    }
    std::ofstream(target, std::ios::binary) << bytes;
}

const FatalCase Cases[] = {
    {"MissingLibrary", nullptr, "", ModuleKind::Content, "ywzm.dll", 0,
     "无法找到指定DLL库文件“ywzm.dll”中的输出命令“yyxxs_ywzm”"},
    {"LibraryWithoutTheEntry", "no_entry.dll", "ywzm.dll", ModuleKind::Content, "ywzm.dll", 0,
     "无法找到指定DLL库文件“ywzm.dll”中的输出命令“yyxxs_ywzm”"},
    {"MissingResourceLibrary", nullptr, "", ModuleKind::Resource, "语文学习", 0,
     "无法找到指定DLL库文件“dtsj.dll”中的输出命令“语文”"},
    {"ResourceLibraryWithoutTheEntry", "no_entry.dll", "dtsj.dll", ModuleKind::Resource, "看图识物", 0,
     "无法找到指定DLL库文件“dtsj.dll”中的输出命令“识物”"},
    {"EntryPopsTooMuch", "stack_disturbing.dll", "cxsm.dll", ModuleKind::Content, "cxsm.dll", 6,
     "调用DLL命令后发现堆栈错误"},
    {"EntryLeavesTheStackPushed", "stack_disturbing.dll", "rsxz.dll", ModuleKind::Content, "rsxz.dll", 6,
     "调用DLL命令后发现堆栈错误"},
    // Damaged libraries and special files fail like missing ones, without loading anything.
    {"ResourceLibraryCutAtOnePage", nullptr, "dtsj.dll", ModuleKind::Resource, "语文学习", 0,
     "无法找到指定DLL库文件“dtsj.dll”中的输出命令“语文”", Damage::FirstPage},
    {"ResourceLibraryCutAt64K", nullptr, "dtsj.dll", ModuleKind::Resource, "数学学习", 0,
     "无法找到指定DLL库文件“dtsj.dll”中的输出命令“数学”", Damage::First64K},
    {"ModuleCutInHalf", nullptr, "ywzm.dll", ModuleKind::Content, "ywzm.dll", 0,
     "无法找到指定DLL库文件“ywzm.dll”中的输出命令“yyxxs_ywzm”", Damage::Half},
    {"FifoInTheModulesPlace", nullptr, "ywzm.dll", ModuleKind::Content, "ywzm.dll", 0,
     "无法找到指定DLL库文件“ywzm.dll”中的输出命令“yyxxs_ywzm”", Damage::Fifo},
    // A library that is there but cannot be loaded is not replaced by a same-named one found elsewhere.
    {"BrokenModuleBesideAGoodOneOnTheSearchPath", nullptr, "ywzm.dll", ModuleKind::Content, "ywzm.dll", 0,
     "无法找到指定DLL库文件“ywzm.dll”中的输出命令“yyxxs_ywzm”", Damage::Text, "recording.dll"},
};

bool InDeathTestChild() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

void Append(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << text;
}

std::string ReportPath() { return std::getenv(ReportVariable); }

void EndHook() { Append(ReportPath() + ".hook", "end hook ran\n"); }

// Watches for the fatal box; when it shows, writes its caption and text, which of the run
// directory's libraries are mapped, and the libraries' record so far, then presses OK.
void ArmBoxWatcher(const std::string& runDir) {
    auto* timer = new QTimer;
    auto* waited = new QElapsedTimer;
    waited->start();
    QObject::connect(timer, &QTimer::timeout, [=] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) continue;
            timer->stop();
            Append(ReportPath() + ".box",
                   box->windowTitle().toStdString() + "\n" + box->text().toStdString());
            Append(ReportPath() + ".mapped", MappedLines(runDir));
            Append(ReportPath() + ".record-at-box", ReadText(ReportPath() + ".record"));
            box->button(QMessageBox::Ok)->click();
            return;
        }
        if (waited->elapsed() > 20000) _exit(4);
    });
    timer->start(20);
}

[[noreturn]] void RunScenario(const FatalCase& c) {
    std::string runDir = ReportPath() + ".run";
    std::filesystem::create_directories(runDir);
    if (c.testLibrary) PlaceLibrary(c.testLibrary, runDir, c.placedAs);
    PlaceDamaged(c.damage, runDir + "/" + c.placedAs);
    platform::setRunDirectoryForTests(runDir);
    setenv("KALINDO_TEST_RECORD", (ReportPath() + ".record").c_str(), 1);
    platform::setEndOfProgramHook(EndHook);
    platform::setLibraryReleaser(ReleaseAllModules);
    ArmBoxWatcher(runDir);
    if (c.kind == ModuleKind::Content) {
        InvokeContent(*ContentRowFor(c.key));
    } else {
        FetchResourceBlock(*ResourceRowFor(c.key));
    }
    Append(ReportPath() + ".returned", "the fatal box returned\n");
    _exit(3);
}

class FatalBinding : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalBinding, EndsThroughTheFatalBox) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const FatalCase& c = GetParam();
    if (!InDeathTestChild()) {
        static const std::string dir = testsupport::makeTempDir();
        setenv(ReportVariable, (dir + "/" + c.name).c_str(), 1);
        // The child process starts afresh and so reads the search path set here.
        if (c.onSearchPath) {
            const std::string searchDir = dir + "/" + c.name + ".search";
            std::filesystem::create_directories(searchDir);
            PlaceLibrary(c.onSearchPath, searchDir, c.placedAs);
            setenv("LD_LIBRARY_PATH", searchDir.c_str(), 1);
        } else {
            unsetenv("LD_LIBRARY_PATH");
        }
    }
    EXPECT_EXIT(RunScenario(c), ::testing::ExitedWithCode(255), "");

    std::string base = ReportPath();
    std::string library = base + ".run/" + c.placedAs;
    std::string text = "运行时出错!\n\n";
    if (c.code != 0) text += "错误代码：" + std::to_string(c.code) + "\n\n";
    text += "错误信息：" + c.message + "\n";

    EXPECT_EQ(ReadText(base + ".box"), "错误\n" + text);
    EXPECT_FALSE(std::filesystem::exists(base + ".hook")) << "the end-of-program clean-up ran";
    std::string mapped = ReadText(base + ".mapped");
    std::string recordAtBox = ReadText(base + ".record-at-box");
    std::string record = ReadText(base + ".record");
    if (!c.testLibrary) {
        EXPECT_EQ(mapped, "");
        EXPECT_EQ(record, "");
    } else if (c.code == 0) {
        // Loaded for the failed row, and released before the box appeared.
        EXPECT_EQ(mapped, "");
        EXPECT_EQ(recordAtBox, "load " + library + "\nunload " + library + "\n");
        EXPECT_EQ(record, recordAtBox);
    } else {
        // Bound and still loaded while the box shows; released once on the way out.
        EXPECT_NE(mapped.find(library), std::string::npos) << mapped;
        EXPECT_EQ(recordAtBox, "load " + library + "\n");
        EXPECT_EQ(record, "load " + library + "\nunload " + library + "\n");
    }
}

INSTANTIATE_TEST_SUITE_P(Modules, FatalBinding, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<FatalCase>& info) { return info.param.name; });

}  // namespace
