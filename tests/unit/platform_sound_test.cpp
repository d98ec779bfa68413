// SPDX-License-Identifier: GPL-3.0-or-later
// Sound output: format detection and routing, and what is really heard. The audio is recorded through
// SDL's disk driver (chosen here, before the platform opens the device) and measured from the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include <unistd.h>

#include "platform/sound/recording_sound_output.h"
#include "platform/sound/sound.h"
#include "platform/sound/sound_sdl.h"

namespace {

using platform::Bytes;
using platform::ByteVector;

// The recording is raw samples with no header, so every step between time and frames rests on this
// rate. The HeardSound set-up asserts that the device was really opened with it.
constexpr int kRate = 44100;
constexpr int kFrameBytes = 4;  // signed 16-bit stereo, as the output is opened

// The process id keeps test programs that run at the same time from writing to one file. The
// function-local static is built on the first call, so the initialiser below can use it before
// main().
const std::string& recordingPath() {
    static const std::string path = "/tmp/kalindo-sound-test-" + std::to_string(::getpid()) + ".raw";
    return path;
}

// Runs before main(), and so before the platform opens the audio device.
const bool kRecordToDisk = [] {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", recordingPath().c_str(), 1);
    // The path string was already built by the setenv line above. Statics are destroyed in reverse
    // order with atexit handlers, so the string still exists when this handler runs.
    std::atexit([] { std::remove(recordingPath().c_str()); });
    // The value itself means nothing; it gives the variable something to hold so that the lambda
    // runs during static initialisation.
    return true;
}();

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// --- the recording -------------------------------------------------------------------------------------

std::size_t recordedFrames() {
    // Until the driver creates the file, the size query fails. The error_code form turns that into
    // 0 frames instead of an exception, so the polling loops simply go on waiting. The division
    // drops a half-written frame: 1003 bytes count as 250 frames.
    std::error_code error;
    const auto size = std::filesystem::file_size(recordingPath(), error);
    return error ? 0 : static_cast<std::size_t>(size) / kFrameBytes;
}

// The interleaved samples of `count` frames from `first`, waiting until the driver has written them.
std::vector<std::int16_t> recordedSamples(std::size_t first, std::size_t count) {
    // The wait gives up after about 20 s of sleeps and then reads whatever is there, so callers
    // can get fewer samples than they asked for.
    for (int waited = 0; recordedFrames() < first + count && waited < 20000; waited += 10) sleepMs(10);
    std::ifstream file(recordingPath(), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(first * kFrameBytes));
    // Two samples per frame, left then right. They are copied as they lie in the file, which needs
    // a little-endian host to match the AUDIO_S16LSB format.
    std::vector<std::int16_t> raw(count * 2);
    file.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size() * 2));
    // Trims the buffer to what was read. If 100 frames were asked for and 60 exist, 240 bytes
    // arrive and 120 samples remain, rather than a tail of zeros that would pass for silence.
    raw.resize(static_cast<std::size_t>(file.gcount()) / 2);
    return raw;
}

// The mono mix (-1..1) of `count` frames from `first`.
std::vector<float> recorded(std::size_t first, std::size_t count) {
    const std::vector<std::int16_t> raw = recordedSamples(first, count);
    std::vector<float> mono;
    // One division both averages the channels and scales to full range: 16384 on both sides gives
    // 32768 / 65536 = 0.5. The i + 1 bound leaves out a last left sample that has no right
    // partner.
    for (std::size_t i = 0; i + 1 < raw.size(); i += 2) mono.push_back((raw[i] + raw[i + 1]) / 65536.0f);
    return mono;
}

// Milliseconds to a frame count, rounded down: ms(20) is 882 and ms(5) is 220, not 220.5. In the
// mono vectors one frame is one element, so the result also serves as an index.
std::size_t ms(double milliseconds) { return static_cast<std::size_t>(milliseconds * kRate / 1000.0); }

// The stretch is cut to the samples that exist. If it starts at or past the end, the result is 0,
// so a recording that came out short reads as silence and not as an error.
float rms(const std::vector<float>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    const std::size_t end = std::min(samples.size(), from + count);
    for (std::size_t i = from; i < end; ++i) sum += samples[i] * samples[i];
    return end > from ? static_cast<float>(std::sqrt(sum / (end - from))) : 0.0f;
}

// Amplitude of one frequency in a stretch of the recording (Goertzel), comparable between stretches.
float toneLevel(const std::vector<float>& samples, std::size_t from, std::size_t count, double frequency) {
    // The filter resonates at the wanted frequency; the two variables below hold its last two
    // outputs and are all the state it needs.
    const double coefficient = 2 * std::cos(2 * M_PI * frequency / kRate);
    double previous = 0, beforePrevious = 0;
    const std::size_t end = std::min(samples.size(), from + count);
    for (std::size_t i = from; i < end; ++i) {
        const double current = samples[i] + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    // Squared magnitude of the filter's response. Rounding can push it slightly below zero, hence
    // the max before the square root. A sine of amplitude A over n samples has magnitude A * n /
    // 2, so 2 * magnitude / n gives A back, whatever the length of the stretch.
    const double power =
        previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
    return end > from ? static_cast<float>(2 * std::sqrt(std::max(0.0, power)) / (end - from)) : 0.0f;
}

// Loudness over 20 ms windows, one value every 5 ms: what a listener would call the shape of the tune.
constexpr int kEnvelopeStepMs = 5;
std::vector<float> envelope(const std::vector<float>& samples) {
    std::vector<float> result;
    // The windows overlap: each covers 882 samples and starts 220 after the last. A window that
    // would run past the end is not taken, so one second of 44100 samples gives 197 values, and
    // anything shorter than 20 ms gives none.
    for (std::size_t at = 0; at + ms(20) <= samples.size(); at += ms(kEnvelopeStepMs)) {
        result.push_back(rms(samples, at, ms(20)));
    }
    return result;
}

// Pearson correlation of `a` with `b` shifted by `lag` steps, over `length` steps.
double correlation(const std::vector<float>& a, const std::vector<float>& b, int lag, std::size_t length) {
    // Running sums for one pass over the pairs; means and variances are derived from them at the
    // end.
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const long j = static_cast<long>(i) + lag;
        // Steps without a partner are skipped, and n counts only the pairs used. With lag -3 the
        // first three steps of `a` drop out. A positive lag pairs a[i] with a later step of `b`,
        // which means `b` sounds later.
        if (i >= a.size() || j < 0 || static_cast<std::size_t>(j) >= b.size()) continue;
        const double x = a[i], y = b[static_cast<std::size_t>(j)];
        sa += x, sb += y, saa += x * x, sbb += y * y, sab += x * y, ++n;
    }
    if (n < 2) return 0;
    const double cov = sab - sa * sb / n, va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    // A flat envelope, such as silence, has no variance. It returns 0, meaning no likeness,
    // instead of dividing by zero.
    return va > 0 && vb > 0 ? cov / std::sqrt(va * vb) : 0;
}

// Best correlation of `b` against the start of `a` for lags up to ±maxLag steps; the lag found in `lag`.
double bestCorrelation(const std::vector<float>& a, const std::vector<float>& b, int maxLag,
                       std::size_t length, int* lag = nullptr) {
    // -1 is the lowest value a correlation can take. The strict comparison below keeps the
    // smallest lag among equals.
    double best = -1;
    for (int l = -maxLag; l <= maxLag; ++l) {
        const double c = correlation(a, b, l, length);
        if (c > best) {
            best = c;
            if (lag) *lag = l;
        }
    }
    return best;
}

// Returns the size of the vector when nothing exceeds the threshold, so a caller must compare with
// size() before using the result as a position.
std::size_t firstAudible(const std::vector<float>& samples, float threshold) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > threshold) return i;
    }
    return samples.size();
}

// --- sound files ---------------------------------------------------------------------------------------

void putLe(ByteVector& bytes, std::uint32_t value, int size) {
    // Lowest byte first, as RIFF fields are stored: 44100 (0xAC44) in four bytes becomes 44 AC 00
    // 00.
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A PCM WAV, mono 44100 Hz 8-bit like the program's own cues: a sine at `frequency`.
ByteVector makeWave(double frequency, double seconds, double amplitude = 0.5) {
    // With one byte per sample and one channel, this is both the number of samples and the size of
    // the data chunk in bytes.
    const auto count = static_cast<std::uint32_t>(seconds * kRate);
    ByteVector bytes = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36, then the samples. The whole header is therefore 44 bytes, which
    // the buffer reuse test relies on.
    putLe(bytes, 36 + count, 4);
    for (char c : std::string("WAVEfmt ")) bytes.push_back(static_cast<std::uint8_t>(c));
    putLe(bytes, 16, 4);
    putLe(bytes, 1, 2);
    putLe(bytes, 1, 2);
    putLe(bytes, kRate, 4);
    // Bytes per second equal the sample rate here, because a frame is a single byte. A change of
    // sample width or channel count has to change this field and the next two as well.
    putLe(bytes, kRate, 4);
    putLe(bytes, 1, 2);
    putLe(bytes, 8, 2);
    for (char c : std::string("data")) bytes.push_back(static_cast<std::uint8_t>(c));
    putLe(bytes, count, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        // 8-bit WAV samples are unsigned with silence at 128. At amplitude 0.5 the values run from
        // 64 to 191.
        bytes.push_back(
            static_cast<std::uint8_t>(128 + 127 * amplitude * std::sin(2 * M_PI * frequency * i / kRate)));
    }
    return bytes;
}

// Writes a MIDI variable-length number: seven bits per byte, highest group first, with the top bit
// set on all but the last byte. The groups are collected lowest first and written in reverse: 240
// splits into 0x70 and 0x01 and becomes 81 70. Five groups are enough for 32 bits, and the do loop
// makes zero come out as one byte.
void putVarLen(ByteVector& bytes, std::uint32_t value) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value != 0);
    while (n > 1) bytes.push_back(groups[--n] | 0x80);
    bytes.push_back(groups[0]);
}

// A piano tune of about eight seconds whose rhythm and loudness never repeat, so that any second of it
// is told apart from the others by its loudness envelope alone.
ByteVector makeIrregularTune() {
    ByteVector track;
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t range) {
        // A fixed seed gives the same tune on every run, so the correlation limits are judged on
        // the same notes. The result comes from the upper bits, since the low bits of such a
        // generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    // Lengths in ticks. The header below sets 480 ticks to a quarter note, and without a tempo
    // event a quarter lasts 500 ms, so these run from 62.5 ms to 375 ms.
    constexpr std::uint32_t kDurations[] = {60, 120, 180, 240, 360};
    for (int note = 0; note < 36; ++note) {
        const auto pitch = static_cast<std::uint8_t>(48 + next(30));
        const auto velocity = static_cast<std::uint8_t>(40 + next(88));
        const std::uint32_t length = kDurations[next(5)];
        // Half of the notes, on average, are followed directly by the next one; the others get a
        // rest of 60, 120 or 180 ticks.
        const std::uint32_t rest = next(2) == 0 ? 0 : kDurations[next(3)];
        putVarLen(track, 0);
        track.insert(track.end(), {0x90, pitch, velocity});
        putVarLen(track, length);
        track.insert(track.end(), {0x80, pitch, 0});
        // Each note starts with a delta of zero, so the rest must be spent as the delta of some
        // event between the notes.
        if (rest != 0) {
            putVarLen(track, rest);
            track.insert(track.end(), {0xFF, 0x01, 0x00});  // an empty text event holds the silence
        }
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    // MIDI file header: six bytes of content, format 0, one track, 0x01E0 = 480 ticks per quarter
    // note.
    ByteVector bytes = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    // The track length is big-endian, unlike the sizes in a WAV, so putLe cannot be used for it.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(track.size() >> shift));
    bytes.insert(bytes.end(), track.begin(), track.end());
    return bytes;
}

// A missing file gives an empty vector, not a failure. The tests check for that and leave out what
// depends on the asset.
ByteVector readAsset(const std::string& name) {
    const char* source = std::getenv("KALINDO_SOURCE_DIR");
    std::ifstream file(std::string(source ? source : ".") + "/assets/media/" + name, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(file), {});
}

// Returns once 200 ms are on disk. ASSERT needs a function returning void, and on failure it
// leaves this function only.
void waitForDevice() {
    for (int waited = 0; recordedFrames() < ms(200) && waited < 10000; waited += 10) sleepMs(10);
    ASSERT_GE(recordedFrames(), ms(200)) << "the disk audio driver writes nothing to " << recordingPath();
}

// --- format detection and routing ----------------------------------------------------------------------

// The bytes of a literal, embedded NULs included.
template <std::size_t N>
ByteVector text(const char (&literal)[N]) {
    // N counts the terminating NUL that the compiler adds, and N - 1 drops just that one: "MThd\0"
    // gives 5 bytes.
    return ByteVector(literal, literal + N - 1);
}

// Each signature is tried on both sides of its shortest accepted length: 12 and 11 bytes for RIFF
// WAVE, 5 and 4 for MThd. The short RIFF cases declare a size of 1 that does not match their
// length, so the expected results hold detection to the tags and not to that field.
TEST(SoundKind, DetectedFromTheContentWithItsMinimumSize) {
    const ByteVector wave = makeWave(440, 0.01);
    const struct {
        const char* name;
        ByteVector bytes;
        platform::SoundKind expected;
    } cases[] = {
        {"whole wav", wave, platform::SoundKind::Wave},
        {"12-byte RIFF WAVE", text("RIFF\1\0\0\0WAVE"), platform::SoundKind::Wave},
        {"11-byte RIFF WAVE", text("RIFF\1\0\0\0WAV"), platform::SoundKind::None},
        {"RIFF of another form", text("RIFF\1\0\0\0AVI LIST"), platform::SoundKind::None},
        {"WAVE without RIFF", text("RIFX\1\0\0\0WAVEfmt "), platform::SoundKind::None},
        {"5-byte MThd", text("MThd\0"), platform::SoundKind::Midi},
        {"4-byte MThd", text("MThd"), platform::SoundKind::None},
        {"midi", makeIrregularTune(), platform::SoundKind::Midi},
        {"lower-case mthd", text("mthd\0\0\0\6"), platform::SoundKind::None},
        {"empty", {}, platform::SoundKind::None},
        {"png", text("\x89PNG\r\n\x1a\n"), platform::SoundKind::None},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::detectSoundKind(c.bytes), c.expected) << c.name;
    }
}

// Voice 0 must never be handed out: playWave takes it for cues that do not replace each other, as
// the test of replaced cues shows.
TEST(Voices, AreDistinctPositiveNumbers) {
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) {
        const int voice = platform::allocateVoice();
        EXPECT_GT(voice, 0);
        EXPECT_TRUE(seen.insert(voice).second) << "voice " << voice << " handed out twice";
    }
}

// --- what is heard ------------------------------------------------------------------------------------

class HeardSound : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The first use opens the device, so this must come before waiting for the recording to
        // grow.
        platform::soundOutput();  // the SDL output, opened on the disk driver
        waitForDevice();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // The measurements below read the file as what the output was opened with.
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        ASSERT_EQ(frequency, kRate);
        ASSERT_EQ(format, AUDIO_S16LSB);
        ASSERT_EQ(channels, 2);
    }
    void TearDown() override {
        // The pause lets sound already on its way reach the file, so that it does not fall into
        // the stretch the next test measures.
        platform::soundOutput().stopMusic();
        sleepMs(150);
    }
};

TEST_F(HeardSound, MusicIsLoudSoonAndARestartBeginsTheTuneAgain) {
    const struct {
        const char* name;
        ByteVector tune;
        bool irregular;  // any second of it differs from its first
    } tunes[] = {{"irregular tune", makeIrregularTune(), true},
                 {"music_main.mid", readAsset("music_main.mid"), false}};
    for (const auto& t : tunes) {
        SCOPED_TRACE(t.name);
        // An asset that could not be read leaves its case out; the generated tune is still tested.
        if (t.tune.empty()) continue;
        auto& output = platform::soundOutput();

        const std::size_t firstStart = recordedFrames();
        output.playMusic(t.tune, -1);
        // Restart once the tune has played a while, when its next copy has certainly been prepared:
        // on a busy machine the synthesiser takes up to a second to load one.
        for (int waited = 0;
             waited < 5000 && rms(recorded(recordedFrames() - ms(50), ms(50)), 0, ms(50)) < 0.005f;
             waited += 20) {
            // The loop ends when the last 50 ms are audible or after about 5 s of sleeps. It does
            // not fail by itself; music that never starts is caught by the onset assertion below.
            sleepMs(20);
        }
        sleepMs(2500);
        const std::size_t restart = recordedFrames();
        output.playMusic(t.tune, -1);
        // The irregular tune is also compared from 2500 to 4500 ms after the restart, so it must
        // play longer. The other needs 2000 ms of envelope plus 300 ms of lag.
        sleepMs(t.irregular ? 4700 : 2500);
        output.stopMusic();

        // The first start waits for the synthesiser to load the tune (figures are printed, not judged);
        // the envelopes are compared from the moment the tune is heard.
        const std::vector<float> lead = recorded(firstStart, restart - firstStart);
        const std::size_t onset = firstAudible(lead, 0.01f);
        const double onsetMs = onset * 1000.0 / kRate;
        ASSERT_LT(onset, lead.size()) << "the music never started";
        // Starts 60 ms before the onset to keep the attack of the first note. The min stops it
        // from reaching back past the command: an onset of 100 frames subtracts 100, not 2646.
        const std::size_t heardFrom = firstStart + onset - std::min(onset, ms(60));
        const std::vector<float> first = recorded(heardFrom, ms(2400));
        const std::vector<float> second = recorded(restart, ms(3000));
        const float level = rms(first, ms(200), ms(1000));
        std::printf("[%s] heard %.0f ms after the first start; rms 0.2-1.2 s %.3f (%.1f dBFS)\n", t.name,
                    onsetMs, level, 20 * std::log10(std::max(level, 1e-6f)));
        EXPECT_GT(level, 0.02f) << "the music is too quiet";

        // The first two seconds after the restart sound like the first two seconds of the tune.
        const auto envFirst = envelope(first);
        const auto envSecond = envelope(second);
        // `first` begins 60 ms before its onset while `second` begins at the command, so 60 ms are
        // added when the lag is printed: a lag of 10 steps means the restart was heard after 110
        // ms.
        int lag = 0;
        // In envelope steps this is a search of 60 either way over a length of 400.
        const double begin =
            bestCorrelation(envFirst, envSecond, 300 / kEnvelopeStepMs, 2000 / kEnvelopeStepMs, &lag);
        std::printf("[%s] restart vs start: correlation %.3f, the restart heard %d ms after its command\n",
                    t.name, begin, lag * kEnvelopeStepMs + 60);
        EXPECT_GT(begin, 0.9) << "the restart does not begin the tune again";

        if (t.irregular) {
            // The fixture's own check: had the restart resumed the tune, it would sound like the tune
            // after 2.5 s, which must not resemble its beginning for the check above to mean anything.
            const auto envMiddle = envelope(recorded(restart + ms(2500), ms(2000)));
            const double unlike =
                bestCorrelation(envFirst, envMiddle, 300 / kEnvelopeStepMs, 2000 / kEnvelopeStepMs);
            std::printf("[%s] beginning vs middle: correlation %.3f\n", t.name, unlike);
            EXPECT_LT(unlike, 0.6) << "the tune's beginning does not stand apart from its middle";
        }
    }
}

TEST_F(HeardSound, OverlappingWavesPlayTogetherAndLeaveTheMusicPlaying) {
    auto& output = platform::soundOutput();
    const ByteVector tune = makeIrregularTune();
    const ByteVector low = makeWave(1500, 0.6);
    const ByteVector high = makeWave(2400, 0.6);

    output.playMusic(tune, -1);
    sleepMs(800);
    // Marks the end of a stretch with music alone, which later gives the music's own share at the
    // two test frequencies.
    const std::size_t before = recordedFrames();
    output.playWave(low, 0);
    sleepMs(150);
    const std::size_t secondStart = recordedFrames();
    output.playWave(high, 0);
    sleepMs(1500);
    const std::size_t after = recordedFrames();
    sleepMs(800);

    const std::vector<float> preceding = recorded(before - ms(300), ms(300));
    // This window lies about 250 to 550 ms after the first wave began, inside its 600 ms, so both
    // waves should be sounding throughout.
    const std::vector<float> together = recorded(secondStart + ms(100), ms(300));
    for (double frequency : {1500.0, 2400.0}) {
        const float quiet = toneLevel(preceding, 0, ms(300), frequency);
        const float loud = toneLevel(together, 0, ms(300), frequency);
        std::printf("tone %.0f Hz: %.4f before, %.4f while both play\n", frequency, quiet, loud);
        EXPECT_GT(loud, 0.05f) << frequency << " Hz is not heard while both waves play";
        // The tune may contain these frequencies itself, so an absolute level is not enough; the
        // wave has to stand well above what was there before it.
        EXPECT_GT(loud, 10 * quiet) << frequency << " Hz";
    }
    const std::vector<float> later = recorded(after, ms(700));
    const float musicAfter = rms(later, 0, ms(700));
    std::printf("music rms after the waves %.3f\n", musicAfter);
    EXPECT_GT(musicAfter, 0.02f) << "the waves stopped the music";
    EXPECT_LT(toneLevel(later, 0, ms(700), 1500), 0.01f) << "a wave did not end";
}

TEST_F(HeardSound, TheProgramsCuesOverTheMusicDoNotClip) {
    const ByteVector hover = readAsset("sound_hover.wav");
    const ByteVector click = readAsset("sound_click.wav");
    const ByteVector tune = readAsset("music_main.mid");
    if (hover.empty() || click.empty() || tune.empty())
        GTEST_SKIP() << "the program's sounds are not generated";
    auto& output = platform::soundOutput();
    output.playMusic(tune, -1);
    sleepMs(1500);
    const std::size_t start = recordedFrames();
    // A click and hover cues of several buttons, all at once: the busiest the menu gets.
    output.playWave(click, 0);
    output.playWave(hover, platform::allocateVoice());
    output.playWave(hover, platform::allocateVoice());
    sleepMs(600);
    int peak = 0;
    int clipped = 0;
    // Reads the separate channels rather than the mono mix, which would hide clipping on one side:
    // 32767 left and 0 right average to about 0.5.
    for (std::int16_t sample : recordedSamples(start, ms(500))) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        clipped += sample >= 32767 || sample <= -32768;
    }
    std::printf("click + two hover cues over the music: peak %.3f, %d clipped samples\n", peak / 32768.0,
                clipped);
    // 6000 is about 0.18 of full scale.
    EXPECT_GT(peak, 6000) << "the cues are not heard";
    EXPECT_EQ(clipped, 0);
}

TEST_F(HeardSound, ACueReplacesOnlyItsOwnVoicesEarlierCue) {
    const int buttonA = platform::allocateVoice();
    const int buttonB = platform::allocateVoice();
    const struct {
        const char* name;
        int firstVoice;
        int secondVoice;
        bool firstHeardLater;
    } cases[] = {
        {"both on voice 0", 0, 0, true},
        {"same button twice", buttonA, buttonA, false},
        {"two buttons", buttonA, buttonB, true},
        {"button then a free player", buttonA, 0, true},
    };
    // Different frequencies let the two cues be measured apart while they overlap.
    const ByteVector first = makeWave(1200, 1.2);
    const ByteVector second = makeWave(2000, 1.2);
    auto& output = platform::soundOutput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        output.playWave(first, c.firstVoice);
        sleepMs(300);
        const std::size_t secondStart = recordedFrames();
        output.playWave(second, c.secondVoice);
        // Outlasts the 1.2 s of the second cue, so nothing from this case sounds in the next.
        sleepMs(1500);
        // About 550 to 950 ms after the first cue began, when it would still be playing if left
        // alone. Its absence here therefore means it was replaced, not that it had ended.
        const std::vector<float> late = recorded(secondStart + ms(250), ms(400));
        const float firstLevel = toneLevel(late, 0, ms(400), 1200);
        const float secondLevel = toneLevel(late, 0, ms(400), 2000);
        EXPECT_GT(secondLevel, 0.05f);
        if (c.firstHeardLater) {
            EXPECT_GT(firstLevel, 0.05f) << "the first cue was cut off";
        } else {
            EXPECT_LT(firstLevel, 0.01f) << "the first cue still plays";
        }
    }
}

TEST_F(HeardSound, WaveBytesMayBeReusedByTheCallerAtOnce) {
    ByteVector buffer = makeWave(1800, 0.8);
    const std::size_t start = recordedFrames();
    platform::soundOutput().playWave(buffer, 0);
    // Skips the 44-byte header from makeWave and overwrites the samples with 128, the silent
    // value. If the output still read this buffer, the tone would be missing from the recording.
    std::fill(buffer.begin() + 44, buffer.end(), 128);  // silence, before the audio thread looks at it
    buffer.clear();
    buffer.shrink_to_fit();
    sleepMs(1000);
    const std::vector<float> heard = recorded(start, ms(700));
    EXPECT_GT(toneLevel(heard, ms(200), ms(400), 1800), 0.05f);
}

TEST_F(HeardSound, AWaveAsMusicPlaysItsLoopCount) {
    // One playing lasts 400 ms. The early window, 100 to 300 ms, falls inside it; the late one,
    // 900 to 1300 ms, is heard only if the wave repeats.
    const ByteVector tone = makeWave(1000, 0.4);
    const struct {
        int loops;
        bool heardAfterOnePlaying;
    } cases[] = {{1, false}, {-1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("loops " + std::to_string(c.loops));
        const std::size_t start = recordedFrames();
        platform::soundOutput().playMusic(tone, c.loops);
        sleepMs(1500);
        const std::vector<float> heard = recorded(start, ms(1400));
        // For a count of 0 the test checks only that nothing is heard late and leaves the
        // beginning open.
        if (c.loops != 0) {
            EXPECT_GT(toneLevel(heard, ms(100), ms(200), 1000), 0.05f) << "not heard at all";
        }
        const float late = toneLevel(heard, ms(900), ms(400), 1000);
        if (c.heardAfterOnePlaying) {
            EXPECT_GT(late, 0.05f) << "the endless loop stopped";
        } else {
            EXPECT_LT(late, 0.01f) << "played more than asked";
        }
        platform::soundOutput().stopMusic();
        sleepMs(200);
    }
}

TEST_F(HeardSound, StopMusicSilencesItAndPlaySoundRoutesAMidiToTheMusic) {
    const ByteVector tune = makeIrregularTune();
    platform::playSound(tune);
    sleepMs(1000);
    std::vector<float> heard = recorded(recordedFrames() - ms(500), ms(500));
    // Silence records as 0; the tune is quieter while the synthesiser is still starting on a busy
    // machine (0.0199 seen), so the bar is well above silence and well below the tune.
    EXPECT_GT(rms(heard, 0, ms(500)), 0.005f) << "play sound did not start the tune";

    platform::soundOutput().stopMusic();
    sleepMs(300);
    const std::size_t stopped = recordedFrames();
    sleepMs(500);
    heard = recorded(stopped, ms(400));
    EXPECT_LT(rms(heard, 0, ms(400)), 0.002f) << "the music goes on after stopMusic";
}

// Replaces the SDL output, so it runs after everything that listens to it.
TEST(SoundRouting, PlaySoundSendsEachKindToItsOutput) {
    auto recording = std::make_unique<platform::RecordingSoundOutput>();
    // Ownership moves to the platform in the next line, so this plain pointer is the only way left
    // to read the events. It must not be used after the output is replaced at the end of the test.
    platform::RecordingSoundOutput* events = recording.get();
    platform::installSoundOutput(std::move(recording));

    const ByteVector wave = makeWave(440, 0.05);
    const ByteVector tune = makeIrregularTune();
    platform::playSound(wave);
    platform::playSound(tune);
    platform::playSound(text("garbage bytes"));
    platform::playSound({});

    using Kind = platform::RecordingSoundOutput::Event::Kind;
    // Four calls, two events: unrecognised and empty bytes reach no output. This has to be an
    // ASSERT because the lines below index into the list.
    ASSERT_EQ(events->events.size(), 2u);
    EXPECT_EQ(events->events[0].kind, Kind::Wave);
    EXPECT_EQ(events->events[0].voice, 0);
    EXPECT_EQ(events->events[0].bytes, wave);
    EXPECT_EQ(events->events[1].kind, Kind::Music);
    // playSound asks for a single playing of a MIDI, where the tests above pass -1 for endless
    // music.
    EXPECT_EQ(events->events[1].loops, 1);
    EXPECT_EQ(events->events[1].bytes, tune);

    platform::installSoundOutput(nullptr);
}

}  // namespace
