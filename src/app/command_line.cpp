// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_line.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/launch/command_line.h"

#ifndef KALINDO_VERSION
#define KALINDO_VERSION "0"
#endif
#ifndef KALINDO_SYSTEM_CONFIG_DIR
#define KALINDO_SYSTEM_CONFIG_DIR "/etc/kalindo"
#endif

namespace {

constexpr const char* kUsage =
    "Usage: kalindo [OPTION]\n"
    "Learning activities for children of 3 to 8: pictures, Chinese, numbers, English, classics,\n"
    "puzzles, songs and stories, each one spoken as well as shown.\n"
    "\n"
    "      --fullscreen  show the menu and the activities over the whole screen\n"
    "      --kiosk       full screen, and quitting or leaving asks a grown-up first\n"
    "  -h, --help        show this help and exit\n"
    "  -V, --version     show the version and exit\n"
    "\n"
    "Settings (music, volumes, full screen, kiosk) are read from " KALINDO_SYSTEM_CONFIG_DIR
    "/kalindo.conf\n"
    "for every user, then from $XDG_CONFIG_HOME/kalindo/kalindo.conf (~/.config/kalindo/),\n"
    "whose keys win; the options above win over both. With remember_music = on, the music\n"
    "switch's last position is kept in $XDG_STATE_HOME/kalindo/music (~/.local/state/kalindo/).\n"
    "\n"
    "Files beside the program: kaln.dat (the web link), bz.chm (help for parents), xkt.bmp (the\n"
    "photo in the frame), ani/ (pointers), data/ and *.dll (the activities).\n" KALINDO_SYSTEM_CONFIG_DIR
    "/kaln.dat, where it exists, overrides the web link for every user.\n"
    "A child's progress is kept in $XDG_DATA_HOME/kalindo/ (~/.local/share/kalindo/).\n";

}  // namespace

int AnswerCommandLine(int argc, char** argv) {
    const platform::ParsedCommandLine line = platform::parseCommandLine(
        argc, argv, {{"help", 'h'}, {"version", 'V'}, {"fullscreen", 0}, {"kiosk", 0}});
    if (line.has("help")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (line.has("version")) {
        std::printf("kalindo %s\n", KALINDO_VERSION);
        return 0;
    }
    // A desktop or a launcher may pass what it likes: the program starts anyway, and says on one line
    // what it did not use.
    if (!line.unknown.empty()) {
        std::string note = "kalindo: ignoring unknown arguments:";
        for (const std::string& argument : line.unknown) note += " " + argument;
        std::fprintf(stderr, "%s\n", note.c_str());
    }
    return -1;
}
