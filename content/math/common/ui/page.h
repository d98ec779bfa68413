// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages every activity of 数学学习 is made of: a drawn canvas that takes touches, a menu of big
// buttons, and the quiz page that runs a round of questions (stars, level up, the pause between
// questions) while each activity only asks its questions and judges the answers.
#include <QLabel>
#include <QWidget>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include <kit/kit.h>

#include "cnum.h"
#include "quiz.h"

namespace sxxxs {

using Paint = std::function<void(QPainter&, const QRectF&)>;

using Canvas = kit::Canvas;

struct MenuItem {
    QString caption;
    QString picture;  // a Noto picture, or
    Paint paint;      // a drawing of our own
    std::function<void()> action;
    bool selected = false;
};

// A page with a title line and big buttons, `columns` to a row. The title is also spoken.
// `back` (if any) becomes the header's back arrow.
QWidget* menuPage(kit::Activity& a, const QString& title, const kit::Speech& spoken,
                  const std::vector<MenuItem>& items, int columns, std::function<void()> back = {});

// The level buttons of an activity (the child's level is marked) leading to `open(level)` (1-based).
struct LevelName {
    const char* name;
    const char* pinyin;
};
// The level lit is the highest reached in `record` (the activity's own progress when null).
QWidget* levelPage(kit::Activity& a, const std::vector<LevelName>& levels, std::function<void(int)> open,
                   std::function<void()> back = {}, const kit::Progress* record = nullptr);

// A round of `questions` questions. A subclass builds each question in ask() and reports the child's
// answers through answered(); the page does the rest: praise or a gentle wiggle, the dots of the round,
// the pause before the next question, and at the end the stars, the level up and the way back.
class QuizPage : public QWidget {
    Q_OBJECT
public:
    QuizPage(kit::Activity& a, int levelCount, std::function<void()> back, int questions = 10);
    void start();
    const kit::Round& round() const { return m_round; }
    // The pause after a right answer before the next question, in milliseconds.
    void setPause(int ms) { m_pauseMs = ms; }
    bool waiting() const { return m_waiting; }
    // The level this round is played at, and the game's own record where an activity has several
    // games (null: the activity's progress). The round's stars always count in the activity's too.
    void setGame(int level, std::shared_ptr<kit::Progress> record);
    // Repeatable draws (tests): the page's own questions and the pick among them (mastery.h).
    void seed(unsigned seed);
    // The item the current question asks, as the child's record keeps it ("7+5", "3:30").
    const QString& item() const { return m_item; }

signals:
    void roundOver(const RoundResult& result);
    void asked();

protected:
    virtual void ask() = 0;
    // Called after a right answer, before the pause (e.g. to say the chant line).
    virtual void confirm() {}
    // Returns `right`. A wrong answer wiggles `item`; the question stays.
    bool answered(bool right, QWidget* item = nullptr);
    // A number pad with its answer box at the page's right; entered values go to padEntered().
    kit::NumberPad* addPad(int maxDigits);
    virtual void padEntered(int) {}
    void paintEvent(QPaintEvent*) override;

    // The next question through the child's record: of `candidates` (fresh ones of the level, and
    // any asked before that still fit it), the one the activity's mastery picks, so that what the
    // child misses comes back more often. Its key becomes item(): the first answer is recorded.
    template <typename Q, typename Key>
    Q pickQuestion(const std::vector<Q>& candidates, Key key) {
        QStringList keys;
        std::vector<const Q*> unique;
        for (const Q& q : candidates) {
            const QString k = key(q);
            if (keys.contains(k)) continue;
            keys << k;
            unique.push_back(&q);
        }
        const int chosen = mastery().pick(keys);
        m_item = keys.value(chosen);
        m_itemRecorded = false;
        return *unique.at(static_cast<size_t>(chosen));
    }
    // Says `hint` after the kit's short kind word (a wrong answer's help for this very question).
    void hint(const Words& hint);
    // Shows or hides `w`. A widget that goes away with the focus gives it to the page first: else
    // Qt hands it on to the next button, whose ring then shows for a child who never used the keys.
    void setShown(QWidget* w, bool shown);
    // Sets the current item where a page picks it itself (one choice only, or a list of its own).
    void setItem(const QString& key);
    kit::Mastery& mastery();
    // The items this activity's record holds, asked at any time before (their keys).
    QStringList knownItems() const;

    kit::Activity& m_activity;
    std::mt19937 m_rng;
    kit::NumberPad* m_pad = nullptr;
    QLabel* m_answerBox = nullptr;
    bool m_missed = false;  // the current question had a wrong answer already

private:
    int m_levelCount;
    int m_playedLevel = 0;
    std::shared_ptr<kit::Progress> m_record;
    std::function<void()> m_back;
    kit::Round m_round;
    int m_pauseMs = 1600;
    bool m_waiting = false;
    QString m_item;
    bool m_itemRecorded = false;
    std::unique_ptr<kit::Mastery> m_ownMastery;
};

// Standard places on the stage (logical pixels) for a quiz with a number pad at the right.
inline constexpr QRect kPromptRect{24, 14, 600, 96};
inline constexpr QRect kArtRect{24, 118, 600, 400};
inline constexpr QRect kWideArtRect{24, 118, 852, 230};
inline constexpr QRect kChoiceRect{24, 350, 852, 190};

// Speech helpers: one utterance from Words, and a title utterance.
kit::Utterance say(const Words& w, int pauseAfterMs = 250);
kit::Utterance say(const char* hanzi, const char* pinyin, int pauseAfterMs = 250);

}  // namespace sxxxs
