# SPDX-License-Identifier: GPL-3.0-or-later
# espeak-ng's own speech forced onto the shaped voice's pitch contour by Praat's own overlap-add
# (Manipulation), written to Out: what a standard re-pitching gives on the same tones, to hold
# the shaped voice's jitter and harmonics-to-noise against.
form Forced
    sentence Plain
    sentence Shaped
    sentence Out
endform
shaped = Read from file: shaped$
pitch = To Pitch: 0.01, 75, 600
tier = Down to PitchTier
plain = Read from file: plain$
manipulation = To Manipulation: 0.01, 75, 600
plusObject: tier
Replace pitch tier
selectObject: manipulation
result = Get resynthesis (overlap-add)
Save as WAV file: out$
