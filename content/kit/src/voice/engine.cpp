// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/engine.h"

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace kit::voice_engine {

namespace {

std::mutex& engineMutex() {
    static std::mutex mutex;
    return mutex;
}

struct Collector {
    Result* result;
    const std::atomic<bool>* cancelled;
};

int onSynth(short* wav, int count, espeak_EVENT* events) {
    auto* collector = events ? static_cast<Collector*>(events->user_data) : nullptr;
    if (!collector) return 0;
    Result& result = *collector->result;
    for (espeak_EVENT* event = events; event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type == espeakEVENT_WORD) {
            result.wordStarts.push_back(
                static_cast<int>(static_cast<long long>(event->audio_position) * result.sampleRate / 1000));
        }
    }
    if (wav && count > 0) result.samples.insert(result.samples.end(), wav, wav + count);
    return collector->cancelled && collector->cancelled->load() ? 1 : 0;
}

// Called with the lock held. espeak-ng is initialised once per process and stays for its life.
bool initialise(int* sampleRate) {
    static bool tried = false;
    static bool ok = false;
    static int rate = 22050;
    if (!tried) {
        tried = true;
        espeak_ng_InitializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        if (espeak_ng_Initialize(&context) == ENS_OK &&
            espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) == ENS_OK) {
            espeak_SetSynthCallback(onSynth);
            rate = espeak_ng_GetSampleRate();
            ok = true;
        }
        if (context) espeak_ng_ClearErrorContext(&context);
    }
    *sampleRate = rate;
    return ok;
}

// espeak-ng begins every text with about 15 ms of digital silence: a child would wait for it after
// every press. It is dropped, up to 2 ms before the first sound (the word marks move with it).
void trimLeadingSilence(Result& result) {
    constexpr int kSilent = 8;  // of 32768: below any voice, above rounding
    std::size_t first = 0;
    while (first < result.samples.size() && std::abs(int(result.samples[first])) <= kSilent) ++first;
    const std::size_t keep = std::size_t(result.sampleRate / 500);
    if (first >= result.samples.size() || first <= keep) return;
    const std::size_t drop = first - keep;
    result.samples.erase(result.samples.begin(), result.samples.begin() + std::ptrdiff_t(drop));
    for (int& start : result.wordStarts) start = std::max(0, start - int(drop));
}

}  // namespace

Result synthesize(const std::string& utf8, const Settings& settings, const std::atomic<bool>* cancelled) {
    Result result;
    std::lock_guard lock(engineMutex());
    if (!initialise(&result.sampleRate)) return result;
    if (espeak_ng_SetVoiceByName(settings.voice.c_str()) != ENS_OK) return result;
    espeak_ng_SetParameter(espeakRATE, settings.wordsPerMinute, 0);
    espeak_ng_SetParameter(espeakPITCH, settings.pitch, 0);
    espeak_ng_SetParameter(espeakRANGE, settings.range, 0);
    espeak_ng_SetParameter(espeakPUNCTUATION, espeakPUNCT_NONE, 0);
    Collector collector{&result, cancelled};
    unsigned flags = espeakCHARS_UTF8 | (settings.ssml ? espeakSSML : 0);
    const espeak_ng_STATUS status =
        espeak_ng_Synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, &collector);
    result.ok = status == ENS_OK && !(cancelled && cancelled->load());
    trimLeadingSilence(result);
    return result;
}

}  // namespace kit::voice_engine
