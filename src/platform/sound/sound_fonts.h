// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// The General MIDI sound fonts Debian installs, the first readable one used, by the program's music and
// by the kit's tunes alike: the small one first (it loads quickly), the large one last.
inline constexpr const char* kSoundFonts[] = {"/usr/share/sounds/sf2/TimGM6mb.sf2",
                                              "/usr/share/sounds/sf2/default-GM.sf2",
                                              "/usr/share/sounds/sf2/FluidR3_GM.sf2"};

}  // namespace platform
