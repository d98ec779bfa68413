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
#include <utility>
#include <vector>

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

constexpr const char* kDailyLimitKey = "daily_limit";
constexpr int kMinutesInADay = 24 * 60;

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

// A whole number, optionally signed, brought into 0..`most`; a number too long for any integer is as far
// out as its sign says.
std::optional<int> ParseWhole(std::string_view text, int most) {
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) return negative ? 0 : most;
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (negative) return 0;
    return value > most ? most : static_cast<int>(value);
}

std::optional<int> ParsePercent(std::string_view text) { return ParseWhole(text, 100); }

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
    const std::string limit = platform::readIniValue(path, kSection, kDailyLimitKey);
    if (auto parsed = ParseWhole(WithoutNote(limit), kMinutesInADay)) into.dailyLimitMinutes = *parsed;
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
    if (Prefs.dailyLimitMinutes > 0)
        setenv("KALINDO_DAILY_LIMIT", std::to_string(Prefs.dailyLimitMinutes).c_str(), 1);
    else
        unsetenv("KALINDO_DAILY_LIMIT");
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

Preferences ReadPreferencesFiles() {
    Preferences read;
    ReadPreferencesFile(SystemPreferencesFile(), read);
    ReadPreferencesFile(UserPreferencesFile(), read);
    return read;
}

bool WriteUserPreferences(const Preferences& prefs) {
    const std::string path = UserPreferencesFile();
    if (path.empty()) return false;
    std::vector<std::pair<std::string, std::string>> values;
    for (const SwitchKey& entry : kSwitchKeys)
        values.emplace_back(entry.key, prefs.*entry.field ? "on" : "off");
    for (const PercentKey& entry : kPercentKeys)
        values.emplace_back(entry.key, std::to_string(prefs.*entry.field));
    values.emplace_back(kDailyLimitKey, std::to_string(prefs.dailyLimitMinutes));

    const platform::ByteVector old = platform::readFileHead(path, 1 << 20);
    const std::string text(reinterpret_cast<const char*>(old.data()), old.size());
    std::string out;
    std::vector<bool> written(values.size(), false);
    bool inSection = false, sectionSeen = false;
    auto flush = [&] {
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!written[i]) {
                out += values[i].first + " = " + values[i].second + "\n";
                written[i] = true;
            }
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const std::string_view trimmed = Trimmed(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            if (inSection) flush();
            inSection = SameIgnoringCase(Trimmed(trimmed.substr(1, trimmed.find(']') - 1)), kSection);
            sectionSeen = sectionSeen || inSection;
            out += line + "\n";
            continue;
        }
        if (inSection) {
            const std::string_view key = Trimmed(trimmed.substr(0, trimmed.find('=')));
            bool replaced = false;
            for (std::size_t i = 0; i < values.size() && trimmed.find('=') != std::string_view::npos; ++i) {
                if (!SameIgnoringCase(key, values[i].first)) continue;
                if (!written[i]) out += values[i].first + " = " + values[i].second + "\n";
                written[i] = true;
                replaced = true;
                break;
            }
            if (replaced) continue;
        }
        out += line + "\n";
    }
    if (inSection) flush();
    if (!sectionSeen) {
        if (!out.empty() && out.back() != '\n') out += "\n";
        out += std::string("[") + kSection + "]\n";
        flush();
    }
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    return platform::writeFileReplacing(
        path, platform::Bytes(reinterpret_cast<const std::uint8_t*>(out.data()), out.size()));
}
