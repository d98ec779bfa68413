// SPDX-License-Identifier: GPL-3.0-or-later
#include "tone_table.h"

namespace kit::tonetable {

std::vector<Row> measure(const QString& pinyinText, const QString& hanzi) {
    const Pcm pcm = voice().synthesize({zh(hanzi, pinyinText)});
    const reading::Chinese chinese = reading::fromPinyin(pinyinText, hanzi);
    std::vector<Row> rows;
    if (pcm.unitStarts.empty() || pcm.unitStarts[0].size() != chinese.syllables.size()) return rows;
    const std::vector<pitch::Frame> frames =
        pitch::track(pcm.samples.data(), int(pcm.samples.size()), pcm.sampleRate, pcm.sampleRate / 200);
    const double reference = pitch::medianF0(frames);
    const std::vector<int>& starts = pcm.unitStarts[0];
    for (std::size_t k = 0; k < starts.size(); ++k) {
        Row row;
        const reading::Syllable& s = chinese.syllables[k];
        row.syllable = s.written;
        row.tone = s.tone;
        row.spokenTone = s.spokenTone;
        row.beforePause = s.beforePause;
        const int end = k + 1 < starts.size() ? starts[k + 1] : int(pcm.samples.size());
        row.shape = pitch::measure(frames, starts[k], end, reference);
        rows.push_back(row);
    }
    return rows;
}

pitch::Contour expected(int spokenTone, bool beforePause) {
    switch (spokenTone) {
        case 1:
            return pitch::Contour::Level;
        case 2:
            return pitch::Contour::Rising;
        case 3:
            return beforePause ? pitch::Contour::Dipping : pitch::Contour::LowFalling;
        case 4:
            return pitch::Contour::Falling;
        default:
            return pitch::Contour::Level;
    }
}

}  // namespace kit::tonetable
