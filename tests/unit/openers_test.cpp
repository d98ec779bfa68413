// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/launch/desktop_entry.h"
#include "platform/launch/launch.h"
#include "platform/launch/shell.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back afterwards.
class Environment {
public:
    ~Environment() {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }
    void set(const std::string& name, const std::optional<std::string>& value) {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

// A program that stands in for a browser or a viewer: it appends each argument it got, followed by a
// NUL byte, and then the line "END" to its log. The arguments are only ever expanded as "$@" inside the
// stand-in, so whatever they hold, they arrive in the log as they were passed.
struct StandIn {
    std::string dir = testsupport::makeTempDir();
    std::string bin = dir + "/bin";
    std::string log = dir + "/log";
    std::string marker = dir + "/marker";  // created only if some shell ran the text of an argument

    std::string install(const std::string& name) {
        fs::create_directories(bin);
        std::string path = bin + "/" + name;
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\" >> '" << log
                            << "'; done\necho END >> '" << log << "'\n";
        ::chmod(path.c_str(), 0755);
        return path;
    }

    // The arguments of the first run, once the stand-in has finished writing them; nothing if it never
    // ran within a few seconds (it runs detached, so only its log tells that it ran).
    std::optional<std::vector<std::string>> waitForArguments(int timeoutMs = 5000) const {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            std::ifstream in(log, std::ios::binary);
            std::string text(std::istreambuf_iterator<char>(in), {});
            auto end = text.find("END\n");
            if (end != std::string::npos) {
                std::vector<std::string> arguments;
                std::string_view rest(text.data(), end);
                while (!rest.empty()) {
                    auto nul = rest.find('\0');
                    arguments.emplace_back(rest.substr(0, nul));
                    rest.remove_prefix(nul + 1);
                }
                return arguments;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }
};

// Everything a shell would act on, in one address.
std::string hostileAddress(const StandIn& s) {
    return "https://example.org/a b?q=\"x\"&y='z';$(touch " + s.marker + ")`touch " + s.marker +
           "` && touch " + s.marker + " | cat\nsecond line";
}

void writeFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
}

// A private desktop: its own data and config homes, no desktop environment (so the generic xdg-utils
// paths run), and an application entry for the stand-in registered as default for `mimeType`.
void setUpDesktop(Environment& env, StandIn& s, const std::string& mimeType, const std::string& exec) {
    const std::string data = s.dir + "/data";
    const std::string config = s.dir + "/config";
    writeFile(
        data + "/applications/kalindo-standin.desktop",
        "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" + exec + "\nMimeType=" + mimeType + ";\n");
    writeFile(config + "/mimeapps.list",
              "[Default Applications]\n" + mimeType + "=kalindo-standin.desktop\n");
    env.set("XDG_DATA_HOME", data);
    env.set("XDG_CONFIG_HOME", config);
    env.set("XDG_DATA_DIRS", "/usr/share");
    env.set("XDG_CONFIG_DIRS", s.dir + "/no-config-dirs");
    env.set("XDG_CURRENT_DESKTOP", std::nullopt);
    env.set("DESKTOP_SESSION", std::nullopt);
    env.set("KDE_FULL_SESSION", std::nullopt);
    env.set("GNOME_DESKTOP_SESSION_ID", std::nullopt);
}

TEST(WebOpener, TheAddressArrivesAsOneArgumentAndNoShellRuns) {
    StandIn s;
    Environment env;
    env.set("BROWSER", s.install("browser") + ":/no/such/second/browser");
    const std::string address = hostileAddress(s);
    platform::openWebAddress(address);
    auto arguments = s.waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, std::vector<std::string>{address});
    EXPECT_FALSE(fs::exists(s.marker));
}

TEST(WebOpener, EmptyOrOptionLikeAddressesOpenTheBrowserWithoutAPage) {
    for (const std::string address : {"", "--remote-debugging-port=9222", "-new-instance"}) {
        SCOPED_TRACE(address);
        StandIn s;
        Environment env;
        env.set("BROWSER", s.install("browser"));
        platform::openWebAddress(address);
        auto arguments = s.waitForArguments();
        ASSERT_TRUE(arguments);
        EXPECT_TRUE(arguments->empty());
    }
}

TEST(WebOpener, FallsBackToTheDesktopDefaultThenToTheConventionalNames) {
    {
        // $BROWSER names nothing that exists: the desktop's default browser entry is used, with its
        // quoted program path and options as written, and %u replaced by the address.
        StandIn s;
        Environment env;
        const std::string program = s.install("web browser");
        setUpDesktop(env, s, "x-scheme-handler/http", "\"" + program + "\" --new-window %u");
        env.set("BROWSER", "no-such-browser-anywhere");
        const std::string address = hostileAddress(s);
        platform::openWebAddress(address);
        auto arguments = s.waitForArguments();
        ASSERT_TRUE(arguments);
        EXPECT_EQ(*arguments, (std::vector<std::string>{"--new-window", address}));
        EXPECT_FALSE(fs::exists(s.marker));
    }
    {
        // Neither $BROWSER nor the desktop tools: the conventional "x-www-browser" on PATH.
        StandIn s;
        Environment env;
        s.install("x-www-browser");
        env.set("BROWSER", std::nullopt);
        env.set("PATH", s.bin);
        platform::openWebAddress("https://example.org/");
        auto arguments = s.waitForArguments();
        ASSERT_TRUE(arguments);
        EXPECT_EQ(*arguments, std::vector<std::string>{"https://example.org/"});
    }
}

TEST(FileOpener, TheAssociatedViewerGetsTheAbsolutePathAsOneArgument) {
    StandIn s;
    Environment env;
    const std::string program = s.install("viewer");
    setUpDesktop(env, s, "application/vnd.ms-htmlhelp", program + " --fit %f");
    const std::string folder = s.dir + "/help; $(touch " + s.marker + ") && x";
    const std::string help = folder + "/bz.chm";
    writeFile(help, "ITSF");  // the signature of a compiled help file
    platform::openWithAssociatedProgram(help);
    auto arguments = s.waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, (std::vector<std::string>{"--fit", help}));
    EXPECT_FALSE(fs::exists(s.marker));
}

TEST(FileOpener, ARelativePathIsMadeAbsolute) {
    StandIn s;
    Environment env;
    const std::string program = s.install("viewer");
    setUpDesktop(env, s, "application/vnd.ms-htmlhelp", program + " %f");
    writeFile(s.dir + "/-bz.chm", "ITSF");
    const auto cwd = fs::current_path();
    fs::current_path(s.dir);
    platform::openWithAssociatedProgram("-bz.chm");  // would read as an option if passed as it is
    fs::current_path(cwd);
    auto arguments = s.waitForArguments();
    ASSERT_TRUE(arguments);
    EXPECT_EQ(*arguments, std::vector<std::string>{s.dir + "/-bz.chm"});
}

TEST(FileOpener, AMissingFileOpensNothing) {
    StandIn s;
    Environment env;
    const std::string program = s.install("viewer");
    setUpDesktop(env, s, "application/vnd.ms-htmlhelp", program + " %f");
    platform::openWithAssociatedProgram(s.dir + "/bz.chm");
    EXPECT_FALSE(s.waitForArguments(1000));
}

TEST(Launch, StartedProgramsAreNotOurChildren) {
    StandIn s;
    EXPECT_TRUE(platform::launch::startDetached({s.install("tool"), "one"}));
    ASSERT_TRUE(s.waitForArguments());
    // The intermediate has been waited for and the program belongs to init: nothing is left to reap.
    int status;
    EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);

    EXPECT_FALSE(platform::launch::startDetached({s.dir + "/not-there"}));
    EXPECT_FALSE(platform::launch::startDetached({s.log}));  // exists but is not executable
    EXPECT_FALSE(platform::launch::startDetached({}));
}

TEST(DesktopEntry, ExecLinesExpand) {
    using Args = std::vector<std::string>;
    const struct {
        const char* exec;
        const char* target;
        std::optional<Args> expected;
    } cases[] = {
        {"xchm %f", "/r/bz.chm", Args{"xchm", "/r/bz.chm"}},
        {"firefox-esr %u", "", Args{"firefox-esr"}},  // no page: no argument at all
        {"browser --new %U --x", "a b", Args{"browser", "--new", "a b", "--x"}},
        {"browser", "https://e.org/", Args{"browser", "https://e.org/"}},  // no code: appended
        {"browser", "", Args{"browser"}},
        {"\"/opt/my app/run\" \"%u\" %u", "x", Args{"/opt/my app/run", "%u", "x"}},  // quoted: literal
        {"\"/opt/a \\\"b\\\" \\$c\" %f", "x", Args{"/opt/a \"b\" $c", "x"}},
        {"app %i %c %k 100%% %F", "f", Args{"app", "100%", "f"}},
        {"app --url=%u", "x y", Args{"app", "--url=x y"}},
        {"app %u %U", "t", Args{"app", "t"}},  // the target only once
        {"app \"unclosed", "x", std::nullopt},
        {"   ", "x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exec);
        EXPECT_EQ(platform::desktop::expandExec(c.exec, c.target), c.expected);
    }
}

TEST(DesktopEntry, ExecIsReadFromTheMainGroupWithEscapes) {
    const std::string dir = testsupport::makeTempDir();
    writeFile(
        dir + "/a.desktop",
        "# comment\n[Desktop Action new]\nExec=wrong\n[Desktop Entry]\nName=A\nExec = viewer\\s--x %f\n");
    EXPECT_EQ(platform::desktop::readExecLine(dir + "/a.desktop"), "viewer --x %f");
    EXPECT_EQ(platform::desktop::readExecLine(dir + "/missing.desktop"), "");

    Environment env;
    env.set("XDG_DATA_HOME", dir + "/home");
    env.set("XDG_DATA_DIRS", dir + "/sys");
    writeFile(dir + "/sys/applications/vendor/app.desktop", "[Desktop Entry]\nExec=sys\n");
    writeFile(dir + "/home/applications/plain.desktop", "[Desktop Entry]\nExec=home\n");
    EXPECT_EQ(platform::desktop::findEntryFile("vendor-app.desktop"),
              dir + "/sys/applications/vendor/app.desktop");
    EXPECT_EQ(platform::desktop::findEntryFile("plain.desktop"), dir + "/home/applications/plain.desktop");
    EXPECT_EQ(platform::desktop::findEntryFile("../plain.desktop"), "");
    EXPECT_EQ(platform::desktop::findEntryFile(""), "");
}

// A dash stands for a subdirectory, so an id made of dots and dashes climbs out of every applications
// folder once the dashes are read as separators: such ids find nothing, even where the file exists.
TEST(DesktopEntry, DashesNeverLeadOutOfTheApplicationsFolders) {
    const std::string dir = testsupport::makeTempDir();
    Environment env;
    env.set("XDG_DATA_HOME", dir + "/home/share");
    env.set("XDG_DATA_DIRS", dir + "/sys");
    writeFile(dir + "/home/share/applications/x.desktop", "[Desktop Entry]\nExec=inside\n");
    writeFile(dir + "/home/x.desktop", "[Desktop Entry]\nExec=outside\n");
    writeFile(dir + "/x.desktop", "[Desktop Entry]\nExec=outside\n");
    writeFile(dir + "/home/share/applications/sub/y.desktop", "[Desktop Entry]\nExec=inside\n");
    ASSERT_TRUE(fs::exists(dir + "/home/share/applications/../../x.desktop"));
    for (const char* id :
         {"..-..-x.desktop", "..-..-..-x.desktop", ".-x.desktop", "sub-..-..-..-x.desktop"}) {
        EXPECT_EQ(platform::desktop::findEntryFile(id), "") << id;
    }
    EXPECT_EQ(platform::desktop::findEntryFile("x.desktop"), dir + "/home/share/applications/x.desktop");
    EXPECT_EQ(platform::desktop::findEntryFile("sub-y.desktop"),
              dir + "/home/share/applications/sub/y.desktop");
}

// The browser is looked up on PATH; a relative entry there ("." or "bin") means the current directory,
// which is the run directory, and a file dropped there must not pass for a browser.
TEST(Launch, OnlyAbsolutePathEntriesAreSearched) {
    const std::string dir = testsupport::makeTempDir();
    writeFile(dir + "/run/tool", "#!/bin/sh\n");
    writeFile(dir + "/run/bin/tool", "#!/bin/sh\n");
    writeFile(dir + "/abs/tool", "#!/bin/sh\n");
    for (const char* file : {"/run/tool", "/run/bin/tool", "/abs/tool"}) ::chmod((dir + file).c_str(), 0755);
    const std::string before = fs::current_path().string();
    fs::current_path(dir + "/run");
    Environment env;
    for (const std::string path : {".", "bin", "./bin", "..:run", ".:bin:"}) {
        env.set("PATH", path);
        EXPECT_EQ(platform::launch::findExecutable("tool"), "") << "PATH=" << path;
    }
    env.set("PATH", ".:bin:" + dir + "/abs");
    EXPECT_EQ(platform::launch::findExecutable("tool"), dir + "/abs/tool");
    fs::current_path(before);
}

}  // namespace
