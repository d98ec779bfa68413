// SPDX-License-Identifier: GPL-3.0-or-later
// Memory's 听声音 cards: every sound renders through the synthesiser as a sound of a child's moment
// (not silence, not a click), has its picture and name, and no two are near each other in how they
// sound: the colour of the sound (its spectrum) and its shape in time (its loudness, frame by frame)
// taken together: two noises alike (the applause rendered twice measures 3.9 dB apart, the noise of
// the sample differing) fail, the closest two of the table (applause and helicopter) measure 9.7.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <set>
#include <vector>

#include <kit/pictures.h>
#include <kit/sound.h>

#include "sounds.h"

namespace {

constexpr int kBands = 24;
constexpr int kFrame = 2048;
constexpr int kFrames = 60;  // about 2.8 s at 44.1 kHz

void fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> x = 1;
            for (size_t k = 0; k < len / 2; ++k, x *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * x;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// The sound's colour (mean log energy in bands spaced evenly in log frequency, 80 Hz to 11 kHz, less
// their mean, so loudness does not count) and its shape in time (each frame's level in dB against the
// loudest frame, floored at -40).
struct Print {
    std::vector<double> colour, shape;
};

Print printOf(const std::vector<std::int16_t>& s, int rate) {
    Print p;
    std::vector<double> bands(kBands, 0.0);
    std::vector<double> level;
    for (int f = 0; f < kFrames; ++f) {
        const size_t at = size_t(f) * kFrame;
        std::vector<std::complex<double>> a(kFrame);
        double energy = 0;
        for (int i = 0; i < kFrame; ++i) {
            const double v = at + size_t(i) < s.size() ? s[at + size_t(i)] / 32768.0 : 0.0;
            const double hann = 0.5 - 0.5 * std::cos(2 * M_PI * i / kFrame);
            a[size_t(i)] = v * hann;
            energy += v * v;
        }
        level.push_back(10 * std::log10(energy / kFrame + 1e-12));
        fft(a);
        for (int b = 0; b < kBands; ++b) {
            const double lo = 80 * std::pow(11000.0 / 80, double(b) / kBands),
                         hi = 80 * std::pow(11000.0 / 80, double(b + 1) / kBands);
            for (int k = int(lo * kFrame / rate);
                 k < std::max(int(lo * kFrame / rate) + 1, int(hi * kFrame / rate)); ++k)
                bands[size_t(b)] += std::norm(a[size_t(k)]);
        }
    }
    double mean = 0;
    for (double& b : bands) mean += (b = 10 * std::log10(b + 1e-12)) / kBands;
    for (double b : bands) p.colour.push_back(b - mean);
    const double loudest = *std::max_element(level.begin(), level.end());
    for (double l : level) p.shape.push_back(std::max(-40.0, l - loudest));
    return p;
}

double distance(const std::vector<double>& a, const std::vector<double>& b) {
    double d = 0;
    for (size_t i = 0; i < a.size(); ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(d / double(a.size()));  // dB, root mean square
}

TEST(HeardSounds, EachSoundsLikeItselfAndUnlikeTheOthers) {
    const auto& sounds = zlkfs::heardSounds();
    ASSERT_GE(sounds.size(), 7u) << "the top level deals seven pairs";
    std::set<QString> pictures;
    std::vector<Print> prints;
    for (const zlkfs::HeardSound& sound : sounds) {
        SCOPED_TRACE(sound.hanzi.toStdString());
        EXPECT_TRUE(kit::hasPicture(sound.picture)) << sound.picture.toStdString();
        EXPECT_TRUE(pictures.insert(sound.picture).second) << "a picture twice";
        EXPECT_EQ(sound.pinyin.split(' ').size(), sound.hanzi.size()) << "a syllable for every character";
        const kit::Pcm pcm = kit::renderTune(sound.tune);
        ASSERT_FALSE(pcm.samples.empty()) << "no General MIDI sound font?";
        // Long enough to be heard as what it is, short enough for a game of turning cards.
        const double seconds = double(pcm.samples.size()) / pcm.sampleRate;
        EXPECT_GT(seconds, 1.5);
        EXPECT_LT(seconds, 4.5);
        // Sound through most of it, not one click: at least half its frames within 30 dB of the loudest.
        prints.push_back(printOf(pcm.samples, pcm.sampleRate));
        const Print& p = prints.back();
        const long frames = std::min<long>(kFrames, long(pcm.samples.size()) / kFrame);
        const long heard =
            std::count_if(p.shape.begin(), p.shape.begin() + frames, [](double l) { return l > -30; });
        EXPECT_GE(2 * heard, frames) << heard << " of " << frames << " frames";
        std::printf("%s: %.2f s, %ld of %ld frames heard\n", sound.hanzi.toUtf8().constData(), seconds, heard,
                    frames);
    }
    // Every two sounds differ by several dB on average in colour or in shape (the closest pair is
    // printed).
    double closest = 1e9;
    QString which;
    for (size_t i = 0; i < prints.size(); ++i)
        for (size_t j = i + 1; j < prints.size(); ++j) {
            const double d = std::max(distance(prints[i].colour, prints[j].colour),
                                      distance(prints[i].shape, prints[j].shape));
            if (d < closest) {
                closest = d;
                which = sounds[i].hanzi + QStringLiteral("/") + sounds[j].hanzi;
            }
            EXPECT_GT(d, 6.0) << sounds[i].hanzi.toStdString() << " and " << sounds[j].hanzi.toStdString();
        }
    std::printf("closest pair: %s, %.1f dB\n", which.toUtf8().constData(), closest);
    // The same sound rendered twice is the same (the measure can tell alike from unlike).
    const kit::Pcm again = kit::renderTune(sounds.front().tune);
    const Print p = printOf(again.samples, again.sampleRate);
    EXPECT_LT(std::max(distance(p.colour, prints.front().colour), distance(p.shape, prints.front().shape)),
              1.0);
}

}  // namespace
