# SPDX-License-Identifier: GPL-3.0-or-later
# Local jitter (%) and mean harmonics-to-noise ratio (dB) of one sound, with Praat's standard
# settings for a speaking voice; the same for espeak-ng's own and Kalindo's shaped speech.
form Voice quality
    sentence File
endform
sound = Read from file: file$
pitch_floor = 75
pitch_ceiling = 600
points = To PointProcess (periodic, cc): pitch_floor, pitch_ceiling
jitter = Get jitter (local): 0, 0, 0.0001, 0.02, 1.3
selectObject: sound
harmonicity = To Harmonicity (cc): 0.01, pitch_floor, 0.1, 1.0
hnr = Get mean: 0, 0
writeInfoLine: fixed$ (jitter * 100, 2), " ", fixed$ (hnr, 2)
