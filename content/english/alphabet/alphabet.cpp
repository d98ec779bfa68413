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
#include "pick_game.h"
#include "rules.h"
#include "sing.h"

namespace {

using Letters = std::shared_ptr<const std::vector<yyxxs::Letter>>;

void showHome(kit::Activity& a, const Letters& letters);
void showLetter(kit::Activity& a, const Letters& letters, int index);

// Both forms of a letter side by side on one grid, "A a".
struct Pair {
    qreal upperLeft, lowerLeft, width;
};
Pair layoutPair(const yyxxs::Letter& l, const QRectF& grid) {
    const qreal unit = grid.height() / 3, gap = 0.6 * unit;
    const qreal width = (l.upperForm.width + l.lowerForm.width) * unit + gap;
    const qreal left = grid.center().x() - width / 2;
    return {left, left + l.upperForm.width * unit + gap, width};
}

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
        m_answer = deck().next(m_keys);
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
        const Pair pair = layoutPair(l, grid);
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

// Tracing: the letter's strokes as grey guides; the child draws each in turn with a finger or the
// mouse, from its start (a green dot) to its end. "看一看" shows the strokes being written.
class TracePage : public QWidget {
public:
    TracePage(kit::Activity& a, Letters letters, int index)
        : m_activity(a), m_letters(std::move(letters)), m_index(index) {
        m_show = new kit::PictureButton("eyes", "看一看", this);
        connect(m_show, &kit::PictureButton::clicked, this, [this] { demonstrate(); });
        m_again = new kit::PictureButton("counterclockwise-arrows-button", "重新写", this);
        connect(m_again, &kit::PictureButton::clicked, this, [this] { restart(); });
        m_timer.setInterval(30);
        connect(&m_timer, &QTimer::timeout, this, [this] { stepDemo(); });
        restart();
        QTimer::singleShot(300, this, [this] { demonstrate(); });
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        m_show->setGeometry(width() / 2 - 140, height() - 112, 130, 100);
        m_again->setGeometry(width() / 2 + 10, height() - 112, 130, 100);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        kit::style::drawPanel(p, QRectF(24, 12, width() - 48, 440), QColor(0xFF, 0xFF, 0xFF), 24);
        const QRectF g = grid();
        kit::style::drawFourLineGrid(p, g);
        for (int f = 0; f < 2; ++f) {
            const yyxxs::LetterForm& form = this->form(f);
            const qreal left = leftOf(f);
            yyxxs::drawLetter(p, g, left, form, QColor(0xD8, 0xD8, 0xD8), 1000, 1.0, 0.22);
            if (m_demo) {
                if (f == m_demoForm)
                    yyxxs::drawLetter(p, g, left, form, kit::style::kAccent, m_demoStroke, m_demoFraction);
                if (f < m_demoForm) yyxxs::drawLetter(p, g, left, form, kit::style::kAccent);
                continue;
            }
            // Strokes the child has written, in green; the next stroke's start as a dot.
            const int done = f < m_form ? 1000 : f == m_form ? m_stroke - 1 : -1;
            if (done >= 0) yyxxs::drawLetter(p, g, left, form, kit::style::kGood, done);
            if (f == m_form && m_stroke < int(form.strokes.size())) {
                const QPointF start = yyxxs::toWidget(g, left, form.strokes[m_stroke].front());
                p.setPen(Qt::NoPen);
                p.setBrush(kit::style::kGood);
                p.drawEllipse(start, 11, 11);
            }
        }
        if (m_path.size() > 1) {
            p.setPen(QPen(kit::style::kAccent, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(m_path.data(), int(m_path.size()));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (m_demo || m_form > 1) return;
        m_path = {e->position()};
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        if (m_path.empty()) return;
        m_path.push_back(e->position());
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (m_path.empty()) return;
        std::vector<QPointF> units;
        for (const QPointF& w : m_path) units.push_back(yyxxs::toUnits(grid(), leftOf(m_form), w));
        m_path.clear();
        const yyxxs::LetterForm& form = this->form(m_form);
        // Generous: a third of the space between two grid lines.
        if (yyxxs::traceMatches(form.strokes[m_stroke], units, 0.33)) {
            kit::playCue(kit::Cue::Snap);
            if (++m_stroke >= int(form.strokes.size())) {
                m_stroke = 0;
                if (++m_form > 1) {
                    m_activity.addStars(1);
                    m_activity.celebrate(this);
                }
            }
        } else {
            m_activity.encourage();
            m_activity.instruct({kit::zh("从绿色的圆点开始，沿着灰色的笔画写。",
                                         "cóng lǜ sè de yuán diǎn kāi shǐ yán zhe huī sè de bǐ huà xiě")});
        }
        update();
    }

private:
    const yyxxs::LetterForm& form(int f) const {
        const yyxxs::Letter& l = (*m_letters)[m_index];
        return f == 0 ? l.upperForm : l.lowerForm;
    }
    QRectF grid() const { return QRectF(60, 60, width() - 120, 330); }
    qreal leftOf(int f) const {
        const Pair pair = layoutPair((*m_letters)[m_index], grid());
        return f == 0 ? pair.upperLeft : pair.lowerLeft;
    }
    void restart() {
        m_form = 0;
        m_stroke = 0;
        m_path.clear();
        update();
    }
    void demonstrate() {
        m_demo = true;
        m_demoForm = 0;
        m_demoStroke = 0;
        m_demoFraction = 0;
        m_timer.start();
        kit::voice().say(kit::enLetters((*m_letters)[m_index].upper));
    }
    void stepDemo() {
        m_demoFraction += 0.06;
        if (m_demoFraction >= 1) {
            m_demoFraction = 0;
            if (++m_demoStroke >= int(form(m_demoForm).strokes.size())) {
                m_demoStroke = 0;
                if (++m_demoForm > 1) {
                    m_timer.stop();
                    m_demo = false;
                    restart();
                    m_activity.instruct({kit::zh("轮到你了，从绿色的圆点开始写。",
                                                 "lún dào nǐ le cóng lǜ sè de yuán diǎn kāi shǐ xiě")});
                }
            }
        }
        update();
    }

    kit::Activity& m_activity;
    Letters m_letters;
    int m_index;
    kit::PictureButton *m_show, *m_again;
    int m_form = 0, m_stroke = 0;
    std::vector<QPointF> m_path;
    QTimer m_timer;
    bool m_demo = false;
    int m_demoForm = 0, m_demoStroke = 0;
    qreal m_demoFraction = 0;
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
        m_activity.setPage(new TracePage(m_activity, m_letters, m_index));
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
