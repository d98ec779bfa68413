// SPDX-License-Identifier: GPL-3.0-or-later
#include "sing.h"

#include <QChar>
#include <QString>

namespace yyxxs {

kit::Pcm singAlphabet(const kit::Tune& tune) {
    return singTune(tune, kAlphabetTranspose, [](int lyric) {
        return kit::voice().synthesize({kit::enLetters(QString(QChar('A' + lyric)))});
    });
}

}  // namespace yyxxs
