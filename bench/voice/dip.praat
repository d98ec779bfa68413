# SPDX-License-Identifier: GPL-3.0-or-later
# A check of the residual jitter (residual.praat): a voice source on mǎ's dip (200 Hz down to 130,
# held, up to 210) with a known period-to-period noise (Jitter: its standard deviation, as a
# fraction of the period; seeded), written to Out. Local jitter barely tells 0 % from 1 % on it,
# the glide dominates; the residual should grow with it. Without noise the residual is not 0 but
# about 0.3 at this rate (0.14 at 88.2 kHz): the source's pulses and Praat's marks fall on samples.
form Dip
    real Jitter 0.01
    sentence Out
endform
random_initializeWithSeedUnsafelyButPredictably (7)
pp = Create empty PointProcess: "p", 0, 0.4
t = 0.01
while t < 0.39
    Add point: t
    x = (t - 0.01) / 0.38
    # a dip like mǎ: 200 Hz down to 130 and up to 210
    if x < 0.4
        f = 200 - 70 * x / 0.4
    elsif x < 0.6
        f = 130
    else
        f = 130 + 80 * (x - 0.6) / 0.4
    endif
    t += (1 / f) * (1 + jitter * randomGauss (0, 1))
endwhile
To Sound (phonation): 22050, 1, 0.05, 0.7, 0.03, 3, 4
Save as WAV file: out$
