// SPDX-License-Identifier: GPL-3.0-or-later
// 英语乐园: two word games over ten topics. "听音选图": a word is heard, the child picks its picture.
// "看图拼词": a picture is shown, the child puts its letters in order. Ten questions a round; the level
// (remembered) adds pictures to choose from and longer words to spell.
#include <kit/kit.h>
#include <QPainter>
#include <QTimer>

#include "activity_info.h"
#include "english.h"
#include "kit/record.h"
#include "rules.h"
#include "word_card.h"

namespace {

using Topics = std::shared_ptr<const std::vector<yyxxs::Topic>>;
constexpr int kMargin = 24;         // between the letter tiles and the window's edges
enum class Game { Listen, Spell };  // in the order of activity.json's "games"
static_assert(activity::kGames.size() == 2);

void showHome(kit::Activity& a, const Topics& topics);
void startGame(kit::Activity& a, const Topics& topics, Game game, int topic);

std::vector<yyxxs::Word> wordsOf(const Topics& topics, int topic) {
    std::vector<yyxxs::Word> out;
    for (int t = 0; t < int(topics->size()); ++t)
        if (topic < 0 || t == topic)
            out.insert(out.end(), (*topics)[t].words.begin(), (*topics)[t].words.end());
    return out;
}

// Choose the game and the topic.
class HomePage : public QWidget {
public:
    HomePage(kit::Activity& a, Topics topics) : m_activity(a), m_topics(std::move(topics)) {
        m_games = {new kit::PictureButton("ear", "听音选图", this),
                   new kit::PictureButton("input-latin-lowercase", "看图拼词", this)};
        for (int g = 0; g < 2; ++g) {
            m_games[g]->setColor(kit::style::bright(g + 4));
            connect(m_games[g], &kit::PictureButton::clicked, this, [this, g] { setGame(Game(g)); });
        }
        for (int t = 0; t <= int(m_topics->size()); ++t) {
            const bool all = t == int(m_topics->size());
            auto* b =
                new kit::PictureButton(all ? "globe-showing-asia-australia" : (*m_topics)[t].picture,
                                       all ? "全部" : (*m_topics)[t].zh + " " + (*m_topics)[t].en, this);
            b->setColor(kit::style::bright(t));
            connect(b, &kit::PictureButton::clicked, this,
                    [this, t, all] { startGame(m_activity, m_topics, m_game, all ? -1 : t); });
            m_topicButtons.push_back(b);
        }
        setGame(Game::Listen);
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        for (int g = 0; g < 2; ++g) m_games[g]->setGeometry(width() / 2 - 250 + g * 260, 8, 240, 96);
        const int columns = 4, gap = 10, w = (width() - 96 - (columns - 1) * gap) / columns, h = 130;
        for (int i = 0; i < int(m_topicButtons.size()); ++i)
            m_topicButtons[i]->setGeometry(48 + (i % columns) * (w + gap), 118 + (i / columns) * (h + gap), w,
                                           h);
    }

private:
    void setGame(Game g) {
        m_game = g;
        for (int k = 0; k < 2; ++k) m_games[k]->setSelected(int(g) == k);
    }
    kit::Activity& m_activity;
    Topics m_topics;
    Game m_game = Game::Listen;
    std::vector<kit::PictureButton*> m_games, m_topicButtons;
};

// Common to both games: the round, the level and what happens when a question is answered.
class GamePage : public QWidget {
public:
    GamePage(kit::Activity& a, Topics topics, Game game, int topic)
        : m_activity(a),
          m_topics(std::move(topics)),
          m_game(game),
          m_topic(topic),
          m_round(10),
          m_record(QString::fromUtf8(kInfo.id), QString::fromUtf8(activity::kGames[int(game)])),
          m_mastery(QString::fromUtf8(kInfo.id), m_record.game()) {
        // Each game's level, rounds and items are kept under it, inside the activity.
        m_activity.setGame(m_record.game());
        yyxxs::dealOnceEach(m_deck);
        m_words = wordsOf(m_topics, topic);
        m_again = new kit::PictureButton("speaker-high-volume", "再听一遍", this);
        connect(m_again, &kit::PictureButton::clicked, this, [this] { say(); });
    }

protected:
    void finishQuestion(bool right, QWidget* where) {
        m_round.answer(right);
        // Only the first answer to a word tells what the child knows.
        if (!m_recorded) {
            m_recorded = true;
            m_mastery.record(m_words[m_answer].en, right);
        }
        if (!right) {
            m_activity.encourage(where);
            kit::voice().say(hint(), this);
            return;
        }
        const yyxxs::Word& w = m_words[m_answer];
        // Praised like every other quiz's right answer, and the word said whole after the praise:
        // the next question (2.2 s on) waits for it instead of cutting a long one.
        m_activity.celebrate(where);
        kit::voice().say({kit::en(w.en), kit::zh(w.zh)}, this, kit::Voice::Turn::Whole);
        m_solved = true;
        update();
        QTimer::singleShot(2200, this, [this] { next(); });
    }
    void next() {
        m_solved = false;
        // Every answered question lit, the last one too, while the round's stars are shown.
        m_activity.showRound(m_round.asked(), m_round.questions());
        if (m_round.done()) {
            // Each game keeps its own level; the activity's record has all the stars and the highest level.
            const int stars = m_round.stars();
            m_record.addStars(stars);
            if (m_round.levelUp()) m_record.setLevel(std::min(3, level() + 1));
            m_record.save();
            m_activity.addStars(stars);
            if (level() > m_activity.progress().level()) m_activity.setLevel(level());
            m_activity.roundFinished(
                stars, &m_activity,
                [a = &m_activity, t = m_topics, g = m_game, topic = m_topic] { startGame(*a, t, g, topic); });
            return;
        }
        ask();
    }
    virtual void ask() = 0;
    virtual void say() = 0;
    virtual kit::Speech hint() const = 0;
    // The next word: every word of the topic once before any again, the missed ones sooner.
    int nextWord() {
        QStringList keys;
        for (const yyxxs::Word& w : m_words) keys << w.en;
        m_recorded = false;
        return yyxxs::nextOf(m_deck, keys);
    }
    int level() const { return std::clamp(m_record.level(), 1, 3); }

    kit::Activity& m_activity;
    Topics m_topics;
    Game m_game;
    int m_topic;
    kit::Round m_round;
    kit::Progress m_record;  // this game's own level and stars
    kit::NoRepeat m_pick;
    kit::Mastery m_mastery;  // this game's items in the child's record
    kit::Deck m_deck{m_mastery};
    bool m_recorded = false;
    std::vector<yyxxs::Word> m_words;
    int m_answer = 0;
    bool m_solved = false;
    kit::PictureButton* m_again;
};

class ListenPage : public GamePage {
public:
    using GamePage::GamePage;
    void begin() {
        m_grid = new kit::ChoiceGrid(this);
        connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int i) {
            if (m_solved) return;
            finishQuestion(m_choices[i] == m_answer, m_grid->button(i));
            if (m_choices[i] == m_answer) m_grid->button(i)->setCaption(m_words[m_answer].en);
        });
        m_grid->show();
        resizeEvent(nullptr);
        ask();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (m_grid) m_grid->setGeometry(40, 8, width() - 80, height() - 130);
        m_again->setGeometry(width() / 2 - 80, height() - 116, 160, 100);
    }
    void ask() override {
        m_answer = nextWord();
        m_choices = yyxxs::pickChoices(m_words, m_answer, yyxxs::choicesAtLevel(level()), m_pick.rng());
        std::vector<kit::ChoiceGrid::Choice> choices(m_choices.size());
        m_grid->setChoices(choices);
        for (int i = 0; i < int(m_choices.size()); ++i) {
            yyxxs::showWordPicture(m_grid->button(i), m_words[m_choices[i]]);
            m_grid->button(i)->setColor(QColor(0xFF, 0xFF, 0xFF));
        }
        say();
    }
    void say() override {
        kit::Utterance word = kit::en(m_words[m_answer].en);
        word.rate = 0.85;
        kit::voice().say({kit::zh("找一找：", "zhǎo yi zhǎo"), word});
    }
    kit::Speech hint() const override { return yyxxs::wordHint(m_words[m_answer]); }

private:
    kit::ChoiceGrid* m_grid = nullptr;
    std::vector<int> m_choices;
};

class SpellPage : public GamePage {
public:
    using GamePage::GamePage;
    void begin() {
        m_words = yyxxs::spellingPool(m_words, level());
        m_picture = new kit::PictureButton(QString(), QString(), this);
        connect(m_picture, &kit::PictureButton::clicked, this, [this] { say(); });
        m_picture->show();
        resizeEvent(nullptr);
        ask();
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        if (m_picture) m_picture->setGeometry(width() / 2 - 90, 8, 180, 180);
        layoutTiles();
        m_again->setGeometry(width() - 200, 40, 160, 100);
    }
    void paintEvent(QPaintEvent*) override {
        if (!m_spelling) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QString& word = m_spelling->word();
        const int n = word.size(), gap = 10, w = yyxxs::tileWidth(n, width() - 2 * kMargin, 64, gap);
        const int left = (width() - n * w - (n - 1) * gap) / 2;
        for (int i = 0; i < n; ++i) {
            const QRectF slot(left + i * (w + gap), 210, w, 80);
            kit::style::drawPanel(
                p, slot, i < m_spelling->placed() ? kit::style::kGood : QColor(0xFF, 0xFF, 0xFF), 14);
            if (i < m_spelling->placed()) {
                p.setPen(QColor(0xFF, 0xFF, 0xFF));
                p.setFont(kit::style::latinFont(48, true));
                p.drawText(slot, Qt::AlignCenter, QString(word[i]));
            }
        }
        if (m_solved) {
            p.setPen(kit::style::kInk);
            p.setFont(kit::style::font(26));
            p.drawText(QRect(0, 296, width(), 40), Qt::AlignCenter, m_words[m_answer].zh);
        }
    }
    void ask() override {
        m_answer = nextWord();
        m_spelling = std::make_unique<yyxxs::Spelling>(m_words[m_answer].en, m_pick.rng());
        yyxxs::showWordPicture(m_picture, m_words[m_answer]);
        for (auto* t : m_tiles) t->deleteLater();
        m_tiles.clear();
        for (int i = 0; i < m_spelling->tiles().size(); ++i) {
            auto* t = new kit::PictureButton(QString(), QString(m_spelling->tiles()[i]), this);
            t->setColor(kit::style::bright(i));
            connect(t, &kit::PictureButton::clicked, this, [this, i, t] {
                if (m_solved || m_spelling->used(i)) return;
                if (m_spelling->touch(i)) {
                    kit::playCue(kit::Cue::Snap);
                    t->hide();
                    update();
                    if (m_spelling->done()) finishQuestion(true, m_picture);
                } else {
                    finishQuestion(false, t);
                }
            });
            t->show();
            m_tiles.push_back(t);
        }
        layoutTiles();
        update();
        say();
    }
    void say() override {
        kit::voice().say({kit::zh("拼一拼：", "pīn yi pīn"), kit::en(m_words[m_answer].en)});
    }
    kit::Speech hint() const override {
        return yyxxs::spellHint(m_words[m_answer].en, m_spelling ? m_spelling->placed() : 0);
    }

private:
    void layoutTiles() {
        const int n = int(m_tiles.size()), gap = 12, w = yyxxs::tileWidth(n, width() - 2 * kMargin, 80, gap);
        const int left = (width() - n * w - (n - 1) * gap) / 2;
        for (int i = 0; i < n; ++i) m_tiles[i]->setGeometry(left + i * (w + gap), 360, w, 90);
    }
    kit::PictureButton* m_picture = nullptr;
    std::unique_ptr<yyxxs::Spelling> m_spelling;
    std::vector<kit::PictureButton*> m_tiles;
};

void showHome(kit::Activity& a, const Topics& topics) {
    a.setPage(new HomePage(a, topics));
    a.setBackAction(nullptr);
}

void startGame(kit::Activity& a, const Topics& topics, Game game, int topic) {
    if (game == Game::Listen) {
        auto* page = new ListenPage(a, topics, game, topic);
        a.setPage(page);
        page->begin();
    } else {
        auto* page = new SpellPage(a, topics, game, topic);
        a.setPage(page);
        page->begin();
    }
    a.setBackAction([&a, topics] { showHome(a, topics); });
}

}  // namespace

KALINDO_ENTRY(yyxxs_yyly) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto topics = yyxxs::loadTopics(&error);
        if (!topics) return a.fail(error);
        showHome(a, std::make_shared<const std::vector<yyxxs::Topic>>(std::move(*topics)));
        a.instruct({kit::zh("选一个游戏，再选一组单词，我们开始吧！",
                            "xuǎn yí gè yóu xì zài xuǎn yì zǔ dān cí wǒ men kāi shǐ ba")});
    });
}
