// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One card activity: the window, the deck read from data/<file>, the first screen.
#include <QString>

#include <kit/activity.h>

namespace ktrws {

void runDeck(const kit::ActivityInfo& info, const QString& deckFile);

}  // namespace ktrws
