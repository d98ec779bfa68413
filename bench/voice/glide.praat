# SPDX-License-Identifier: GPL-3.0-or-later
# The local jitter (%) a perfectly smooth voice would show on the same pitch contour: the sound's
# pitch, drawn as straight lines a semitone apart at most (the period-to-period wobble taken out),
# turned back into periods. A tone that glides a twelfth of an octave over a syllable of 50 periods
# changes each period by about 1.2 %, and local jitter counts that as well as any roughness.
form Glide
    sentence File
endform
sound = Read from file: file$
pitch = To Pitch: 0.01, 75, 600
tier = Down to PitchTier
Stylize: 1, "Semitones"
points = To PointProcess
jitter = Get jitter (local): 0, 0, 0.0001, 0.02, 1.3
writeInfoLine: fixed$ (jitter * 100, 2)
