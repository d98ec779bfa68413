// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFont>
#include <QStringList>

#include "platform/window/core_internal.h"

namespace platform::core {

// The captions name the Song-style face by its Chinese and English names. Fontconfig knows neither, so
// without a substitution Qt would fall back to a sans face; the serif CJK faces are the closest match.
// Qt tries the substitutes in order and skips those that are not installed, so the font database is not
// consulted here (loading it would cost start-up time).
void installFontSubstitutions() {
    const QStringList faces = {QStringLiteral("Noto Serif CJK SC"), QStringLiteral("AR PL UMing CN"),
                               QStringLiteral("AR PL UMing TW")};
    QFont::insertSubstitutions(QString::fromUtf8("宋体"), faces);
    QFont::insertSubstitutions(QStringLiteral("SimSun"), faces);
}

}  // namespace platform::core
