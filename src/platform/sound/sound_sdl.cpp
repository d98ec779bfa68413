// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/sound_sdl.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/picture/picture.h"
#include "platform/sound/kit_channels.h"
#include "platform/sound/sound_fonts.h"

namespace platform {

namespace {

constexpr int kSampleRate = 44100;
constexpr int kOutputChannels = 2;
// 256 frames are 5.8 ms: a cue is at the server within a few milliseconds of the press (1024 frames
// made it 23 ms on top of the server's own latency). The thread wakes more often while sound plays,
// and not at all while the device sleeps.
constexpr int kBufferFrames = 256;
// After this long with nothing playing and no music, the device is closed ("sleeps"): SDL's paused
// device goes on feeding silence to the server from its thread, so only a closed one lets the sink
// suspend. Opening it again takes about a millisecond.
constexpr auto kSleepAfter = std::chrono::seconds(2);
// While something plays, how often the thread looks whether it has ended.
constexpr auto kIdlePoll = std::chrono::milliseconds(500);
constexpr const char* kAppName = "Kalindo";
constexpr int kMixChannels = kit_channels::kMixChannels;
// Hover cues, clicks and the music overlap freely; at these levels they stay clear of clipping for
// typical material. The synthesiser is quiet by itself (about -27 dBFS RMS for the program's tune at full
// volume), so the music keeps its full level and stays beneath the cues. The parent's volumes scale both.
constexpr int kWaveVolume = MIX_MAX_VOLUME * 6 / 10;
constexpr int kMusicVolume = MIX_MAX_VOLUME;
// The first channels belong to the content kit, which plays on this same mixer: its voice, its cues and
// its tunes (content/kit/src/audio/). They are reserved here too, so that the program's waves never land
// on them, and the program sets the levels of the cue and tune channels to the parent's volumes: the kit
// gives its sounds their levels relative to the channel and never changes a channel's volume, so it
// needs to know nothing of the parent's settings. The voice's channel keeps its full level: a child must
// hear the words.
constexpr int kKitChannels = kit_channels::kKitChannels;
constexpr int kKitCueChannel = kit_channels::kCueChannel;
constexpr int kKitTuneChannel = kit_channels::kTuneChannel;
// The program's own channels, the ones a wave may take from the sound that has played longest.
constexpr int kProgramGroup = 1;
// Decoded waves are kept for reuse (a hover cue is played again and again); this many at most, beyond
// those still playing.
constexpr std::size_t kMaxCachedChunks = 32;

// One note of half a second: loading it makes the synthesiser read its sound font once, before the
// program's first tune is asked for.
constexpr std::uint8_t kWarmUpMidi[] = {
    'M', 'T',  'h',  'd',  0,   0, 0, 6,  0,    0,    0,  1,  0,    96,        //
    'M', 'T',  'r',  'k',  0,   0, 0, 12, 0x00, 0x90, 60, 64, 0x60, 0x80, 60,  //
    0,   0x00, 0xFF, 0x2F, 0x00};

// Sound bytes on their way to the audio thread. Immutable memory (the embedded assets) is referred to
// directly; anything else is copied, because the caller's bytes may be gone by the time they are played.
struct SoundSource {
    std::shared_ptr<const ByteVector> owned;
    Bytes view;

    static SoundSource from(Bytes bytes) {
        SoundSource source;
        if (isImmutable(bytes)) {
            source.view = bytes;
        } else {
            source.owned = std::make_shared<const ByteVector>(bytes.begin(), bytes.end());
            source.view = Bytes(*source.owned);
        }
        return source;
    }

    bool sameContent(const SoundSource& other) const {
        if (view.size() != other.view.size()) return false;
        return view.data() == other.view.data() ||
               std::memcmp(view.data(), other.view.data(), view.size()) == 0;
    }

    SDL_RWops* open() const { return SDL_RWFromConstMem(view.data(), static_cast<int>(view.size())); }
};

std::uint64_t contentHash(Bytes bytes) {
    std::uint64_t hash = 1469598103934665603ULL;
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    }
    return hash;
}

struct Command {
    enum class Kind { Wave, Music, StopMusic, MusicVolume, EffectsVolume, Quit } kind;
    SoundSource source;
    int voice = 0;
    int loops = 0;
    int percent = 0;  // MusicVolume and EffectsVolume
};

class SdlSoundOutput final : public SoundOutput {
public:
    SdlSoundOutput() {
        // SDL would otherwise catch SIGINT and SIGTERM for an event queue this program never reads, and
        // the program would no longer end on them. The program handles them itself (program.cpp).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // The sound server shows the stream as Kalindo's, with the role of a game (a desktop may then
        // give it a volume and policy of its own). The environment still wins over these.
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_APP_NAME, kAppName, SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_NAME, kAppName, SDL_HINT_DEFAULT);
        SDL_SetHintWithPriority(SDL_HINT_AUDIO_DEVICE_STREAM_ROLE, "game", SDL_HINT_DEFAULT);
        // This SDL's PulseAudio backend does not pass the role on; PulseAudio's client library reads it
        // from the environment. Set once, early, before the audio thread exists; a value already
        // there is kept.
        ::setenv("PULSE_PROP_media.role", "game", 0);
        SDL_AddHintCallback(kit_channels::kWakeHint, onWakeHint, this);
        // Decided here, on the caller's thread, so that the audio thread never reads the environment.
        if (!std::getenv("SDL_SOUNDFONTS")) {
            for (const char* path : kSoundFonts) {
                if (::access(path, R_OK) == 0) {
                    m_soundFont = path;
                    break;
                }
            }
        }
        m_thread = std::thread([this] { run(); });
    }

    ~SdlSoundOutput() override {
        SDL_DelHintCallback(kit_channels::kWakeHint, onWakeHint, this);
        post({Command::Kind::Quit, {}, 0, 0});
        m_thread.join();
        // No device of ours to wake any more: the kit goes back to opening its own.
        SDL_SetHint(kit_channels::kHostedHint, "0");
    }

    void playWave(Bytes wav, int voice) override {
        if (wav.empty()) return;
        post({Command::Kind::Wave, SoundSource::from(wav), voice, 0});
    }

    void playMusic(Bytes midiOrWav, int loops) override {
        if (loops == 0 || midiOrWav.empty()) {
            stopMusic();
            return;
        }
        post({Command::Kind::Music, SoundSource::from(midiOrWav), 0, loops});
    }

    void stopMusic() override { post({Command::Kind::StopMusic, {}, 0, 0}); }

    void setMusicVolume(int percent) override {
        post({Command::Kind::MusicVolume, {}, 0, 0, std::clamp(percent, 0, 100)});
    }

    void setEffectsVolume(int percent) override {
        post({Command::Kind::EffectsVolume, {}, 0, 0, std::clamp(percent, 0, 100)});
    }

private:
    struct CachedChunk {
        std::uint64_t hash = 0;
        SoundSource source;
        Mix_Chunk* chunk = nullptr;
        std::uint64_t lastUse = 0;
    };

    struct LoadedMusic {
        SoundSource source;
        Mix_Music* music = nullptr;
    };

    void post(Command command) {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(command));
        }
        m_wake.notify_one();
    }

    // The kit is about to play (kit_channels.h): the device opens again now, on the kit's thread.
    static void SDLCALL onWakeHint(void* self, const char*, const char*, const char* value) {
        if (value) static_cast<SdlSoundOutput*>(self)->wakeFromOutside();
    }

    void wakeFromOutside() {
        {
            std::lock_guard lock(m_deviceMutex);
            if (!m_open) return;
            touch();
            if (!m_asleep) return;
            openMixer();
        }
        // The thread starts looking for silence again (taking its lock first, so that a thread just
        // about to wait does not miss this).
        { std::lock_guard lock(m_mutex); }
        m_wake.notify_one();
    }

    // Everything below runs on the audio thread.

    using Clock = std::chrono::steady_clock;

    void run() {
        {
            std::lock_guard lock(m_deviceMutex);
            m_open = openDevice();
            touch();
        }
        // Into the silent driver nobody hears the tune: the synthesiser is not loaded and music is not
        // rendered, which saves its sound font's memory and a few percent of a core all the time.
        const char* driver = SDL_GetCurrentAudioDriver();
        m_renderMusic = m_open && !(driver && std::string_view(driver) == "dummy");
        // The disk driver writes what is heard to a file that tests and measurements read as a clock:
        // opening it again would start the file anew, so that device never sleeps.
        m_maySleep = m_open && !(driver && std::string_view(driver) == "disk");
        if (m_renderMusic) warmUpSynthesiser();
        if (m_open) SDL_SetHint(kit_channels::kHostedHint, "1");
        for (;;) {
            std::unique_lock lock(m_mutex);
            if (m_queue.empty() && m_preloadWanted) {
                // Idle: prepare the next fresh copy of the tune, so that a restart does not wait for the
                // synthesiser to load.
                lock.unlock();
                preloadMusic();
                continue;
            }
            if (m_queue.empty() && m_maySleep && !asleep()) {
                m_wake.wait_until(lock, nextSilenceCheck(), [this] { return !m_queue.empty(); });
                if (m_queue.empty()) {
                    lock.unlock();
                    sleepIfSilent();
                    continue;
                }
            }
            m_wake.wait(lock, [this] { return !m_queue.empty() || (m_maySleep && !asleep()); });
            if (m_queue.empty()) continue;
            Command command = std::move(m_queue.front());
            m_queue.pop_front();
            lock.unlock();

            if (command.kind == Command::Kind::Quit) break;
            {
                // Kept even without a device, for the one a later start might open (or the kit's
                // wake-up, which applies them).
                std::lock_guard device(m_deviceMutex);
                if (command.kind == Command::Kind::MusicVolume) m_musicPercent = command.percent;
                if (command.kind == Command::Kind::EffectsVolume) m_effectsPercent = command.percent;
            }
            if (!m_open) continue;
            if (!wakeFor(command)) continue;
            switch (command.kind) {
                case Command::Kind::Wave:
                    startWave(command.source, command.voice);
                    break;
                case Command::Kind::Music:
                    startMusic(command.source, command.loops);
                    break;
                case Command::Kind::StopMusic:
                    haltMusic();
                    break;
                case Command::Kind::MusicVolume:
                    applyMusicVolume();
                    break;
                case Command::Kind::EffectsVolume:
                    applyEffectsVolume();
                    break;
                case Command::Kind::Quit:
                    break;
            }
        }
        closeDevice();
    }

    bool asleep() const { return m_asleep.load(); }
    void touch() { m_lastSound = Clock::now().time_since_epoch().count(); }
    Clock::time_point lastSound() const { return Clock::time_point(Clock::duration(m_lastSound.load())); }

    Clock::time_point nextSilenceCheck() const {
        return std::max(lastSound() + kSleepAfter, Clock::now() + std::chrono::milliseconds(50));
    }

    // Music that is heard (or only paused by the kit while its tune plays) keeps the device awake;
    // music held back at volume 0 does not.
    bool musicKeepsAwake() const { return m_current.music && m_held == Held::No && Mix_PlayingMusic() != 0; }

    // Closes the device when nothing has played for kSleepAfter. The lock keeps the kit's wake-up
    // from opening it half-way, and the kit's wake-up marks the time, so a sound the kit is about to
    // start is never cut by a sleep.
    void sleepIfSilent() {
        std::lock_guard lock(m_deviceMutex);
        if (m_asleep || !m_open) return;
        if (Mix_Playing(-1) > 0 || musicKeepsAwake()) {
            const Clock::time_point soon = Clock::now() - kSleepAfter + kIdlePoll;
            if (lastSound() < soon) m_lastSound = soon.time_since_epoch().count();
            return;
        }
        if (Clock::now() - lastSound() < kSleepAfter) return;
        // A tune held at volume 0 starts from its beginning when the volume comes up; one that has
        // ended is let go.
        freeMusic(m_next);
        m_preloadWanted = false;
        if (m_current.music) {
            if (m_held != Held::No) {
                m_sleepingMusic = m_current.source;
                m_sleepingLoops = m_currentLoops;
            }
            freeMusic(m_current);
            m_held = Held::No;
        }
        Mix_HaltChannel(-1);
        Mix_CloseAudio();
        std::fill(m_channelChunk.begin(), m_channelChunk.end(), nullptr);
        m_asleep = true;
    }

    // Before a command that needs the device: opens it if it sleeps.
    bool wakeFor(const Command& command) {
        const bool needs =
            command.kind == Command::Kind::Wave || command.kind == Command::Kind::Music ||
            (command.kind == Command::Kind::MusicVolume && m_sleepingMusic.view.size() && m_musicPercent > 0);
        std::lock_guard lock(m_deviceMutex);
        if (needs) {
            touch();
            if (m_asleep && !openMixer()) return false;
        }
        if (m_asleep) {
            if (command.kind == Command::Kind::StopMusic) m_sleepingMusic = {};
            return false;  // the levels are applied when it opens
        }
        if (command.kind == Command::Kind::Music || command.kind == Command::Kind::StopMusic) {
            m_sleepingMusic = {};
        } else if (m_sleepingMusic.view.size() && m_musicPercent > 0) {
            SoundSource source = std::exchange(m_sleepingMusic, {});
            startMusic(source, m_sleepingLoops);
        }
        return true;
    }

    // Opens the mixer again after a sleep, as it was: the channels, their groups and levels. The
    // decoded waves are kept; they are in the device's format, which is asked for the same.
    bool openMixer() {
        if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) return false;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        if (frequency != m_frequency || format != m_format || channels != m_channels) {
            // Another device with another format: the kept waves no longer fit it.
            for (CachedChunk& cached : m_chunks) Mix_FreeChunk(cached.chunk);
            m_chunks.clear();
            m_frequency = frequency;
            m_format = format;
            m_channels = channels;
        }
        setUpChannels();
        m_asleep = false;
        return true;
    }

    void setUpChannels() {
        m_channelCount = Mix_AllocateChannels(kMixChannels);
        m_channelChunk.assign(m_channelCount, nullptr);
        m_channelVoice.assign(m_channelCount, 0);
        Mix_ReserveChannels(kKitChannels);
        Mix_GroupChannels(kKitChannels, m_channelCount - 1, kProgramGroup);
        applyMusicVolume();
        applyEffectsVolume();
    }

    bool tryOpen() {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
        if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, kOutputChannels, kBufferFrames) == 0) return true;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }

    bool openDevice() {
        if (!m_soundFont.empty()) Mix_SetSoundFonts(m_soundFont.c_str());
        Mix_Init(MIX_INIT_MID);
        if (!tryOpen()) {
            // No usable device: play into the silent driver, so that everything else behaves the same.
            // The hint overrides the environment without changing it under other threads.
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            if (!tryOpen()) return false;
        }
        Mix_QuerySpec(&m_frequency, &m_format, &m_channels);
        setUpChannels();
        return true;
    }

    static int scaled(int level, int percent) { return (level * percent + 50) / 100; }

    // SDL_mixer keeps the music's volume across Mix_PlayMusic, so it is set only when it changes: a
    // fresh copy of the tune and the kit's lowering of the music while its voice speaks (which restores
    // the level it found) both leave it as it is.
    void applyMusicVolume() {
        Mix_VolumeMusic(scaled(kMusicVolume, m_musicPercent));
        Mix_Volume(kKitTuneChannel, scaled(MIX_MAX_VOLUME, m_musicPercent));
        holdSilentMusic();
    }

    // The synthesiser dithers its output, so music at volume 0 would still leave a hiss of the lowest bit:
    // at 0 a tune is not started, or is paused, and it starts or goes on when the level comes up. A pause of
    // the kit's (while one of its tunes plays) is left to the kit, which resumes only what it paused itself.
    void holdSilentMusic() {
        if (!m_current.music) return;
        if (m_musicPercent == 0) {
            if (m_held == Held::No && Mix_PlayingMusic() && !Mix_PausedMusic()) {
                Mix_PauseMusic();
                m_held = Held::Paused;
            }
            return;
        }
        if (m_held == Held::Paused) Mix_ResumeMusic();
        if (m_held == Held::NotStarted && Mix_PlayMusic(m_current.music, m_currentLoops) != 0)
            freeMusic(m_current);
        m_held = Held::No;
    }

    int waveVolume() const { return scaled(kWaveVolume, m_effectsPercent); }

    void applyEffectsVolume() {
        for (CachedChunk& cached : m_chunks) Mix_VolumeChunk(cached.chunk, waveVolume());
        Mix_Volume(kKitCueChannel, scaled(MIX_MAX_VOLUME, m_effectsPercent));
    }

    void warmUpSynthesiser() {
        SDL_RWops* rw = SDL_RWFromConstMem(kWarmUpMidi, sizeof kWarmUpMidi);
        if (Mix_Music* music = Mix_LoadMUS_RW(rw, 1)) Mix_FreeMusic(music);
    }

    void closeDevice() {
        std::lock_guard lock(m_deviceMutex);
        if (!m_open) return;
        // Asleep, the mixer is closed already, and SDL_mixer must not be asked about its channels
        // then: it keeps their count but no longer their table.
        if (!m_asleep) {
            haltMusic();
            freeMusic(m_next);
            Mix_HaltChannel(-1);
        }
        for (CachedChunk& cached : m_chunks) Mix_FreeChunk(cached.chunk);
        m_chunks.clear();
        if (!m_asleep) Mix_CloseAudio();
        m_asleep = false;
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_open = false;
    }

    bool chunkPlaying(const Mix_Chunk* chunk) const {
        for (int channel = 0; channel < m_channelCount; ++channel) {
            if (m_channelChunk[channel] == chunk && Mix_Playing(channel)) return true;
        }
        return false;
    }

    void evictChunks() {
        while (m_chunks.size() >= kMaxCachedChunks) {
            auto victim = m_chunks.end();
            for (auto it = m_chunks.begin(); it != m_chunks.end(); ++it) {
                if (chunkPlaying(it->chunk)) continue;
                if (victim == m_chunks.end() || it->lastUse < victim->lastUse) victim = it;
            }
            if (victim == m_chunks.end()) return;  // all still playing: let the cache grow for now
            for (Mix_Chunk*& channelChunk : m_channelChunk) {
                if (channelChunk == victim->chunk) channelChunk = nullptr;
            }
            Mix_FreeChunk(victim->chunk);
            m_chunks.erase(victim);
        }
    }

    Mix_Chunk* chunkFor(const SoundSource& source) {
        const std::uint64_t hash = contentHash(source.view);
        for (CachedChunk& cached : m_chunks) {
            if (cached.hash == hash && cached.source.sameContent(source)) {
                cached.lastUse = ++m_useClock;
                return cached.chunk;
            }
        }
        Mix_Chunk* chunk = Mix_LoadWAV_RW(source.open(), 1);
        if (!chunk) return nullptr;
        Mix_VolumeChunk(chunk, waveVolume());
        evictChunks();
        m_chunks.push_back({hash, source, chunk, ++m_useClock});
        return chunk;
    }

    void startWave(const SoundSource& source, int voice) {
        Mix_Chunk* chunk = chunkFor(source);
        if (!chunk) return;
        int channel = -1;
        if (voice != 0) {
            // A voice's new cue takes the place of the one it still plays.
            for (int candidate = 0; candidate < m_channelCount; ++candidate) {
                if (m_channelVoice[candidate] == voice && Mix_Playing(candidate)) {
                    Mix_HaltChannel(candidate);
                    channel = candidate;
                    break;
                }
            }
        }
        int played = Mix_PlayChannel(channel, chunk, 0);
        if (played < 0) {
            // Every channel is busy: the sound that has played longest gives way.
            const int oldest = Mix_GroupOldest(kProgramGroup);
            if (oldest < 0) return;
            Mix_HaltChannel(oldest);
            played = Mix_PlayChannel(oldest, chunk, 0);
            if (played < 0) return;
        }
        m_channelChunk[played] = chunk;
        m_channelVoice[played] = voice;
    }

    static void freeMusic(LoadedMusic& loaded) {
        if (loaded.music) Mix_FreeMusic(loaded.music);
        loaded = {};
    }

    void haltMusic() {
        Mix_HaltMusic();
        freeMusic(m_current);
        m_held = Held::No;
    }

    void startMusic(const SoundSource& source, int loops) {
        haltMusic();
        if (!m_renderMusic) return;
        // A tune that has played cannot be rewound reliably (the synthesiser keeps its position), so every
        // start takes a freshly loaded copy: the one prepared ahead of time if it is this tune.
        LoadedMusic fresh;
        if (m_next.music && m_next.source.sameContent(source)) {
            fresh = std::exchange(m_next, {});
        } else {
            freeMusic(m_next);
            fresh.source = source;
            fresh.music = Mix_LoadMUS_RW(source.open(), 1);
        }
        if (!fresh.music) return;
        m_currentLoops = loops;
        if (m_musicPercent == 0) {
            m_held = Held::NotStarted;
        } else if (Mix_PlayMusic(fresh.music, loops) != 0) {
            freeMusic(fresh);
            return;
        }
        m_current = std::move(fresh);
        m_preloadWanted = true;
    }

    void preloadMusic() {
        m_preloadWanted = false;
        if (!m_current.music || m_next.music) return;
        m_next.source = m_current.source;
        m_next.music = Mix_LoadMUS_RW(m_next.source.open(), 1);
        if (!m_next.music) m_next = {};
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Command> m_queue;
    std::string m_soundFont;
    std::thread m_thread;

    // The device's opening and closing, between the audio thread and the kit's wake-up.
    std::mutex m_deviceMutex;
    std::atomic<bool> m_asleep{false};
    std::atomic<Clock::rep> m_lastSound{0};

    // Owned by the audio thread.
    bool m_open = false;
    bool m_maySleep = false;
    int m_frequency = 0;
    Uint16 m_format = 0;
    int m_channels = 0;
    SoundSource m_sleepingMusic;  // a tune held at volume 0 when the device went to sleep
    int m_sleepingLoops = 0;
    bool m_renderMusic = false;
    bool m_preloadWanted = false;
    int m_musicPercent = 100;
    // Music held back because its volume is 0: not started yet, or paused.
    enum class Held { No, NotStarted, Paused } m_held = Held::No;
    int m_currentLoops = 0;
    int m_effectsPercent = 100;
    int m_channelCount = 0;
    std::vector<Mix_Chunk*> m_channelChunk;
    std::vector<int> m_channelVoice;
    std::vector<CachedChunk> m_chunks;
    std::uint64_t m_useClock = 0;
    LoadedMusic m_current;
    LoadedMusic m_next;
};

}  // namespace

std::unique_ptr<SoundOutput> createSdlSoundOutput() { return std::make_unique<SdlSoundOutput>(); }

}  // namespace platform
