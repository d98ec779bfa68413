// SPDX-License-Identifier: GPL-3.0-or-later
// sound-latency: what a child waits for, measured where the sound server has the sound. A press is
// the call an activity or the menu makes (the program's cue, the kit's cue, the kit's voice); the
// bench records the server's null sink through its monitor and takes the first loud sample's time.
// Then, after everything has gone quiet, the program's thread wake-ups per second.
// Run by bench/sound/run, which starts a private PulseAudio server with a null sink.
#include <dirent.h>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include <pulse/simple.h>

#include "audio/mixer.h"
#include "kit/voice.h"
#include "platform/sound/sound.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = 44100;
constexpr int kLoud = 600;  // of 32768: well above the silence of an idle sink, below any cue's onset

// The monitor, read in small fragments; each loud sample's time is its fragment's arrival less the
// samples after it.
class Monitor {
public:
    explicit Monitor(const char* source) {
        pa_sample_spec format{PA_SAMPLE_S16LE, kRate, 1};
        pa_buffer_attr attr{};
        attr.maxlength = std::uint32_t(-1);
        attr.fragsize = 128 * 2;  // 2.9 ms
        int error = 0;
        m_stream = pa_simple_new(nullptr, "kalindo-bench", PA_STREAM_RECORD, source, "monitor", &format,
                                 nullptr, &attr, &error);
        if (!m_stream) return;
        m_thread = std::thread([this] { run(); });
    }
    ~Monitor() {
        m_quit = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_stream) pa_simple_free(m_stream);
    }
    bool ok() const { return m_stream != nullptr; }
    // The time of the first loud sample after `since`, waiting up to `limitMs`; negative if none.
    double firstLoudAfter(Clock::time_point since, int limitMs) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(limitMs);
        while (Clock::now() < deadline) {
            const auto loud = Clock::time_point(Clock::duration(m_lastLoud.load()));
            if (loud > since) return std::chrono::duration<double, std::milli>(loud - since).count();
            std::this_thread::sleep_for(std::chrono::microseconds(500));
            QCoreApplication::processEvents();
        }
        return -1;
    }
    bool quietFor(int ms) {
        const auto loud = Clock::time_point(Clock::duration(m_lastLoudAny.load()));
        return Clock::now() - loud > std::chrono::milliseconds(ms);
    }

private:
    void run() {
        std::vector<std::int16_t> buffer(128);
        bool inSound = false;
        while (!m_quit) {
            int error = 0;
            if (pa_simple_read(m_stream, buffer.data(), buffer.size() * 2, &error) < 0) return;
            const auto arrived = Clock::now();
            for (std::size_t i = 0; i < buffer.size(); ++i) {
                if (std::abs(int(buffer[i])) < kLoud) continue;
                const auto at = arrived - std::chrono::microseconds(
                                              (long long)((buffer.size() - i) * 1'000'000.0 / kRate));
                if (!inSound) m_lastLoud = at.time_since_epoch().count();
                m_lastLoudAny = arrived.time_since_epoch().count();
                inSound = true;
                break;
            }
            if (Clock::now() - Clock::time_point(Clock::duration(m_lastLoudAny.load())) >
                std::chrono::milliseconds(150))
                inSound = false;
        }
    }
    pa_simple* m_stream = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_quit{false};
    std::atomic<Clock::rep> m_lastLoud{0}, m_lastLoudAny{0};
};

void putLe(platform::ByteVector& b, std::uint32_t v, int size) {
    for (int i = 0; i < size; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// A click-like cue as the program has them: 8-bit mono 44.1 kHz, 80 ms, starting loud.
platform::ByteVector cueWave() {
    const std::uint32_t count = kRate * 8 / 100;
    platform::ByteVector b = {'R', 'I', 'F', 'F'};
    putLe(b, 36 + count, 4);
    for (char c : std::string("WAVEfmt ")) b.push_back(std::uint8_t(c));
    putLe(b, 16, 4), putLe(b, 1, 2), putLe(b, 1, 2), putLe(b, kRate, 4), putLe(b, kRate, 4), putLe(b, 1, 2),
        putLe(b, 8, 2);
    for (char c : std::string("data")) b.push_back(std::uint8_t(c));
    putLe(b, count, 4);
    for (std::uint32_t i = 0; i < count; ++i)
        b.push_back(
            std::uint8_t(128 + 100 * std::exp(-double(i) / 1500) * std::sin(2 * M_PI * 900 * i / kRate)));
    return b;
}

struct Row {
    std::vector<double> ms;
    void print(const char* name) const {
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        if (v.empty()) {
            std::printf("  %-44s %8s\n", name, "-");
            return;
        }
        std::printf("  %-44s %8.1f %8.1f %8.1f %4zu\n", name, v[v.size() / 2], v[v.size() * 9 / 10], v.back(),
                    v.size());
    }
};

void waitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Switches {
    long long all = 0, audio = 0;
};

// Voluntary and involuntary context switches of every thread, and of SDL's audio thread alone.
Switches switches() {
    Switches s;
    DIR* dir = opendir("/proc/self/task");
    while (dirent* e = dir ? readdir(dir) : nullptr) {
        if (e->d_name[0] == '.') continue;
        const std::string base = std::string("/proc/self/task/") + e->d_name;
        std::ifstream comm(base + "/comm");
        std::string name, line;
        std::getline(comm, name);
        std::ifstream status(base + "/status");
        long long n = 0;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                n += std::atoll(line.c_str() + line.find(':') + 1);
        }
        s.all += n;
        if (name.rfind("SDLAudio", 0) == 0) s.audio += n;
    }
    if (dir) closedir(dir);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int presses = argc > 1 ? std::atoi(argv[1]) : 15;
    auto listening = std::make_unique<Monitor>("kalindo_bench.monitor");
    Monitor& monitor = *listening;
    if (!monitor.ok()) {
        std::printf("no PulseAudio null sink 'kalindo_bench' to listen to\n");
        return 1;
    }
    platform::soundOutput();
    kit::voice().synthesize({kit::zh(QStringLiteral("预热"))});  // dictionary and espeak-ng loaded first
    waitMs(1500);
    const platform::ByteVector cue = cueWave();
    std::vector<std::int16_t> kitCue(22050 / 10);
    for (std::size_t i = 0; i < kitCue.size(); ++i)
        kitCue[i] = std::int16_t(20000 * std::exp(-double(i) / 800) * std::sin(2 * M_PI * 700 * i / 22050.0));
    std::mt19937 random(29);

    struct Kind {
        const char* name;
        int gapMs;
        int what;  // 0 the program's cue, 1 the kit's cue, 2 the kit's voice
    };
    const Kind kinds[] = {
        {"program cue, presses 0.6-0.9 s apart", 600, 0},
        {"program cue, after 3 s of silence", 3000, 0},
        {"kit cue, presses 0.6-0.9 s apart", 600, 1},
        {"kit voice 小狗, presses 1.2-1.5 s apart", 1200, 2},
        {"kit voice 小狗, after 3 s of silence", 3000, 2},
    };
    std::printf("Press to first loud sample at the null sink's monitor (ms: median, 90th, max, n)\n");
    for (const Kind& kind : kinds) {
        Row row;
        for (int i = 0; i < presses; ++i) {
            waitMs(kind.gapMs + int(random() % 300));
            if (!monitor.quietFor(100)) continue;
            const auto press = Clock::now();
            if (kind.what == 0) platform::soundOutput().playWave(cue, 0);
            if (kind.what == 1) kit::audio::play(kit::audio::Channel::Cue, kitCue, 22050);
            if (kind.what == 2) kit::voice().say(kit::zh(QStringLiteral("小狗"), QStringLiteral("xiǎo gǒu")));
            const double ms = monitor.firstLoudAfter(press, 2000);
            if (ms >= 0) row.ms.push_back(ms);
        }
        row.print(kind.name);
    }
    // The stream as the server shows it, while a cue plays.
    platform::soundOutput().playWave(cue, 0);
    waitMs(30);
    std::printf("\nThe stream at the server:\n");
    std::fflush(stdout);
    std::system(
        "pactl list sink-inputs | grep -E 'application.name|media.name|media.role' | sed 's/^[[:space:]]*/  "
        "/'");
    // Listening keeps the sink busy and wakes this process: it stops for the silent stretch.
    listening.reset();
    waitMs(4000);
    const Switches before = switches();
    const auto start = Clock::now();
    waitMs(10000);
    const Switches after = switches();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("\nSilent for 10 s (music off), 4 s after the last sound: wake-ups per second\n");
    std::printf("  %-44s %8.1f\n", "whole process", double(after.all - before.all) / seconds);
    std::printf("  %-44s %8.1f\n", "SDL audio thread", double(after.audio - before.audio) / seconds);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    std::printf("  %-44s %8s\n", "device open", Mix_QuerySpec(&frequency, &format, &channels) ? "yes" : "no");
    std::fflush(stdout);
    std::system(
        "pactl list short sinks | awk '$2==\"kalindo_bench\"{print \"  sink state while silent               "
        "       \" $NF}'");
    return 0;
}
