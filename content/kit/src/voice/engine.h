// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// espeak-ng, synthesising into memory. The library keeps global state, so every call goes through one
// lock; a synthesis in progress stops early when its `cancelled` flag turns true. It is loaded on the
// first synthesis and may be let go of again with release(); the next synthesis loads it afresh.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace kit::voice_engine {

struct Settings {
    std::string voice;  // e.g. "cmn-latn-pinyin+f3"
    int wordsPerMinute = 150;
    int pitch = 50;  // espeak's 0–100
    int range = 50;  // espeak's 0–100
    bool ssml = false;
};

struct Result {
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;
    // Start of each word (for the pinyin voice: each syllable), in samples, in text order.
    std::vector<int> wordStarts;
    bool ok = false;
};

Result synthesize(const std::string& utf8, const Settings& settings,
                  const std::atomic<bool>* cancelled = nullptr);

// Loads and initialises espeak-ng now, if it is not, so that the next synthesis need not.
void prepare();
// Ends espeak-ng and unloads it, giving back its tables and its pages. Returns false, doing nothing,
// while a synthesis is under way (the caller tries again later).
bool release();

}  // namespace kit::voice_engine
