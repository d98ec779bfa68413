// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels.h"

namespace sxxxs {

void runLevels(kit::Activity& a, const std::vector<LevelName>& levels, QuizFactory make,
               std::function<void()> back, const QString& game) {
    // The level page and the quiz call each other; a shared function object keeps that loop alive.
    auto showLevels = std::make_shared<std::function<void()>>();
    *showLevels = [&a, levels, make, back, game, weak = std::weak_ptr<std::function<void()>>(showLevels)] {
        // Read afresh each time: the round just played may have raised it.
        auto record =
            game.isEmpty() ? nullptr : std::make_shared<kit::Progress>(QString::fromUtf8(a.info().id), game);
        a.setPage(levelPage(
            a, levels,
            [&a, make, weak, record](int level) {
                auto again = weak.lock();
                if (!again) return;
                QuizPage* quiz = make(a, level, [again] { (*again)(); });
                quiz->setGame(level, record);
                a.setPage(quiz);
                quiz->start();
            },
            back, record.get()));
    };
    (*showLevels)();
    // The activity owns the loop until it closes.
    QObject::connect(&a, &QObject::destroyed, [showLevels] {});
}

}  // namespace sxxxs
