# SPDX-License-Identifier: GPL-3.0-or-later
# Local jitter (%) with the pitch contour taken out: the roughness a listener hears, apart from the
# tone's own glide. Praat's local jitter compares each period with the one before; on a tone that
# glides, neighbouring periods differ because the pitch moves, and that counts as jitter too (a
# perfectly smooth voice on mǎ's dip scores about 1 %: on a smooth track local jitter is the
# contour's whole movement in log pitch shared out over its periods, 11 semitones over 53 periods
# there, 1.2 %). Here each period is compared with a smooth fit of the period track around it (a
# quadratic over seven periods, Savitzky-Golay), and the local jitter is taken of what is left: the
# same periods, rules and pairs as Praat's own measure (periods 0.1-20 ms, neighbours within a
# factor 1.3), each pair's difference less the fit's.
# Roughness from period to period stays (the fit follows a little of it: dip.praat checks the
# measure on a dip with known period noise); a glide, straight or curved, is gone.
form Residual jitter
    sentence File
endform
sound = Read from file: file$
points = To PointProcess (periodic, cc): 75, 600
n = Get number of points
for i to n
    t[i] = Get time from index: i
endfor
# Periods, and runs of them that Praat's jitter would pair up.
np = n - 1
for i to np
    per[i] = t[i + 1] - t[i]
    ok[i] = per[i] >= 0.0001 and per[i] <= 0.02
endfor
for i to np
    linked[i] = 0
    if i > 1
        if ok[i] and ok[i - 1]
            ratio = per[i] / per[i - 1]
            linked[i] = ratio <= 1.3 and ratio >= 1 / 1.3
        endif
    endif
endfor
# The fit at each period whose three neighbours either side are in its run.
for i to np
    fitted[i] = 0
    if i > 3 and i <= np - 3 and ok[i]
        whole = 1
        for k from i - 2 to i + 3
            if not linked[k]
                whole = 0
            endif
        endfor
        if whole
            fit[i] = (-2 * per[i - 3] + 3 * per[i - 2] + 6 * per[i - 1] + 7 * per[i] + 6 * per[i + 1] + 3 * per[i + 2] - 2 * per[i + 3]) / 21
            fitted[i] = 1
        endif
    endif
endfor
sumPeriod = 0
periods = 0
for i to np
    if ok[i]
        sumPeriod += per[i]
        periods += 1
    endif
endfor
sumDiff = 0
pairs = 0
for i from 2 to np
    if linked[i] and fitted[i] and fitted[i - 1]
        sumDiff += abs ((per[i] - fit[i]) - (per[i - 1] - fit[i - 1]))
        pairs += 1
    endif
endfor
if pairs = 0 or periods = 0
    writeInfoLine: "--"
else
    writeInfoLine: fixed$ (100 * (sumDiff / pairs) / (sumPeriod / periods), 2)
endif
