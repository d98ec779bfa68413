// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preferences.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/files/files.h"
#include "platform/launch/shell.h"
#include "platform/sound/sound.h"

#ifndef KALINDO_SYSTEM_CONFIG_DIR
#define KALINDO_SYSTEM_CONFIG_DIR "/etc/kalindo"
#endif

Preferences Prefs;

namespace {

constexpr const char* kSection = "kalindo";

struct SwitchKey {
    const char* key;
    bool Preferences::*field;
};

struct PercentKey {
    const char* key;
    int Preferences::*field;
};

constexpr std::array<SwitchKey, 4> kSwitchKeys{{
    {"music", &Preferences::musicAtStart},
    {"fullscreen", &Preferences::fullScreen},
    {"kiosk", &Preferences::kiosk},
    {"remember_music", &Preferences::rememberMusic},
}};

constexpr std::array<PercentKey, 2> kPercentKeys{{
    {"music_volume", &Preferences::musicVolume},
    {"effects_volume", &Preferences::effectsVolume},
}};

struct Spelling {
    const char* text;
    bool value;
};

constexpr std::array<Spelling, 8> kSpellings{{
    {"on", true},
    {"off", false},
    {"true", true},
    {"false", false},
    {"yes", true},
    {"no", false},
    {"1", true},
    {"0", false},
}};

std::string& ConfigDirectory() {
    static std::string directory = KALINDO_SYSTEM_CONFIG_DIR;
    return directory;
}

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The INI read keeps everything after '=' (as the classic read did); a parent's file may well carry a
// note after the value ("music = off ; the child naps"), which no value of these keys contains.
std::string_view WithoutNote(std::string_view value) {
    return Trimmed(value.substr(0, value.find_first_of(";#")));
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<bool> ParseSwitch(std::string_view text) {
    for (const Spelling& spelling : kSpellings) {
        if (SameIgnoringCase(text, spelling.text)) return spelling.value;
    }
    return std::nullopt;
}

// A whole number, optionally signed, brought into 0..100; a number too long for any integer is as far
// out as its sign says.
std::optional<int> ParsePercent(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return negative ? 0 : 100;
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) return 0;
    return value > 100 ? 100 : static_cast<int>(value);
}

// Overlays the keys the file sets; an absent key or one whose value does not parse changes nothing.
void ReadPreferencesFile(const std::string& path, Preferences& into) {
    if (path.empty()) return;
    for (const SwitchKey& entry : kSwitchKeys) {
        const std::string value = platform::readIniValue(path, kSection, entry.key);
        if (auto parsed = ParseSwitch(WithoutNote(value))) into.*entry.field = *parsed;
    }
    for (const PercentKey& entry : kPercentKeys) {
        const std::string value = platform::readIniValue(path, kSection, entry.key);
        if (auto parsed = ParsePercent(WithoutNote(value))) into.*entry.field = *parsed;
    }
}

// $NAME when it is an absolute path, else $HOME/<fallback>; empty without either (no home to write to).
std::string BaseDirectory(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    if (value && value[0] == '/') return value;
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/" + fallback;
    return {};
}

}  // namespace

std::string SystemConfigDirectory() { return ConfigDirectory(); }

void SetSystemConfigDirectoryForTests(const std::string& directory) { ConfigDirectory() = directory; }

std::string SystemPreferencesFile() { return ConfigDirectory() + "/kalindo.conf"; }

std::string UserPreferencesFile() {
    const std::string base = BaseDirectory("XDG_CONFIG_HOME", ".config");
    return base.empty() ? std::string() : base + "/kalindo/kalindo.conf";
}

std::string MusicSwitchStateFile() {
    const std::string base = BaseDirectory("XDG_STATE_HOME", ".local/state");
    return base.empty() ? std::string() : base + "/kalindo/music";
}

void LoadPreferences(int argc, char** argv) {
    Preferences loaded;
    ReadPreferencesFile(SystemPreferencesFile(), loaded);
    ReadPreferencesFile(UserPreferencesFile(), loaded);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) break;
        if (std::strcmp(argv[i], "--fullscreen") == 0) loaded.fullScreen = true;
        if (std::strcmp(argv[i], "--kiosk") == 0) loaded.kiosk = true;
    }
    // A kiosk that left the desktop showing around the menu would not keep a child inside.
    if (loaded.kiosk) loaded.fullScreen = true;
    Prefs = loaded;
    platform::setMusicVolume(Prefs.musicVolume);
    platform::setEffectsVolume(Prefs.effectsVolume);
}

bool MusicOnAtStart() {
    if (Prefs.rememberMusic) {
        const platform::ByteVector bytes = platform::readFileHead(MusicSwitchStateFile(), 16);
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (auto remembered = ParseSwitch(Trimmed(text))) return *remembered;
    }
    return Prefs.musicAtStart;
}

void RememberMusicSwitch(bool on) {
    if (!Prefs.rememberMusic) return;
    const std::string path = MusicSwitchStateFile();
    if (path.empty()) return;
    // A switch that cannot be remembered still switches; the next start then follows the settings.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    constexpr std::string_view kOn = "on\n", kOff = "off\n";
    const std::string_view text = on ? kOn : kOff;
    platform::writeFileReplacing(
        path, platform::Bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
