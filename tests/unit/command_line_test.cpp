// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: the program's switches are found, the window system's own options pass silently,
// everything else is named as ignored; --help, --version and the side-file folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/launch/command_line.h"
#include "platform/window/program.h"
#include "support/test_support.h"

namespace {

const std::vector<platform::CommandLineSwitch> kSwitches{
    {"help", 'h'}, {"version", 'V'}, {"fullscreen", 0}, {"kiosk", 0}};

platform::ParsedCommandLine Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "kalindo");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return platform::parseCommandLine(static_cast<int>(argv.size()), argv.data(), kSwitches);
}

TEST(CommandLine, SwitchesToolkitOptionsAndUnknownArguments) {
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> given;
        std::vector<std::string> unknown;
    } cases[] = {
        {{}, {}, {}},
        {{"--version"}, {"version"}, {}},
        {{"-V"}, {"version"}, {}},
        {{"-h"}, {"help"}, {}},
        {{"--fullscreen", "--kiosk"}, {"fullscreen", "kiosk"}, {}},
        // The toolkit's own options, with their values, are the toolkit's business.
        {{"-platform", "xcb", "--fullscreen"}, {"fullscreen"}, {}},
        {{"-display", ":1", "-reverse"}, {}, {}},
        {{"--bogus", "--kiosk"}, {"kiosk"}, {"--bogus"}},
        {{"-x", "picture.jpg"}, {}, {"-x", "picture.jpg"}},
        {{"--", "--version"}, {}, {"--version"}},  // after "--" nothing is an option
    };
    for (const auto& c : cases) {
        const platform::ParsedCommandLine parsed = Parse(c.args);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(parsed.given, c.given) << line;
        EXPECT_EQ(parsed.unknown, c.unknown) << line;
    }
}

TEST(CommandLine, HasAsksForOneSwitch) {
    const platform::ParsedCommandLine parsed = Parse({"--kiosk"});
    EXPECT_TRUE(parsed.has("kiosk"));
    EXPECT_FALSE(parsed.has("fullscreen"));
}

// An installation keeps the shared side files apart; a run directory keeps them beside the program.
TEST(SideFiles, BesideTheProgramInARunDirectoryElseTheInstalledFolder) {
    namespace fs = std::filesystem;
    const std::string root = testsupport::makeTempDir();
    fs::create_directories(root + "/run/data");
    fs::create_directories(root + "/usr/lib/kalindo");
    fs::create_directories(root + "/usr/share/kalindo/data");
    const std::string saved = fs::current_path().string();
    const std::string savedRun = platform::runDirectory();

    platform::setRunDirectoryForTests(root + "/run");
    EXPECT_EQ(platform::sideFileDirectory(), root + "/run");
    platform::setRunDirectoryForTests(root + "/usr/lib/kalindo");
    EXPECT_EQ(platform::sideFileDirectory(), root + "/usr/share/kalindo");
    // Neither: the program's folder, where a missing file is then reported as before.
    fs::remove_all(root + "/usr/share/kalindo");
    platform::setRunDirectoryForTests(root + "/usr/lib/kalindo");
    EXPECT_EQ(platform::sideFileDirectory(), root + "/usr/lib/kalindo");

    if (!savedRun.empty()) platform::setRunDirectoryForTests(savedRun);
    fs::current_path(saved);
}

}  // namespace
