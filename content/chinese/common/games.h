// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short games over what a page has just taught, asked through the child's item mastery (mastery.h):
// what the child misses comes back, what it knows comes back rarely.
//   听字找字: a character is said with a word that has it ("天，天空的天"); the child finds it among
//             a few characters of the same lesson page.
//   认笔画:   a stroke's name is said; the child finds that stroke among a few drawn alone.
#include <random>
#include <vector>

#include <kit/mastery.h>

#include "strokes.h"
#include "tables.h"
#include "ui.h"

namespace yw {

// How many characters to choose from in 听字找字 (never more than the lesson has).
int characterChoices(int lessonSize);
// One 听字找字 question over `lesson`, the character picked by `mastery`; `item` is the character.
Question characterQuestion(const std::vector<HanziCard>& lesson, kit::Mastery& mastery, std::mt19937& rng);
// What the question says: "找一找：天，天空的天。"
kit::Speech characterPrompt(const HanziCard& card);

// The choices of 看图选字 (趣味语文): `count` indices into `cards`, `answer` once among them. A card
// whose character is in one of the answer's words is never a wrong choice: the picture of 玉米 shows
// 米 too, that of 篮球 shows 球, and the child who picks it has not erred. Nor is a card with the
// answer's picture, and no two choices share one — nor two pictures of one family.
std::vector<int> pictureChoices(const std::vector<const HanziCard*>& cards, int answer, int count,
                                std::mt19937& rng);
// The family of a picture: pictures a child could fairly read as one another's characters (a maple
// leaf for 秋 or 叶) share one; any other picture is its own.
QString pictureFamily(const QString& picture);

// The stroke kinds 认笔画 asks at `level`: the first six (点 横 竖 撇 捺 提, unlike one another) at
// level 1, every kind from level 2; choices: 3, and 4 at level 3 and above.
int strokeKindsForLevel(int level, int kinds);
int strokeChoices(int level);
// One 认笔画 question; `examples[k]` is the example character of `kinds[k]`; `item` is the kind's name.
Question strokeQuestion(const std::vector<StrokeKind>& kinds, const std::vector<Character>& examples,
                        int level, kit::Mastery& mastery, std::mt19937& rng);

}  // namespace yw
