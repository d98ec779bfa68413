// SPDX-License-Identifier: GPL-3.0-or-later
#include "game.h"

#include "deck.h"
#include "pages.h"

namespace ktrws {

void runDeck(const kit::ActivityInfo& info, const QString& deckFile) {
    kit::runActivity(info, [&deckFile](kit::Activity& activity) {
        QString error;
        auto deck = loadDeck(deckFile, &error);
        if (!deck) {
            activity.fail(error);
            return;
        }
        showMenu(activity, std::make_shared<const Deck>(std::move(*deck)));
    });
}

}  // namespace ktrws
