// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The activity window's feedback pieces: the star burst over the whole window, the end-of-round board
// over the stage, the failure page, and the praise the voice picks from.
#include <QString>
#include <QWidget>
#include <functional>

#include "kit/voice.h"

class QVariantAnimation;

namespace kit::feedback {

// A burst of stars flying out from `centre` and fading; deletes itself when done. Mouse input passes
// through it.
void starBurst(QWidget* window, const QPointF& centre);

// One of a few short praises, never the same twice in a row.
Utterance praise();
// `hanzi` is one of those praises (for tests that listen for it among everything said).
bool isPraise(const QString& hanzi);
// One of a few short, kind hints after a wrong choice ("再想一想。"), never the same twice in a row.
Utterance hint();

// The round's stars drawn big over the stage; `touched` runs once when the child touches it (or after
// a few seconds). The board deletes itself.
QWidget* showRoundBoard(QWidget* stage, int stars, std::function<void()> touched);

// A page with the message, a friendly picture and one big "back" button that runs `back`.
QWidget* failPage(const QString& message, std::function<void()> back);

}  // namespace kit::feedback
