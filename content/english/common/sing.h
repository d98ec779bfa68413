// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alphabet song sung by the voice, through the kit's singing (kit/sing.h).
#include <kit/sing.h>
#include <kit/sound.h>
#include <kit/voice.h>

namespace yyxxs {

using kit::noteHz;
using kit::NoteSpan;
using kit::noteSpans;
using kit::singNote;
using kit::singTune;

// The alphabet song's voice part: the letter names said by the kit's voice.
kit::Pcm singAlphabet(const kit::Tune& tune);
inline constexpr int kAlphabetTranspose = -12;

}  // namespace yyxxs
