// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An activity whose only choice is the level: the level page, then a quiz page of that level; the quiz
// returns to the level page.
#include "page.h"

namespace sxxxs {

using QuizFactory = std::function<QuizPage*(kit::Activity&, int level, std::function<void()> back)>;

// `back` (if any) is the level page's way back, e.g. to the activity's first page. `game` names one
// game of an activity with several (its name in activity.json's "games"): its level is kept apart in
// the record, under the activity, and its rounds are recorded under it. Choosing a
// level plays it without writing it down; only a good round raises the level kept.
void runLevels(kit::Activity& a, const std::vector<LevelName>& levels, QuizFactory make,
               std::function<void()> back = {}, const QString& game = {});

}  // namespace sxxxs
