// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spoken picture problems (趣味数学). The stories are a data file (data/sxxxs/problems.json) with two
// number slots {a} and {b}; the program chooses the numbers for the level and works the answer out
// from the story's operation. Each slot stands before a measure word, so it is read 两只, 一只 (yì).
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <random>
#include <vector>

#include "cnum.h"

namespace sxxxs {

struct StoryTemplate {
    int level = 1;
    QChar op;         // + - * /
    QString show;     // how the picture is laid out: join, take, compare, groups, share
    QString picture;  // Noto picture name
    QString text;     // with {a} and {b}
    QString pinyin;   // one syllable per Han character, {a} and {b} where the numbers go
};

// The stories of the file, or an empty list with `error` set when the file is unusable (a story
// whose pinyin does not match its characters counts as unusable: it would be read wrongly).
std::vector<StoryTemplate> parseStories(const QJsonDocument& doc, QString* error);

struct Story {
    int index = -1;  // into the template list
    int a = 0;
    int b = 0;
    bool operator==(const Story&) const = default;
};

int storyAnswer(const StoryTemplate& t, const Story& s);
// True when the numbers suit the level and the operation (within 10 at level 1, 11–20 at level 2,
// small groups at level 3, never a negative or fractional answer).
bool storyFits(const StoryTemplate& t, const Story& s);
Story generateStory(const std::vector<StoryTemplate>& stories, int level, std::mt19937& rng,
                    const Story* previous);

// The story with digits, as shown ("树上有5只小鸟，飞走了2只，还剩几只？").
QString storyText(const StoryTemplate& t, const Story& s);
// The story as read aloud, clause by clause (split at the punctuation), numbers in words.
std::vector<Words> storySpeech(const StoryTemplate& t, const Story& s);
// Pinyin per character of storyText (empty for digits and punctuation), for ruby above the text.
QStringList storyRuby(const StoryTemplate& t, const Story& s);
// After a wrong answer: which operation the story asks for and why, with its numbers
// ("拿走了一些，用减法：五减二等于几？").
Words storyHint(const StoryTemplate& t, const Story& s);
// The record's key: the story as written, its numbers left open ("树上有{a}只小鸟，…").
inline QString storyKey(const StoryTemplate& t) { return t.text; }

}  // namespace sxxxs
