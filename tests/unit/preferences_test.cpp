// SPDX-License-Identifier: GPL-3.0-or-later
// The parent's settings: the system file, the user's file over it, the command line over both; the
// remembered music switch and its state file; the menu starting with the music off.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "app/app_state.h"
#include "app/preferences.h"
#include "app/windows.h"
#include "media/catalogue.h"
#include "menu/menu.h"
#include "platform/sound/recording_sound_output.h"
#include "platform/window/program.h"
#include "support/menu_fixture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::optional<std::string> readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void setOrUnset(const char* name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

std::string describe(const Preferences& p) {
    std::ostringstream text;
    text << "music " << p.musicAtStart << ", music_volume " << p.musicVolume << ", effects_volume "
         << p.effectsVolume << ", fullscreen " << p.fullScreen << ", kiosk " << p.kiosk << ", remember_music "
         << p.rememberMusic;
    return text.str();
}

bool same(const Preferences& a, const Preferences& b) { return describe(a) == describe(b); }

// A home, a system folder and the XDG variables of one test, in a fresh temporary directory; the
// variables are put back afterwards.
class Environment {
public:
    Environment() : m_root(testsupport::makeTempDir()) {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            m_saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", home().c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_STATE_HOME");
        m_savedSystemDirectory = SystemConfigDirectory();
        SetSystemConfigDirectoryForTests(m_root + "/etc-kalindo");
    }
    ~Environment() {
        for (std::size_t i = 0; i < kVariables.size(); ++i) setOrUnset(kVariables[i], m_saved[i]);
        SetSystemConfigDirectoryForTests(m_savedSystemDirectory);
        Prefs = Preferences{};
    }

    const std::string& root() const { return m_root; }
    std::string home() const { return m_root + "/home"; }
    std::string systemFile() const { return m_root + "/etc-kalindo/kalindo.conf"; }

private:
    static constexpr std::array<const char*, 3> kVariables{"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"};
    std::string m_root;
    std::vector<std::optional<std::string>> m_saved;
    std::string m_savedSystemDirectory;
};

Preferences with(void (*change)(Preferences&)) {
    Preferences p;
    change(p);
    return p;
}

TEST(Preferences, FilesAndCommandLineInTheirOrder) {
    // Where the user's file lies for the case, relative to the temporary root.
    enum class ConfigHome { Absolute, Unset, Relative };
    const struct {
        const char* name;
        const char* system;  // null: no system file
        const char* user;    // null: no user file
        ConfigHome configHome;
        std::vector<std::string> arguments;
        Preferences expected;
    } cases[] = {
        {"no files: the built-in defaults", nullptr, nullptr, ConfigHome::Absolute, {}, Preferences{}},
        {"system file only",
         "[kalindo]\nmusic = off\nmusic_volume = 40\neffects_volume = 70\nfullscreen = on\nremember_music = "
         "yes\n",
         nullptr,
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) {
             p.musicAtStart = false;
             p.musicVolume = 40;
             p.effectsVolume = 70;
             p.fullScreen = true;
             p.rememberMusic = true;
         })},
        {"the user's keys win one by one, the others stay the system's",
         "[kalindo]\nmusic = off\nmusic_volume = 40\neffects_volume = 70\n",
         "[kalindo]\nmusic_volume = 90\n",
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) {
             p.musicAtStart = false;
             p.musicVolume = 90;
             p.effectsVolume = 70;
         })},
        {"the user switches back on what the system switched off",
         "[kalindo]\nmusic = off\nfullscreen = on\n",
         "[KALINDO]\nMusic = On\n",
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) { p.fullScreen = true; })},
        {"values that do not parse keep the defaults",
         nullptr,
         "[kalindo]\nmusic = maybe\nmusic_volume = loud\neffects_volume = 50%\nfullscreen =\nkiosk = 2\n"
         "remember_music = onn\n",
         ConfigHome::Absolute,
         {},
         Preferences{}},
        {"a user's value that does not parse keeps the system's",
         "[kalindo]\nmusic = off\neffects_volume = 30\n",
         "[kalindo]\nmusic = of\neffects_volume = 3.5\n",
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) {
             p.musicAtStart = false;
             p.effectsVolume = 30;
         })},
        {"numbers are brought into 0..100",
         nullptr,
         "[kalindo]\nmusic_volume = 250\neffects_volume = -20\n",
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) {
             p.musicVolume = 100;
             p.effectsVolume = 0;
         })},
        {"numbers too long for any integer, and a plus sign",
         nullptr,
         "[kalindo]\nmusic_volume = 99999999999999999999999\neffects_volume = +0\n",
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) {
             p.musicVolume = 100;
             p.effectsVolume = 0;
         })},
        {"the edges and a note after the value",
         nullptr,
         "[kalindo]\nmusic_volume = 0 ; silent\neffects_volume = 100\t# full\nmusic = off;quiet\n",
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) {
             p.musicVolume = 0;
             p.musicAtStart = false;
         })},
        {"true/false spellings in any case",
         nullptr,
         "[kalindo]\nmusic = FALSE\nfullscreen = True\nremember_music = tRUE\n",
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) {
             p.musicAtStart = false;
             p.fullScreen = true;
             p.rememberMusic = true;
         })},
        {"yes/no and 1/0 spellings",
         nullptr,
         "[kalindo]\nmusic = No\nfullscreen = YES\nremember_music = 1\nkiosk = 0\n",
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) {
             p.musicAtStart = false;
             p.fullScreen = true;
             p.rememberMusic = true;
         })},
        {"keys of another section are not the program's",
         nullptr,
         "[other]\nmusic = off\n[kalindo]\nmusic_volume = 20\n",
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) { p.musicVolume = 20; })},
        {"XDG_CONFIG_HOME unset: ~/.config",
         nullptr,
         "[kalindo]\nmusic = off\n",
         ConfigHome::Unset,
         {},
         with([](Preferences& p) { p.musicAtStart = false; })},
        {"XDG_CONFIG_HOME relative: ignored for ~/.config",
         nullptr,
         "[kalindo]\nmusic = off\n",
         ConfigHome::Relative,
         {},
         with([](Preferences& p) { p.musicAtStart = false; })},
        {"--fullscreen wins over the files",
         "[kalindo]\nfullscreen = off\n",
         "[kalindo]\nfullscreen = no\n",
         ConfigHome::Absolute,
         {"--fullscreen"},
         with([](Preferences& p) { p.fullScreen = true; })},
        {"--kiosk wins over the files and implies full screen",
         nullptr,
         "[kalindo]\nkiosk = off\nfullscreen = off\n",
         ConfigHome::Absolute,
         {"--kiosk"},
         with([](Preferences& p) {
             p.kiosk = true;
             p.fullScreen = true;
         })},
        {"a kiosk set in a file is full screen too",
         "[kalindo]\nkiosk = on\nfullscreen = off\n",
         nullptr,
         ConfigHome::Absolute,
         {},
         with([](Preferences& p) {
             p.kiosk = true;
             p.fullScreen = true;
         })},
        {"options after -- are not the program's",
         nullptr,
         nullptr,
         ConfigHome::Absolute,
         {"-platform", "xcb", "--", "--kiosk"},
         Preferences{}},
    };
    const std::string originalDirectory = fs::current_path();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Environment environment;
        fs::current_path(environment.root());
        std::string userFile;
        switch (c.configHome) {
            case ConfigHome::Absolute:
                ::setenv("XDG_CONFIG_HOME", (environment.root() + "/config").c_str(), 1);
                userFile = environment.root() + "/config/kalindo/kalindo.conf";
                // A file in the home's usual place must not be read instead.
                writeText(environment.home() + "/.config/kalindo/kalindo.conf",
                          "[kalindo]\nmusic_volume = 7\n");
                break;
            case ConfigHome::Unset:
                userFile = environment.home() + "/.config/kalindo/kalindo.conf";
                break;
            case ConfigHome::Relative:
                ::setenv("XDG_CONFIG_HOME", "config", 1);
                userFile = environment.home() + "/.config/kalindo/kalindo.conf";
                // What the relative name would reach from the current directory.
                writeText(environment.root() + "/config/kalindo/kalindo.conf",
                          "[kalindo]\nmusic_volume = 7\n");
                break;
        }
        EXPECT_EQ(UserPreferencesFile(), userFile);
        EXPECT_EQ(SystemPreferencesFile(), environment.systemFile());
        if (c.system) writeText(environment.systemFile(), c.system);
        if (c.user) writeText(userFile, c.user);

        std::vector<std::string> words{"kalindo"};
        words.insert(words.end(), c.arguments.begin(), c.arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);

        auto recorder = std::make_unique<platform::RecordingSoundOutput>();
        platform::RecordingSoundOutput* sound = recorder.get();
        platform::installSoundOutput(std::move(recorder));
        // Whatever an earlier load left must not show through.
        Prefs = with([](Preferences& p) {
            p.musicAtStart = false;
            p.musicVolume = 3;
            p.kiosk = true;
        });
        LoadPreferences(static_cast<int>(argv.size()) - 1, argv.data());
        EXPECT_TRUE(same(Prefs, c.expected)) << "read:     " << describe(Prefs) << "\n"
                                             << "expected: " << describe(c.expected);
        EXPECT_EQ(sound->musicVolume, c.expected.musicVolume) << "the music volume reaches the sound output";
        EXPECT_EQ(sound->effectsVolume, c.expected.effectsVolume) << "the effects volume reaches it";
        fs::current_path(originalDirectory);
    }
}

TEST(Preferences, TheShippedExampleShowsTheDefaultsAndEveryKeyOfItIsRead) {
    const auto example =
        readText(std::string(KALINDO_SOURCE_DIR_FOR_TESTS) + "/dist/desktop/kalindo.conf.example");
    ASSERT_TRUE(example);
    char name[] = "kalindo";
    char* argv[] = {name, nullptr};
    {
        Environment environment;
        writeText(environment.systemFile(), *example);
        Prefs = with([](Preferences& p) {
            p.musicAtStart = false;
            p.musicVolume = 3;
        });
        LoadPreferences(1, argv);
        EXPECT_TRUE(same(Prefs, Preferences{})) << describe(Prefs);
    }
    {
        // Every value turned the other way: a key the example misspelt would keep its default.
        std::string flipped;
        std::istringstream lines(*example);
        for (std::string line; std::getline(lines, line);) {
            for (const auto& [from, to] :
                 {std::pair{"= on ", "= off"}, {"= off ", "= on "}, {"= 100 ", "= 42  "}}) {
                if (const auto at = line.find(from); at != std::string::npos) {
                    line.replace(at, std::strlen(from), to);
                    break;
                }
            }
            flipped += line + "\n";
        }
        Environment environment;
        writeText(environment.systemFile(), flipped);
        LoadPreferences(1, argv);
        const Preferences expected = with([](Preferences& p) {
            p.musicAtStart = false;
            p.musicVolume = 42;
            p.effectsVolume = 42;
            p.fullScreen = true;
            p.kiosk = true;
            p.rememberMusic = true;
        });
        EXPECT_TRUE(same(Prefs, expected)) << describe(Prefs) << "\n" << flipped;
    }
}

TEST(Preferences, NoHomeMeansNoUserFile) {
    Environment environment;
    ::unsetenv("HOME");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(UserPreferencesFile(), "");
    EXPECT_EQ(MusicSwitchStateFile(), "");
    char name[] = "kalindo";
    char* argv[] = {name, nullptr};
    LoadPreferences(1, argv);
    EXPECT_TRUE(same(Prefs, Preferences{})) << describe(Prefs);
}

// --- the remembered switch -------------------------------------------------------------------------

TEST(RememberedSwitch, EachPositionIsStoredAndWinsAtTheNextStart) {
    Environment environment;
    ::setenv("XDG_STATE_HOME", (environment.root() + "/state").c_str(), 1);
    const std::string state = environment.root() + "/state/kalindo/music";
    ASSERT_EQ(MusicSwitchStateFile(), state);
    Prefs.rememberMusic = true;

    for (bool musicSetting : {true, false}) {
        for (bool position : {false, true, false}) {
            SCOPED_TRACE(std::string("music = ") + (musicSetting ? "on" : "off") + ", switched " +
                         (position ? "on" : "off"));
            Prefs.musicAtStart = musicSetting;
            RememberMusicSwitch(position);
            EXPECT_EQ(readText(state), position ? "on\n" : "off\n");
            EXPECT_EQ(MusicOnAtStart(), position);
        }
    }
    // No temporary file of the replacing write stays beside it.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(state).parent_path()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST(RememberedSwitch, ADamagedOrMissingStateFileMeansTheMusicSetting) {
    Environment environment;
    const std::string state = environment.home() + "/.local/state/kalindo/music";
    ::setenv("XDG_STATE_HOME", "not/absolute", 1);
    ASSERT_EQ(MusicSwitchStateFile(), state);
    Prefs.rememberMusic = true;
    const struct {
        const char* name;
        std::optional<std::string> content;  // none: no file
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", std::string()},
        {"a word that is no position", std::string("loud\n")},
        {"cut off", std::string("o")},
        {"binary", std::string("\0\xff\x01on", 5)},
        {"a position and more", std::string("on off\n")},
    };
    for (const auto& c : cases) {
        for (bool musicSetting : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + ", music = " + (musicSetting ? "on" : "off"));
            fs::remove(state);
            if (c.content) writeText(state, *c.content);
            Prefs.musicAtStart = musicSetting;
            EXPECT_EQ(MusicOnAtStart(), musicSetting);
        }
    }
    // A directory where the file should be is damage too, and the switch then cannot be remembered.
    fs::remove(state);
    fs::create_directories(state);
    Prefs.musicAtStart = false;
    RememberMusicSwitch(true);
    EXPECT_FALSE(MusicOnAtStart());
}

TEST(RememberedSwitch, WithRememberingOffNothingIsWrittenAndNothingRead) {
    Environment environment;
    ::setenv("XDG_STATE_HOME", (environment.root() + "/state").c_str(), 1);
    const std::string state = MusicSwitchStateFile();
    Prefs.rememberMusic = false;
    RememberMusicSwitch(false);
    EXPECT_FALSE(fs::exists(state));
    EXPECT_FALSE(fs::exists(fs::path(state).parent_path())) << "not even the folder is made";

    // A position stored while remembering was on is not used once it is off.
    writeText(state, "off\n");
    Prefs.musicAtStart = true;
    EXPECT_TRUE(MusicOnAtStart());
    RememberMusicSwitch(true);
    EXPECT_EQ(readText(state), "off\n") << "left as it was";
}

// --- the menu at start ---------------------------------------------------------------------------------

class MenuStart : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        SetSystemConfigDirectoryForTests(m_environment.root() + "/etc-kalindo");
        ::setenv("XDG_STATE_HOME", (m_environment.root() + "/state").c_str(), 1);
    }
    int count(platform::RecordingSoundOutput::Event::Kind kind) const {
        int n = 0;
        for (const auto& e : m_sound->events) n += e.kind == kind;
        return n;
    }

    Environment m_environment;
};

TEST_F(MenuStart, MusicOffComesUpSilentWithTheSwitchOffAndWithoutAClick) {
    using Kind = platform::RecordingSoundOutput::Event::Kind;
    Prefs.musicAtStart = false;
    loadMenu();
    EXPECT_EQ(count(Kind::Music), 0) << "no music started";
    EXPECT_EQ(clickSounds(), 0);
    EXPECT_EQ(MainWindow->musicPlayCount(), 2);
    ASSERT_NE(App.mutedMarker, nullptr);
    EXPECT_STREQ(App.mutedMarker, "开");
    const QImage switchOff = spritePixels(App.SoundToggleId);
    const QImage lampOff = spritePixels(App.SpeakerIndicatorId);

    // The switch's first press brings the music, as from any off position.
    m_sound->events.clear();
    ToggleMusic();
    EXPECT_EQ(count(Kind::Music), 1);
    EXPECT_EQ(MainWindow->musicPlayCount(), 0);
    EXPECT_STREQ(App.mutedMarker, "");
    EXPECT_NE(spritePixels(App.SoundToggleId), switchOff);
    // And the second shows what the switch showed at start: the same pictures as a switch turned off.
    ToggleMusic();
    EXPECT_EQ(spritePixels(App.SoundToggleId), switchOff);
    EXPECT_EQ(spritePixels(App.SpeakerIndicatorId), lampOff);
    EXPECT_EQ(clickSounds(), 2);
    EXPECT_FALSE(fs::exists(MusicSwitchStateFile())) << "remember_music is off";
}

TEST_F(MenuStart, MusicOnStartsTheTuneWithTheSwitchOn) {
    using Kind = platform::RecordingSoundOutput::Event::Kind;
    loadMenu();
    ASSERT_EQ(count(Kind::Music), 1);
    EXPECT_EQ(MainWindow->musicPlayCount(), 0);
    EXPECT_TRUE(App.mutedMarker == nullptr || App.mutedMarker[0] == '\0');
    EXPECT_EQ(clickSounds(), 0);
}

TEST_F(MenuStart, TheRememberedPositionWinsAndEachSwitchIsStored) {
    using Kind = platform::RecordingSoundOutput::Event::Kind;
    Prefs.rememberMusic = true;
    Prefs.musicAtStart = true;
    writeText(MusicSwitchStateFile(), "off\n");
    loadMenu();
    EXPECT_EQ(count(Kind::Music), 0) << "the remembered off wins over music = on";
    EXPECT_EQ(MainWindow->musicPlayCount(), 2);

    // The mouse's way and the keyboard's (Ctrl+M releases over the switch) are the same release.
    OnObjectLeftReleased(App.SoundToggleId, App.SoundToggleId);
    EXPECT_EQ(readText(MusicSwitchStateFile()), "on\n");
    OnObjectLeftReleased(App.SoundToggleId, App.SoundToggleId);
    EXPECT_EQ(readText(MusicSwitchStateFile()), "off\n");
}

}  // namespace
