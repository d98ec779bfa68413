// SPDX-License-Identifier: GPL-3.0-or-later
#include "effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::size_t kHoverSamples = 9083;
constexpr std::size_t kClickSamples = 15786;
// Both effects peak at -6 dBFS so that they sit on top of the music without clipping the mix.
constexpr double kPeak = 0.5;

double seconds(std::size_t i) { return static_cast<double>(i) / kEffectRate; }

// A raised-cosine rise: a hard edge at the start of a sine is heard as a click.
double attack(double t, double length) {
    if (t <= 0.0) return 0.0;
    if (t >= length) return 1.0;
    return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

// A struck bar: a few partials, each decaying on its own time constant, the upper ones faster,
// which is what makes a bell or a wooden block sound struck rather than played.
struct Partial {
    double ratio;
    double gain;
    double decay;  // seconds to fall by 1/e
};

double strike(double t, double frequency, const std::vector<Partial>& partials, double attackLength) {
    if (t < 0.0) return 0.0;
    double sum = 0.0;
    for (const Partial& p : partials)
        sum += p.gain * std::exp(-t / p.decay) * std::sin(kTwoPi * frequency * p.ratio * t);
    return sum * attack(t, attackLength);
}

// Removes the DC a decaying sine leaves behind, then shapes the last stretch into silence and
// scales the whole to the common peak.
void finish(std::vector<double>& s, double fadeSeconds) {
    const double pole = std::exp(-kTwoPi * 20.0 / kEffectRate);
    double lastIn = 0.0;
    double lastOut = 0.0;
    for (double& x : s) {
        const double y = x - lastIn + pole * lastOut;
        lastIn = x;
        lastOut = y;
        x = y;
    }
    // The fade ends a few milliseconds early and leaves true silence behind it.
    const auto silence = static_cast<std::size_t>(0.004 * kEffectRate);
    const auto fade = static_cast<std::size_t>(fadeSeconds * kEffectRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::size_t fromEnd = s.size() - 1 - i;
        if (fromEnd < silence) {
            s[i] = 0.0;
        } else if (fromEnd < silence + fade) {
            const double t = static_cast<double>(fromEnd - silence) / static_cast<double>(fade);
            s[i] *= 0.5 - 0.5 * std::cos(std::numbers::pi * t);
        }
    }
    double peak = 0.0;
    for (double x : s) peak = std::max(peak, std::abs(x));
    if (peak > 0.0)
        for (double& x : s) x *= kPeak / peak;
}

}  // namespace

std::vector<double> makeHoverSound() {
    // G6 then C7 a fourth above: bright enough to read as "something is here", soft enough to
    // bear being played on every item the pointer crosses.
    const std::vector<Partial> bell = {{1.0, 1.0, 0.090}, {2.0, 0.22, 0.045}, {3.0, 0.07, 0.025}};
    constexpr double kSecondNote = 0.055;
    std::vector<double> s(kHoverSamples);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = seconds(i);
        s[i] = 0.75 * strike(t, 1567.98, bell, 0.003) + 1.0 * strike(t - kSecondNote, 2093.00, bell, 0.003);
    }
    finish(s, 0.040);
    return s;
}

std::vector<double> makeClickSound() {
    // A wooden block has inharmonic modes that die within a few tens of milliseconds; a short
    // sung pitch after it (a fifth above, gliding up a little) turns the knock into a friendly
    // "tock-ping" rather than a mechanical snap.
    const std::vector<Partial> wood = {{1.0, 1.0, 0.022}, {2.57, 0.35, 0.010}, {4.18, 0.12, 0.006}};
    const std::vector<Partial> tail = {{1.0, 1.0, 0.070}, {2.0, 0.12, 0.035}};
    std::vector<double> s(kClickSamples);
    double tailPhase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = seconds(i);
        // The knock drops slightly in pitch as a struck hollow body does.
        const double knockPitch = 620.0 * (1.0 + 0.12 * std::exp(-t / 0.004));
        double knock = 0.0;
        for (const Partial& p : wood)
            knock += p.gain * std::exp(-t / p.decay) * std::sin(kTwoPi * knockPitch * p.ratio * t);
        knock *= attack(t, 0.0015);

        const double tailStart = 0.018;
        double ping = 0.0;
        if (t >= tailStart) {
            const double u = t - tailStart;
            const double pitch = 932.33 * (1.0 + 0.03 * (1.0 - std::exp(-u / 0.03)));
            tailPhase += kTwoPi * pitch / kEffectRate;
            for (const Partial& p : tail)
                ping += p.gain * std::exp(-u / p.decay) * std::sin(p.ratio * tailPhase);
            ping *= attack(u, 0.006);
        }
        s[i] = knock + 0.45 * ping;
    }
    finish(s, 0.060);
    return s;
}

}  // namespace audio
