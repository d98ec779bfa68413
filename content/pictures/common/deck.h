// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A deck of picture cards, read from a data file (data/ktrws/<deck>.json), and the plain rules of the
// two games played with it. No widgets here: tests use these directly.
//
// A card: {"picture": "dog", "hanzi": "小狗", "pinyin": "xiǎo gǒu", "english": "dog"}
//   or, instead of a picture, "drawing": "pumpkin" (a picture we draw), or "shape": "circle" (drawn by us)
//   with "thing": {an everyday thing of that shape}, or "colour": "#E53935" with "things": [things of that
//   colour].
// A colour deck may add "mixes": [{"a": "红色", "b": "黄色", "result": "橙色"}].
// A deck may add "sort": {"groups": [group, group], "items": [item, …]} for "分一分", two groups that
// are facts: a group {"hanzi": "住在水里的", "pinyin": "…", "picture": "water-wave"}; an item
// {"card": "小狗", "group": 1} (a card of this deck) or {"picture", "hanzi", "pinyin", "group"} (a thing
// from elsewhere: the vegetables in the fruit deck). A card that could go either way is left out.
#include <QColor>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <optional>
#include <random>
#include <vector>

#include <kit/mastery.h>
#include <kit/voice.h>

namespace ktrws {

struct Thing {
    QString picture;
    QString hanzi;
    QString pinyin;
    QString english;
};

struct Card {
    QString picture;  // a Noto picture name, or empty for a shape or colour card
    QString shape;    // a shape we draw (art.h), or empty
    QString drawing;  // a picture we draw ourselves where the Noto set has none (art.h), or empty
    QColor colour;    // a colour card's colour (invalid otherwise)
    QString hanzi;
    QString pinyin;  // proofread, tone-marked, one syllable per character, separated by spaces
    QString english;
    std::vector<Thing> things;  // everyday things of this shape or colour
};

struct Mix {
    int a, b, result;  // card indices
};

struct SortGroup {
    QString hanzi;  // said after "…是" and drawn on its basket: "住在水里的", "水果"
    QString pinyin;
    QString picture;
};

struct SortItem {
    QString picture;
    QString hanzi;
    QString pinyin;
    int group = 0;  // 0 or 1
    int card = -1;  // the deck's card it is, or -1 for a thing from elsewhere
};

struct Sorting {
    SortGroup groups[2];
    std::vector<SortItem> items;
};

struct Deck {
    std::vector<Card> cards;
    std::vector<Mix> mixes;
    std::optional<Sorting> sorting;
};

// Reads and checks a deck file. On failure `error` is the message the activity shows
// ("内容文件缺失：…" or "内容文件损坏：…").
std::optional<Deck> loadDeck(const QString& file, QString* error);
// The check itself, on a parsed document; `why` says which card is wrong (for the log and tests).
std::optional<Deck> parseDeck(const QJsonDocument& doc, QString* why);

// How many pictures to choose from: 2 at level 1, one more per level, at most 6 (and the deck's size).
int choicesForLevel(int level, int deckSize);
inline constexpr int kTopLevel = 5;

// The level after a round: a good round (two or three stars) adds to `streak`, and the second good
// round in a row raises the level by one (never past kTopLevel) and starts the streak again; any other
// round clears the streak. Levels never go down.
struct LevelStep {
    int level;
    int streak;
};
inline constexpr int kGoodRoundsToRise = 2;
LevelStep levelAfterRound(LevelStep now, bool goodRound);

// The ways to play with a deck's cards.
enum class FindKind {
    Picture,  // 找一找: the word is said and shown in Chinese; find its picture
    English,  // 听英语: the English word is said and shown; find its picture
    Name,     // 认一认: a picture is shown; find its written name among others
    Sort,     // 分一分: a card at a time, into one of two baskets (Sorting)
};
// The game's key in the learning record for its items: what a child knows in one game is not known
// in another.
QString gameKey(FindKind kind);
// The game's name as the activities' declarations list it ("games"): its level and rounds are kept
// under it.
QString gameName(FindKind kind);

// "分一分": how many cards a round sorts (6 at level 1, one more a level, at most 10 and the items
// there are), and which: every item of the round different, both groups in it (at least two of each
// where there are), the items the child missed coming back first (mastery), in a shuffled order.
int sortCardsForLevel(int level, int items);
std::vector<int> sortRound(const Sorting& sorting, int count, kit::Mastery& mastery);
// "小狗是住在水里的，还是住在陆地上的？"; after the right basket "小狗是住在陆地上的。"; after the wrong
// one "小狗不是住在水里的。"
kit::Speech sortPrompt(const Sorting& sorting, const SortItem& item);
kit::Speech sortAnswer(const Sorting& sorting, const SortItem& item);
kit::Speech sortHint(const Sorting& sorting, const SortItem& item, int wrongGroup);

struct Question {
    int answer;                // card index
    std::vector<int> choices;  // card indices in the order shown; contains `answer` once
};

// Questions for "找一找": every card is asked once before any is asked again (in a shuffled order),
// never the same card twice in a row, and the other choices are distinct cards drawn at random.
class QuestionMaker {
public:
    QuestionMaker(int deckSize, unsigned seed = std::random_device{}());
    Question next(int choices);
    // A question whose answer is the card `answer` (picked elsewhere, e.g. by the child's mastery).
    Question around(int answer, int choices);

private:
    int m_size;
    std::mt19937 m_rng;
    std::vector<int> m_order;
    int m_last = -1;
};

// The next question of a round: its card drawn by the child's mastery (the missed ones come back more
// often), the other choices by `maker`.
Question nextQuestion(const Deck& deck, QuestionMaker& maker, kit::Mastery& mastery, int choices);

// The paint two colours make, as a card index; -1 when the deck has no such mix.
int mixResult(const Deck& deck, int a, int b);

// What the voice says for a card (Chinese, then English), for the "找一找" question, and for one of
// its things ("硬币像圆形。", "红色的苹果").
kit::Speech cardSpeech(const Card& card);
kit::Utterance questionSpeech(const Card& card);
QString questionText(const Card& card);
QStringList questionPinyin(const Card& card);
kit::Utterance thingSpeech(const Card& card, const Thing& thing);
// What a question of `kind` says (and "listen again" repeats), and what is said once it is found.
kit::Speech promptSpeech(FindKind kind, const Card& card);
kit::Speech answerSpeech(FindKind kind, const Card& card);

}  // namespace ktrws
