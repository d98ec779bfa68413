// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels.h"

namespace sxxxs {

void runLevels(kit::Activity& a, const std::vector<LevelName>& levels, QuizFactory make,
               std::function<void()> back) {
    // The level page and the quiz call each other; a shared function object keeps that loop alive.
    auto showLevels = std::make_shared<std::function<void()>>();
    *showLevels = [&a, levels, make, back, weak = std::weak_ptr<std::function<void()>>(showLevels)] {
        a.setPage(levelPage(
            a, levels,
            [&a, make, weak](int level) {
                auto again = weak.lock();
                if (!again) return;
                a.setLevel(level);
                QuizPage* quiz = make(a, level, [again] { (*again)(); });
                a.setPage(quiz);
                quiz->start();
            },
            back));
    };
    (*showLevels)();
    // The activity owns the loop until it closes.
    QObject::connect(&a, &QObject::destroyed, [showLevels] {});
}

}  // namespace sxxxs
