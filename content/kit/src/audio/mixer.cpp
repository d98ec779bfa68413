// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/mixer.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/dsp.h"
#include "platform/sound/kit_channels.h"

namespace kit::audio {

namespace {

// The kit's channels are the first ones of the mixer, shared with the program (kit_channels.h).
constexpr int kKitChannels = platform::kit_channels::kKitChannels;
static_assert(static_cast<int>(Channel::Voice) == platform::kit_channels::kVoiceChannel &&
              static_cast<int>(Channel::Cue) == platform::kit_channels::kCueChannel &&
              static_cast<int>(Channel::Tune) == platform::kit_channels::kTuneChannel);
constexpr int kAloneChannels = 8;
// While the voice speaks the music drops to this share of its level: still there, clearly beneath.
constexpr int kDuckPercent = 30;

int channelIndex(Channel channel) { return static_cast<int>(channel); }

struct Slot {
    Mix_Chunk* chunk = nullptr;
    // Frames of this channel handed to the device since its sound started; written by the mixer's
    // thread through the effect below, read by anyone.
    std::atomic<long long> frames{0};
    // True from the play call until the mixer is done with the sound (it ended or was halted), set
    // back by the mixer itself. Whether a sound plays is known from this, not from asking the mixer:
    // inside Kalindo the program closes a silent device on its own thread, and the mixer's channel
    // table must not be read while it does.
    std::atomic<bool> sounding{false};
};

struct Mixer {
    std::mutex mutex;
    bool checked = false;  // the device has been looked for
    bool open = false;
    bool ours = false;  // opened by the kit (alone), not by the program
    int frequency = 44100;
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
    Slot slots[kKitChannels];
    int duckDepth = 0;
    int savedMusicVolume = MIX_MAX_VOLUME;
    bool ducked = false;
    int pauseDepth = 0;
    bool pausedByUs = false;
};

// Never destroyed: the mixer's thread may still call the effect below while the process exits.
Mixer& mixer() {
    static Mixer* instance = new Mixer;
    return *instance;
}

void countFrames(int, void*, int len, void* udata) {
    auto* slot = static_cast<Slot*>(udata);
    Mixer& m = mixer();
    const int frameBytes = (SDL_AUDIO_BITSIZE(m.format) / 8) * m.channels;
    if (frameBytes > 0) slot->frames.fetch_add(len / frameBytes, std::memory_order_relaxed);
}

void soundDone(int, void* udata) { static_cast<Slot*>(udata)->sounding.store(false); }

void closeOurDevice() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (!m.open || !m.ours) return;
    Mix_HaltChannel(-1);
    for (Slot& slot : m.slots) {
        if (slot.chunk) Mix_FreeChunk(slot.chunk);
        slot.chunk = nullptr;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m.open = false;
}

// Inside Kalindo the program closes its device while nothing plays (kit_channels.h): before a sound,
// the kit asks for it, and it is open again when this returns. Alone, nothing happens.
bool wakeHost() {
    const char* hosted = SDL_GetHint(platform::kit_channels::kHostedHint);
    if (!hosted || hosted[0] != '1') return false;
    static unsigned wakes = 0;  // the hint calls back only when its value changes
    const std::string value = std::to_string(++wakes);
    SDL_SetHint(platform::kit_channels::kWakeHint, value.c_str());
    return true;
}

// Called with the mutex held. Inside Kalindo the device is already open (the program opens it at
// start-up, long before an activity runs); alone we open it, and without a device we stay silent.
bool ensureOpen(Mixer& m) {
    if (m.open) return true;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) == 0 && wakeHost()) {
        Mix_QuerySpec(&frequency, &format, &channels);
    }
    if (frequency == 0) {
        if (m.checked) return false;
        m.checked = true;
        // SDL's audio brings its event queue up, which would catch SIGINT and SIGTERM for events this
        // program never reads: a program that opens the kit alone (kalindo-try, a test) would no
        // longer end on them. Whoever hosts the kit keeps its own signal handling.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kAloneChannels);
        m.ours = true;
        std::atexit(closeOurDevice);
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return false;
    }
    m.checked = true;
    m.frequency = frequency;
    m.format = format;
    m.channels = channels;
    Mix_ReserveChannels(kKitChannels);
    m.open = true;
    return true;
}

Mix_Chunk* chunkOwning(Uint8* buffer, int bytes) {
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!chunk) {
        SDL_free(buffer);
        return nullptr;
    }
    chunk->allocated = 1;
    chunk->abuf = buffer;
    chunk->alen = static_cast<Uint32>(bytes);
    chunk->volume = MIX_MAX_VOLUME;
    return chunk;
}

// Mono 16-bit PCM at `rate` into a chunk in the device's own format, owned by SDL (freed with
// Mix_FreeChunk). Resampled by libsoxr (speech comes at 22.05 kHz, the device runs at 44.1: a plain
// interpolator leaves its mirror images at 11–20 kHz only about 40 dB down) and held below full
// scale by the limiter (the shaped voice's loudest vowels would otherwise clip).
Mix_Chunk* makeChunk(const Mixer& m, const std::vector<std::int16_t>& mono, int rate) {
    std::vector<float> resampled = dsp::resample(mono, rate, m.frequency);
    if (resampled.empty()) return nullptr;
    dsp::limit(resampled, m.frequency);
    const std::vector<std::int16_t> pcm = dsp::toInt16(resampled);
    const long long frames = static_cast<long long>(pcm.size());
    if (m.format == AUDIO_S16SYS) {
        const int bytes = static_cast<int>(frames * m.channels * 2);
        auto* buffer = static_cast<std::int16_t*>(SDL_malloc(static_cast<size_t>(bytes) + 16));
        if (!buffer) return nullptr;
        for (long long f = 0; f < frames; ++f) {
            for (int c = 0; c < m.channels; ++c) buffer[f * m.channels + c] = pcm[std::size_t(f)];
        }
        return chunkOwning(reinterpret_cast<Uint8*>(buffer), bytes);
    }
    // Another sample format: SDL converts the format and the channels, the rate is already right.
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, m.frequency, m.format, static_cast<Uint8>(m.channels),
                          m.frequency) < 0) {
        return nullptr;
    }
    const int bytes = static_cast<int>(pcm.size() * sizeof(std::int16_t));
    cvt.len = bytes;
    auto* buffer = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(bytes) * cvt.len_mult + 16));
    if (!buffer) return nullptr;
    std::memcpy(buffer, pcm.data(), bytes);
    cvt.buf = buffer;
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        SDL_free(buffer);
        return nullptr;
    }
    return chunkOwning(buffer, cvt.needed ? cvt.len_cvt : bytes);
}

// With the mutex held: stops the channel and frees its chunk. Mix_HaltChannel holds the mixer's
// lock, so once it returns the mixer no longer reads the chunk.
void haltLocked(Mixer& m, int index) {
    Slot& slot = m.slots[index];
    if (!slot.chunk) return;
    // A sound that has ended is no longer on its channel (and the device may be asleep).
    if (slot.sounding.load() && Mix_GetChunk(index) == slot.chunk) Mix_HaltChannel(index);
    slot.sounding.store(false);
    Mix_FreeChunk(slot.chunk);
    slot.chunk = nullptr;
}

bool playingLocked(Mixer& m, int index) {
    const Slot& slot = m.slots[index];
    return m.open && slot.chunk && slot.sounding.load();
}

}  // namespace

bool ready() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    return ensureOpen(m);
}

bool play(Channel channel, const std::vector<std::int16_t>& mono, int sampleRate, int volume) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (m.open && !m.ours) wakeHost();
    if (!ensureOpen(m)) return false;
    const int index = channelIndex(channel);
    haltLocked(m, index);
    // A sound the program put on our channel before we reserved it gives way too.
    if (Mix_Playing(index)) Mix_HaltChannel(index);
    if (mono.empty() || sampleRate <= 0) return true;
    Mix_Chunk* chunk = makeChunk(m, mono, sampleRate);
    if (!chunk) return false;
    chunk->volume = static_cast<Uint8>(volume < 0 ? 0 : volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume);
    Slot& slot = m.slots[index];
    slot.chunk = chunk;
    slot.frames.store(0);
    slot.sounding.store(true);
    // Registered on the idle channel before it starts, so that the very first buffer is counted; the
    // mixer drops a channel's effects by itself when its sound ends or is halted, and tells us.
    Mix_RegisterEffect(index, countFrames, soundDone, &slot);
    if (Mix_PlayChannel(index, chunk, 0) < 0) {
        Mix_UnregisterAllEffects(index);
        slot.sounding.store(false);
        Mix_FreeChunk(chunk);
        slot.chunk = nullptr;
        return false;
    }
    return true;
}

void halt(Channel channel) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (!m.open) return;
    haltLocked(m, channelIndex(channel));
}

bool playing(Channel channel) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    return playingLocked(m, channelIndex(channel));
}

long long elapsedMs(Channel channel) {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    const int index = channelIndex(channel);
    if (!playingLocked(m, index)) return -1;
    return m.slots[index].frames.load() * 1000 / m.frequency;
}

void duckMusic() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (m.duckDepth++ > 0 || !ensureOpen(m)) return;
    m.savedMusicVolume = Mix_VolumeMusic(-1);
    Mix_VolumeMusic(m.savedMusicVolume * kDuckPercent / 100);
    m.ducked = true;
}

void unduckMusic() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (m.duckDepth == 0 || --m.duckDepth > 0 || !m.ducked) return;
    Mix_VolumeMusic(m.savedMusicVolume);
    m.ducked = false;
}

void pauseMusic() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (m.pauseDepth++ > 0 || !ensureOpen(m)) return;
    // Music the program had already paused (or none at all) is left as it is, and not resumed later.
    m.pausedByUs = Mix_PlayingMusic() && !Mix_PausedMusic();
    if (m.pausedByUs) Mix_PauseMusic();
}

void resumeMusic() {
    Mixer& m = mixer();
    std::lock_guard lock(m.mutex);
    if (m.pauseDepth == 0 || --m.pauseDepth > 0) return;
    if (m.pausedByUs) Mix_ResumeMusic();
    m.pausedByUs = false;
}

}  // namespace kit::audio
