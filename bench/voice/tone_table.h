// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measures the tone contour of each syllable of a Chinese utterance as the voice says it: the pitch
// tracker over the synthesised audio, cut at the voice's own syllable marks. Shared by the tone test
// and the voice bench.
#include <QString>
#include <vector>

#include "kit/voice.h"
#include "voice/pitch.h"
#include "voice/reading.h"

namespace kit::tonetable {

struct Row {
    QString syllable;  // as written
    int tone = 0;      // as written
    int spokenTone = 0;
    bool beforePause = false;
    pitch::Shape shape;
};

// `pinyinText` as zhPinyin() would say it (hanzi optional, for 一 and 不).
std::vector<Row> measure(const QString& pinyinText, const QString& hanzi = {});

// The contour a syllable's spoken tone should show.
pitch::Contour expected(int spokenTone, bool beforePause);

}  // namespace kit::tonetable
