// SPDX-License-Identifier: GPL-3.0-or-later
// 英文字母: the 26 letters, capital and small, on the four-line grid; each with its name (said as a
// letter), its usual sound and a word with a picture; tracing each letter stroke by stroke; and the
// alphabet song with the letters lit in time.
#include <kit/kit.h>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "activity_info.h"
#include "english.h"
#include "letter_art.h"
#include "letter_trace.h"
#include "pick_game.h"
#include "rules.h"
#include "sing.h"

namespace {

using Letters = std::shared_ptr<const std::vector<yyxxs::Letter>>;

void showHome(kit::Activity& a, const Letters& letters);
void showLetter(kit::Activity& a, const Letters& letters, int index);

void sayLetter(const yyxxs::Letter& l, QObject* owner = nullptr,
               kit::Voice::Turn turn = kit::Voice::Turn::Next) {
    kit::voice().say({kit::enLetters(l.upper), kit::en(yyxxs::phonemeText(l.sound)), kit::en(l.word)}, owner,
                     turn);
}

class HomePage : public QWidget {
public:
    HomePage(kit::Activity& a, Letters letters) : m_activity(a), m_letters(std::move(letters)) {
        for (int i = 0; i < int(m_letters->size()); ++i) {
            const yyxxs::Letter& l = (*m_letters)[i];
            auto* b = new kit::PictureButton(QString(), l.upper + " " + l.lower, this);
            b->setColor(kit::style::bright(i));
            connect(b, &kit::PictureButton::clicked, this,
                    [this, i] { showLetter(m_activity, m_letters, i); });
            m_buttons.push_back(b);
        }
        m_song = new kit::PictureButton("musical-notes", "字母歌", this);
        connect(m_song, &kit::PictureButton::clicked, this, [this] { openSong(); });
        m_game = new kit::PictureButton("ear", "找字母", this);
        connect(m_game, &kit::PictureButton::clicked, this, [this] { openGame(); });
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        const int columns = 7, gap = 8, w = (width() - 96 - (columns - 1) * gap) / columns, h = 100;
        for (int i = 0; i < int(m_buttons.size()); ++i)
            m_buttons[i]->setGeometry(48 + (i % columns) * (w + gap), 12 + (i / columns) * (h + gap), w, h);
        m_song->setGeometry(48 + 5 * (w + gap), 12 + 3 * (h + gap), w, h);
        m_game->setGeometry(48 + 6 * (w + gap), 12 + 3 * (h + gap), w, h);
    }

private:
    void openSong();
    void openGame();
    kit::Activity& m_activity;
    Letters m_letters;
    std::vector<kit::PictureButton*> m_buttons;
    kit::PictureButton* m_song;
    kit::PictureButton* m_game;
};

// 找字母: a letter is heard, the child finds it among three to six cards (more with the level).
class GamePage : public yyxxs::PickGame {
public:
    GamePage(kit::Activity& a, Letters letters)
        : PickGame(a, [&a, letters] { showHome(a, letters); }), m_letters(std::move(letters)) {
        for (const yyxxs::Letter& l : *m_letters) m_keys << l.upper;
        begin();
    }

protected:
    void ask() override {
        // The letters the child misses come back sooner (the record's mastery).
        m_answer = nextItem(m_keys);
        m_choices = yyxxs::letterChoices(m_answer, cards(), rng());
        std::vector<kit::ChoiceGrid::Choice> choices;
        for (int c : m_choices) {
            const QString text = (*m_letters)[c].upper + " " + (*m_letters)[c].lower;
            choices.push_back(
                {QString(), QString(),
                 [text](QPainter& p, const QRectF& r) {
                     p.setPen(kit::style::kInk);
                     p.setFont(kit::style::latinFont(int(std::min(r.width() / 2.4, r.height() * 0.6)), true));
                     p.drawText(r, Qt::AlignCenter, text);
                 },
                 text});
        }
        grid()->setChoices(choices);
        setQuestion(int(std::find(m_choices.begin(), m_choices.end(), m_answer) - m_choices.begin()),
                    m_keys[m_answer]);
    }
    void say() override {
        kit::voice().say({kit::zh("找一找：", "zhǎo yi zhǎo"), kit::enLetters((*m_letters)[m_answer].upper)});
    }
    kit::Speech hint() const override { return yyxxs::letterHint((*m_letters)[m_answer]); }
    // The found letter's name, sound and word, heard whole after the praise: the next question
    // waits for it instead of cutting it.
    void solved(int) override { sayLetter((*m_letters)[m_answer], this, kit::Voice::Turn::Whole); }

private:
    Letters m_letters;
    QStringList m_keys;
    std::vector<int> m_choices;
    int m_answer = 0;
};

// One letter: the grid with "A a", its picture and word, and buttons to hear and trace it.
class LetterPage : public QWidget {
public:
    LetterPage(kit::Activity& a, Letters letters, int index);

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const yyxxs::Letter& l = (*m_letters)[m_index];
        kit::style::drawPanel(p, QRectF(24, 16, 520, 300), QColor(0xFF, 0xFF, 0xFF), 24);
        const QRectF grid(44, 46, 480, 240);
        kit::style::drawFourLineGrid(p, grid);
        const yyxxs::LetterPair pair = yyxxs::layoutPair(l, grid);
        yyxxs::drawLetter(p, grid, pair.upperLeft, l.upperForm, kit::style::kInk);
        yyxxs::drawLetter(p, grid, pair.lowerLeft, l.lowerForm, kit::style::kAccent);
        kit::style::drawPanel(p, QRectF(570, 16, 300, 300), kit::style::kSoft, 24);
        p.drawPixmap(QPointF(620, 30), kit::picture(l.picture, 200));
        p.setPen(kit::style::kInk);
        p.setFont(kit::style::latinFont(40, true));
        p.drawText(QRectF(570, 230, 300, 50), Qt::AlignCenter, l.word);
        p.setFont(kit::style::font(22));
        p.drawText(QRectF(570, 276, 300, 32), Qt::AlignCenter, l.zh);
    }
    void resizeEvent(QResizeEvent*) override {
        const int n = int(m_controls.size()), w = 130, left = (width() - n * w) / 2;
        for (int i = 0; i < n; ++i) m_controls[i]->setGeometry(left + i * w, 340, w, 100);
    }

private:
    kit::Activity& m_activity;
    Letters m_letters;
    int m_index;
    std::vector<kit::PictureButton*> m_controls;
};

// The alphabet song: sung, the tune under the voice, and each letter lights as its note is heard.
class SongPage : public QWidget {
public:
    explicit SongPage(Letters letters) : m_letters(std::move(letters)), m_tune(yyxxs::alphabetTune()) {
        m_play = new kit::PictureButton("play-button", "再唱一遍", this);
        connect(m_play, &kit::PictureButton::clicked, this, [this] { play(); });
        connect(&kit::tunePlayer(), &kit::TunePlayer::noteStarted, this, [this](int note) {
            if (note >= 0 && note < int(m_tune.melody.size())) m_lit = m_tune.melody[note].lyric;
            if (m_lit < 0 && note > 26) m_lit = 26;  // the closing phrase: every letter glows
            update();
        });
        connect(&kit::tunePlayer(), &kit::TunePlayer::finished, this, [this] {
            m_lit = -1;
            update();
        });
        QTimer::singleShot(200, this, [this] { play(); });
    }
    ~SongPage() override { kit::tunePlayer().stop(); }

protected:
    void resizeEvent(QResizeEvent*) override {
        m_play->setGeometry(width() / 2 - 80, height() - 112, 160, 100);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int columns = 7, cell = 100, gap = 10;
        const int left = (width() - columns * cell - (columns - 1) * gap) / 2;
        for (int i = 0; i < 26; ++i) {
            const QRectF r(left + (i % columns) * (cell + gap), 20 + (i / columns) * (cell + gap), cell,
                           cell);
            const bool lit = m_lit == i || m_lit == 26;
            kit::style::drawPanel(p, r, lit ? kit::style::kAccent : kit::style::kSoft, 18);
            p.setPen(lit ? QColor(0xFF, 0xFF, 0xFF) : kit::style::kInk);
            p.setFont(kit::style::latinFont(lit ? 50 : 42, true));
            p.drawText(r, Qt::AlignCenter, (*m_letters)[i].upper);
        }
    }

private:
    void play() {
        m_lit = -1;
        // The voice sings each letter on its note, the piano and bass under it.
        kit::tunePlayer().play(m_tune, [tune = m_tune] { return yyxxs::singAlphabet(tune); });
    }
    Letters m_letters;
    kit::Tune m_tune;
    kit::PictureButton* m_play;
    int m_lit = -1;
};

LetterPage::LetterPage(kit::Activity& a, Letters letters, int index)
    : m_activity(a), m_letters(std::move(letters)), m_index(index) {
    const yyxxs::Letter& l = (*m_letters)[index];
    auto control = [this](const QString& picture, const QString& caption, std::function<void()> action) {
        auto* b = new kit::PictureButton(picture, caption, this);
        connect(b, &kit::PictureButton::clicked, this, std::move(action));
        m_controls.push_back(b);
    };
    const int count = int(m_letters->size());
    control("left-arrow", "上一个",
            [this, count] { showLetter(m_activity, m_letters, (m_index + count - 1) % count); });
    control("speaking-head", "字母", [l] { kit::voice().say(kit::enLetters(l.upper)); });
    control("speaker-high-volume", "发音", [l] { kit::voice().say(kit::en(yyxxs::phonemeText(l.sound))); });
    control(l.picture, "单词", [l] { kit::voice().say({kit::en(l.word), kit::zh(l.zh)}); });
    control("pencil", "描一描", [this] {
        m_activity.setPage(new yyxxs::LetterTracePage(m_activity, m_letters, m_index));
        m_activity.setBackAction(
            [a = &m_activity, letters = m_letters, i = m_index] { showLetter(*a, letters, i); });
    });
    control("right-arrow", "下一个",
            [this, count] { showLetter(m_activity, m_letters, (m_index + 1) % count); });
}

void HomePage::openSong() {
    m_activity.setPage(new SongPage(m_letters));
    m_activity.setBackAction([a = &m_activity, letters = m_letters] { showHome(*a, letters); });
}

void HomePage::openGame() {
    m_activity.setPage(new GamePage(m_activity, m_letters));
    m_activity.setBackAction([a = &m_activity, letters = m_letters] { showHome(*a, letters); });
}

void showHome(kit::Activity& a, const Letters& letters) {
    // Asked first: the home page must not make the tune player (and load the sound font) for nothing.
    if (kit::tunePlaying()) kit::tunePlayer().stop();
    a.setPage(new HomePage(a, letters));
    a.setBackAction(nullptr);
}

void showLetter(kit::Activity& a, const Letters& letters, int index) {
    a.setPage(new LetterPage(a, letters, index));
    a.setBackAction([&a, letters] { showHome(a, letters); });
    sayLetter((*letters)[index]);
}

}  // namespace

KALINDO_ENTRY(yyxxs_ywzm) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto letters = yyxxs::loadLetters(&error);
        if (!letters) return a.fail(error);
        showHome(a, std::make_shared<const std::vector<yyxxs::Letter>>(std::move(*letters)));
        a.instruct(
            {kit::zh(
                 "我们来认识英文字母。点一个字母，听一听它的名字和发音。",
                 "wǒ men lái rèn shi yīng wén zì mǔ diǎn yí gè zì mǔ tīng yi tīng tā de míng zi hé fā yīn"),
             kit::zh("也可以点“字母歌”，一起来唱。", "yě kě yǐ diǎn zì mǔ gē yì qǐ lái chàng")});
    });
}
