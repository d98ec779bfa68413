// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What a parent can set for the whole program. Read once at start-up, before any window opens, from
// the system-wide defaults (<system config folder>/kalindo.conf, /etc/kalindo unless built otherwise),
// then the user's own file ($XDG_CONFIG_HOME/kalindo/kalindo.conf, ~/.config/kalindo/ without it),
// whose keys win, then the command line (--fullscreen, --kiosk), which wins over both.
struct Preferences {
    bool musicAtStart = true;    // the menu music plays when the program starts
    int musicVolume = 100;       // percent of the full level, 0..100
    int effectsVolume = 100;     // percent, 0..100: the menu's cues and the activities' cues
    bool fullScreen = false;     // the scene scaled to fill the screen, aspect kept, letterboxed
    bool kiosk = false;          // full screen; quitting and leaving sit behind the parent gate
    bool rememberMusic = false;  // the music switch's last position wins over musicAtStart
    int dailyLimitMinutes = 0;   // minutes of play a day, 0..1440; 0: no limit (key daily_limit)
};

extern Preferences Prefs;

// Fills Prefs from the files and the command line as described above, and hands the two volumes to the
// sound output. A missing or unreadable file leaves the defaults; a value that does not parse leaves that
// key's default (or what the system file gave it). The files are INI text, section [kalindo]: music,
// fullscreen, kiosk and remember_music take on/off, true/false, yes/no or 1/0 (any case); music_volume
// and effects_volume a whole number, brought into 0..100; daily_limit a whole number of minutes, brought
// into 0..1440. A note after ';' or '#' is allowed. The daily limit goes on to the activities through the
// program's environment (KALINDO_DAILY_LIMIT), as they live in libraries of their own.
void LoadPreferences(int argc, char** argv);

// The two files only (no command line), as LoadPreferences reads them: for the parents' program.
Preferences ReadPreferencesFiles();

// Writes the user's file with `prefs`' values under [kalindo], keeping its other lines (notes, other
// sections, keys we do not know) as they were; the file is replaced whole. False when it cannot be.
bool WriteUserPreferences(const Preferences& prefs);

// Where the files are read from (for the help texts and tests). The user file is empty text when neither
// $XDG_CONFIG_HOME nor $HOME is an absolute path.
std::string SystemPreferencesFile();
std::string UserPreferencesFile();

// The folder of the system-wide files (kalindo.conf, kaln.dat): /etc/kalindo unless built otherwise
// (-DKALINDO_SYSTEM_CONFIG_DIR).
std::string SystemConfigDirectory();
void SetSystemConfigDirectoryForTests(const std::string& directory);

// The music switch's position at start: the remembered one when rememberMusic is set and the state file
// holds one, else musicAtStart.
bool MusicOnAtStart();

// Stores the switch's new position for the next start when rememberMusic is set (and only then), replacing
// the state file atomically. Failures are silent: the switch still works, the next start follows `music`.
void RememberMusicSwitch(bool on);

// The per-user state file of the remembered switch: $XDG_STATE_HOME/kalindo/music (~/.local/state when the
// variable is unset or not absolute); it holds "on" or "off". Empty text without a home.
std::string MusicSwitchStateFile();
