// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/engine.h"

#include <dlfcn.h>
#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <type_traits>

namespace kit::voice_engine {

namespace {

std::mutex& engineMutex() {
    static std::mutex mutex;
    return mutex;
}

// espeak-ng, opened by name rather than linked: it keeps its state in globals and cannot be made
// to let go of it within one load (a second espeak_ng_Terminate waits for ever on the command thread
// of the first, whose flags it never resets). Opened afresh, every load starts clean, and closing it
// gives back its dictionaries and phoneme tables (~2.4 MB) and its code pages.
struct Library {
    void* handle = nullptr;
    decltype(&espeak_ng_InitializePath) initializePath = nullptr;
    decltype(&espeak_ng_Initialize) initialize = nullptr;
    decltype(&espeak_ng_InitializeOutput) initializeOutput = nullptr;
    decltype(&espeak_ng_ClearErrorContext) clearErrorContext = nullptr;
    decltype(&espeak_SetSynthCallback) setSynthCallback = nullptr;
    decltype(&espeak_ng_GetSampleRate) sampleRate = nullptr;
    decltype(&espeak_ng_SetVoiceByName) setVoiceByName = nullptr;
    decltype(&espeak_ng_SetParameter) setParameter = nullptr;
    decltype(&espeak_ng_Synthesize) synthesize = nullptr;
    decltype(&espeak_ng_Terminate) terminate = nullptr;
};

// Called with the lock held.
Library& library() {
    static Library lib;
    return lib;
}

int onSynth(short* wav, int count, espeak_EVENT* events);

// Called with the lock held. Opens and initialises espeak-ng unless it is open; a library that is
// missing or refuses to start is not tried again (the program goes on without a voice).
bool initialise(int* sampleRate) {
    static bool failed = false;
    static int rate = 22050;
    Library& lib = library();
    *sampleRate = rate;
    if (lib.handle) return true;
    if (failed) return false;
    void* handle = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_LOCAL);
    Library opened;
    opened.handle = handle;
    auto find = [handle](auto& function, const char* name) {
        function = handle ? reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name))
                          : nullptr;
        return function != nullptr;
    };
    const bool complete = find(opened.initializePath, "espeak_ng_InitializePath") &&
                          find(opened.initialize, "espeak_ng_Initialize") &&
                          find(opened.initializeOutput, "espeak_ng_InitializeOutput") &&
                          find(opened.clearErrorContext, "espeak_ng_ClearErrorContext") &&
                          find(opened.setSynthCallback, "espeak_SetSynthCallback") &&
                          find(opened.sampleRate, "espeak_ng_GetSampleRate") &&
                          find(opened.setVoiceByName, "espeak_ng_SetVoiceByName") &&
                          find(opened.setParameter, "espeak_ng_SetParameter") &&
                          find(opened.synthesize, "espeak_ng_Synthesize") &&
                          find(opened.terminate, "espeak_ng_Terminate");
    bool ok = false;
    if (complete) {
        opened.initializePath(nullptr);
        espeak_ng_ERROR_CONTEXT context = nullptr;
        ok = opened.initialize(&context) == ENS_OK &&
             opened.initializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) == ENS_OK;
        if (context) opened.clearErrorContext(&context);
    }
    if (!ok) {
        std::fprintf(stderr, "kalindo voice: espeak-ng could not start%s%s\n", handle ? "" : ": ",
                     handle ? "" : dlerror());
        if (handle) dlclose(handle);
        failed = true;
        return false;
    }
    opened.setSynthCallback(onSynth);
    rate = opened.sampleRate();
    *sampleRate = rate;
    lib = opened;
    return true;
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
    const Library& lib = library();
    if (lib.setVoiceByName(settings.voice.c_str()) != ENS_OK) return result;
    lib.setParameter(espeakRATE, settings.wordsPerMinute, 0);
    lib.setParameter(espeakPITCH, settings.pitch, 0);
    lib.setParameter(espeakRANGE, settings.range, 0);
    lib.setParameter(espeakPUNCTUATION, espeakPUNCT_NONE, 0);
    Collector collector{&result, cancelled};
    unsigned flags = espeakCHARS_UTF8 | (settings.ssml ? espeakSSML : 0);
    const espeak_ng_STATUS status =
        lib.synthesize(utf8.c_str(), utf8.size() + 1, 0, POS_CHARACTER, 0, flags, nullptr, &collector);
    result.ok = status == ENS_OK && !(cancelled && cancelled->load());
    trimLeadingSilence(result);
    return result;
}

void prepare() {
    std::lock_guard lock(engineMutex());
    int rate = 0;
    initialise(&rate);
}

bool release() {
    std::unique_lock lock(engineMutex(), std::try_to_lock);
    if (!lock.owns_lock()) return false;
    Library& lib = library();
    if (!lib.handle) return true;
    lib.terminate();
    dlclose(lib.handle);
    lib = Library{};
    return true;
}

}  // namespace kit::voice_engine
