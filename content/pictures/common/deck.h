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

struct Deck {
    std::vector<Card> cards;
    std::vector<Mix> mixes;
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

// The three ways to play with a deck's cards.
enum class FindKind {
    Picture,  // 找一找: the word is said and shown in Chinese; find its picture
    English,  // 听英语: the English word is said and shown; find its picture
    Name,     // 认一认: a picture is shown; find its written name among others
};
// The game's key in the learning record: what a child knows in one game is not known in another.
QString gameKey(FindKind kind);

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
