// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pitch tracker (YIN: the cumulative mean normalised difference function) and the tone-contour
// measure built on it. The tone shaper uses the tracker to find the voice's periods; tests and the
// bench use the measure to check what comes out.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kit::pitch {

struct Frame {
    int centre = 0;  // sample at the middle of the frame
    double f0 = 0;   // Hz; 0 where the frame is not voiced
};

// Frames every `hop` samples over the whole signal; F0 searched between `minHz` and `maxHz`.
std::vector<Frame> track(const std::int16_t* samples, int count, int sampleRate, int hop, double minHz = 90,
                         double maxHz = 600);

// The frames [first, last] of the longest voiced run whose centres lie in [begin, end): a syllable's
// vowel. espeak-ng marks a syllable a little before the previous one has stopped sounding, so a stretch
// often begins with the previous vowel's tail, cut off by this syllable's consonant. {-1, -1} if none.
std::pair<int, int> nucleus(const std::vector<Frame>& frames, int begin, int end);

enum class Contour { Level, Rising, Dipping, LowFalling, Falling, Unvoiced };
const char* name(Contour contour);

struct Shape {
    Contour contour = Contour::Unvoiced;
    double startSt = 0, endSt = 0, minSt = 0, maxSt = 0;  // semitones against the reference
    double rangeSt = 0;                                   // max − min
    double startLevel = 0;  // where it starts on the utterance's own scale: 0 its bottom, 5 its top
    int voicedFrames = 0;
};

// The contour of the stretch [begin, end) of the track, heights in semitones against `referenceHz`
// (e.g. the median F0 of the whole utterance, see medianF0). `frames` is the whole utterance: a fall
// that starts in the lower half of its span is a low fall (the third tone inside a phrase), one that
// starts above is the fourth tone's high fall.
Shape measure(const std::vector<Frame>& frames, int begin, int end, double referenceHz);
double medianF0(const std::vector<Frame>& frames);

}  // namespace kit::pitch
