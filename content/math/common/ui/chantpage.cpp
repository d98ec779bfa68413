// SPDX-License-Identifier: GPL-3.0-or-later
#include "chantpage.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <numeric>

#include "draw.h"
#include "levels.h"

namespace sxxxs {

namespace st = kit::style;

namespace {

constexpr qreal kMargin = 12, kGap = 5, kTop = 10;

kit::Utterance lineUtterance(const ChantLine& line, int pauseMs) {
    kit::Utterance u = say(line.words, pauseMs);
    u.rate = 0.85;
    return u;
}

// The big line with its pinyin, over the free corner of the triangle.
void drawBanner(QPainter& p, const QRectF& r, const ChantLine* line) {
    st::drawPanel(p, r, Qt::white, 20);
    if (!line) return;
    const QString hanzi = line->words.hanzi;
    const int size = static_cast<int>(std::min<qreal>(56, (r.width() - 40) / hanzi.size()));
    // drawRuby lays the characters from the top left: centre them ourselves.
    const qreal width = size * hanzi.size() * 1.05;
    st::drawRuby(p, QPointF(r.center().x() - width / 2, r.top() + 14), hanzi, line->words.pinyin.split(' '),
                 size);
}

}  // namespace

QRectF chantCellRect(const ChantSetup& s, const ChantLine& line) {
    return QRectF(kMargin + line.column * (s.cell.width() + kGap), kTop + line.row * (s.cell.height() + kGap),
                  s.cell.width(), s.cell.height());
}

QStringList chantCellLines(const ChantLine& line, bool twoLines) {
    const QString& text = line.words.hanzi;
    if (!twoLines) return {text};
    // Before 得 (一一 / 得一, 一加一 / 得二), else after the two one-character numbers (三七 / 二十一).
    int split = text.indexOf(QChar(0x5F97));
    if (split <= 0) split = std::min<int>(2, text.size());
    return {text.left(split), text.mid(split)};
}

namespace {

// A line's text is set this many pixel sizes high (the CJK face's glyphs fill ~0.9 of it, leaving a gap
// between two lines).
constexpr qreal kLineHeight = 1.12;
constexpr qreal kSideRoom = 14, kTopRoom = 4;

// The largest size at which every line of the table fits its box written this way.
int fittingSize(const ChantSetup& s, bool twoLines) {
    // Never more than half the box high: a line stands in its box with room about it.
    int size = static_cast<int>(s.cell.height() / 2);
    for (const ChantLine& line : *s.lines) {
        const QStringList rows = chantCellLines(line, twoLines);
        size = std::min(size, static_cast<int>((s.cell.height() - kTopRoom) / (rows.size() * kLineHeight)));
        for (const QString& row : rows) {
            // The width at this size; bold CJK is square, so shrink in proportion and check again.
            while (size > 6 &&
                   QFontMetricsF(st::font(size, true)).horizontalAdvance(row) > s.cell.width() - kSideRoom)
                --size;
        }
    }
    return size;
}

}  // namespace

ChantCellText chantCellText(const ChantSetup& setup) {
    const int one = fittingSize(setup, false), two = fittingSize(setup, true);
    // One line where that is as large: a line is read at a glance, and the addition rhyme fits so.
    return one >= two ? ChantCellText{one, false} : ChantCellText{two, true};
}

ChantSetup additionSetup() {
    // Lines are ordered by their sum, so "sums up to n" is a first stretch of the table.
    return {&additionChant(),
            Op::Add,
            QSizeF(150, 52),
            {6, 12, 25},
            {{"5以内的口诀", "wǔ yǐ nèi de kǒu jué"},
             {"7以内的口诀", "qī yǐ nèi de kǒu jué"},
             {"10以内的口诀", "shí yǐ nèi de kǒu jué"}}};
}

ChantSetup multiplicationSetup() {
    // Lines are ordered row by row, so "the rows up to n" is a first stretch of the table.
    return {&multiplicationChant(),
            Op::Mul,
            // Nine boxes across fill the stage's width; a little taller than the addition rhyme's, for
            // the two lines each is written in.
            QSizeF(92, 54),
            {6, 15, 28, 45},
            {{"1到3的口诀", "yī dào sān de kǒu jué"},
             {"1到5的口诀", "yī dào wǔ de kǒu jué"},
             {"1到7的口诀", "yī dào qī de kǒu jué"},
             {"全部口诀", "quán bù kǒu jué"}}};
}

class ChantBoard : public QWidget {
public:
    ChantBoard(kit::Activity& a, const ChantSetup& setup, QWidget* parent)
        : QWidget(parent), m_a(a), m_s(setup), m_text(chantCellText(setup)) {
        // Reached by Tab like the kit's buttons: the arrows walk the lines, Space or Enter says one.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QString::fromUtf8("口诀表"));
    }

    void chant(int from) {
        kit::Speech speech;
        const auto& lines = *m_s.lines;
        for (int i = from; i < static_cast<int>(lines.size()); ++i) {
            // A longer breath at the end of each row of the triangle.
            const bool rowEnd = i + 1 == static_cast<int>(lines.size()) || lines[i + 1].row != lines[i].row;
            speech.push_back(lineUtterance(lines[i], rowEnd ? 700 : 350));
        }
        m_from = from;
        setLit(-1);
        // The job tells which line it is reading (the chant's lines are its utterances in order) and
        // when this chant, not any speech, ends. Saying it cuts the chant before, which clears the flag.
        kit::SpeechJob* job = kit::voice().say(speech, this);
        m_job = job;
        m_chanting = true;
        connect(job, &kit::SpeechJob::unitStarted, this, [this](int utterance, int unit) {
            if (!m_chanting || unit != 0) return;
            setLit(m_from + utterance);
        });
        const auto ended = [this] {
            m_chanting = false;
            setLit(-1);
        };
        connect(job, &kit::SpeechJob::finished, this, ended);
        connect(job, &kit::SpeechJob::cut, this, ended);
    }
    void stop() {
        m_chanting = false;
        if (m_job) m_job->cancel();  // the chant only: praise or a hint goes on
        setLit(-1);
    }
    int lit() const { return m_lit; }
    bool chanting() const { return m_chanting; }
    std::function<void()> onLit;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const auto& lines = *m_s.lines;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            const QRectF r = chantCellRect(m_s, lines[i]);
            const bool lit = i == m_lit;
            QColor fill = st::bright(lines[i].row);
            fill = lit ? st::kAccent : QColor::fromHsvF(fill.hsvHueF(), 0.16, 1.0);
            st::drawPanel(p, r, fill, 12);
            p.setFont(st::font(m_text.pixelSize, true));
            p.setPen(lit ? Qt::white : st::kInk);
            const QStringList rows = chantCellLines(lines[i], m_text.twoLines);
            const qreal rowHeight = m_text.pixelSize * kLineHeight;
            qreal y = r.center().y() - rows.size() * rowHeight / 2;
            for (const QString& row : rows) {
                p.drawText(QRectF(r.left(), y, r.width(), rowHeight), Qt::AlignCenter | Qt::TextDontClip,
                           row);
                y += rowHeight;
            }
            if (i == m_key && hasFocus() && m_focusShown) {
                // The keyboard's place, in the ring colour of the kit's buttons.
                p.setPen(QPen(QColor(0x1E, 0x6F, 0xD9), 4));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(r.adjusted(-2, -2, 2, 2), 13, 13);
            }
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        const auto& lines = *m_s.lines;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            if (!chantCellRect(m_s, lines[i]).contains(e->position())) continue;
            sayLine(i);
            return;
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        const int n = static_cast<int>(m_s.lines->size());
        m_focusShown = true;
        const int at = m_key < 0 ? 0 : m_key;
        switch (e->key()) {
            case Qt::Key_Left:
                m_key = m_key < 0 ? 0 : std::max(0, at - 1);
                break;
            case Qt::Key_Right:
                m_key = m_key < 0 ? 0 : std::min(n - 1, at + 1);
                break;
            case Qt::Key_Up:
            case Qt::Key_Down:
                m_key = m_key < 0 ? 0 : lineAbove(at, e->key() == Qt::Key_Up ? -1 : 1);
                break;
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_key = at;
                sayLine(at);
                update();
                return;
            default:
                return QWidget::keyPressEvent(e);
        }
        setAccessibleName((*m_s.lines)[m_key].words.hanzi);
        update();
    }
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        m_focusShown = e->reason() != Qt::ActiveWindowFocusReason;
        if (m_key < 0) m_key = 0;
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        update();
    }

public:
    int keyLine() const { return m_key; }

private:
    // The line one row up (-1) or down (1) in the triangle, in the same column or the nearest one that
    // row has; the line itself at the top or bottom.
    int lineAbove(int from, int direction) const {
        const auto& lines = *m_s.lines;
        const ChantLine& here = lines[static_cast<size_t>(from)];
        int best = from;
        for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
            if (lines[i].row != here.row + direction) continue;
            if (best == from ||
                std::abs(lines[i].column - here.column) < std::abs(lines[best].column - here.column))
                best = i;
        }
        return best;
    }

private:
    void sayLine(int i) {
        kit::playCue(kit::Cue::Tap);
        m_chanting = false;
        setLit(i);
        kit::voice().say(lineUtterance((*m_s.lines)[i], 200));
    }
    void setLit(int i) {
        if (i == m_lit) return;
        m_lit = i;
        update();
        if (onLit) onLit();
    }
    kit::Activity& m_a;
    ChantSetup m_s;
    ChantCellText m_text;
    int m_lit = -1;
    int m_key = -1;
    // The focus came from the keys, not from a window that just opened: only then is the ring drawn.
    bool m_focusShown = false;
    int m_from = 0;
    bool m_chanting = false;
    QPointer<kit::SpeechJob> m_job;
};

QWidget* chantPage(kit::Activity& a, const ChantSetup& setup) {
    auto* page = new QWidget;
    auto* board = new ChantBoard(a, setup, page);
    board->setGeometry(0, 0, kit::kStageSize.width(), kit::kStageSize.height());
    // The free corner above the triangle's slope: find how many columns the top rows leave empty.
    int usedColumns = 0, freeRows = 4;
    for (const ChantLine& l : *setup.lines)
        if (l.row < freeRows) usedColumns = std::max(usedColumns, l.column + 1);
    const qreal left = kMargin + usedColumns * (setup.cell.width() + kGap) + 14;
    const QRectF corner(left, kTop, kit::kStageSize.width() - left - 20,
                        freeRows * (setup.cell.height() + kGap) - kGap);
    auto* banner = new Canvas(page, [board, setup](QPainter& p, const QRectF& r) {
        const int lit = board->lit();
        drawBanner(p, r, lit >= 0 ? &(*setup.lines)[lit] : nullptr);
        if (lit < 0) drawFitted(p, r, QString::fromUtf8("点一点，听一听"), 40, st::kInk, false);
    });
    banner->setGeometry(corner.adjusted(0, 0, 0, -corner.height() * 0.45).toRect());
    board->onLit = [banner] { banner->update(); };

    const QRectF buttons = corner.adjusted(0, corner.height() * 0.58, 0, 0);
    const qreal w = (buttons.width() - 16) / 2;
    auto* read = new kit::PictureButton(QString(), QString::fromUtf8("从头读"), page);
    read->setGeometry(QRectF(buttons.left(), buttons.top(), w, buttons.height()).toRect());
    read->setColor(st::kSoft);
    auto* quiz = new kit::PictureButton(QString(), QString::fromUtf8("考一考"), page);
    quiz->setGeometry(QRectF(buttons.left() + w + 16, buttons.top(), w, buttons.height()).toRect());
    quiz->setColor(QColor(0xC8, 0xE6, 0xC9));
    QObject::connect(read, &kit::PictureButton::clicked, board, [board] {
        if (board->chanting())
            board->stop();
        else
            board->chant(0);
    });
    QObject::connect(quiz, &kit::PictureButton::clicked, page, [&a, setup] {
        kit::voice().stop();
        runLevels(
            a, setup.levelNames,
            [setup](kit::Activity& act, int level, std::function<void()> back) {
                return new ChantQuizPage(act, setup, level, std::move(back));
            },
            [&a, setup] { a.setPage(chantPage(a, setup)); });
    });
    a.setBackAction({});
    a.instruct({say("点一点口诀，听一听；也可以从头读一遍。",
                    "diǎn yi diǎn kǒu jué tīng yi tīng yě kě yǐ cóng tóu dú yí biàn")});
    return page;
}

ChantQuizPage::ChantQuizPage(kit::Activity& a, const ChantSetup& setup, int level, std::function<void()> back)
    : QuizPage(a, static_cast<int>(setup.levelEnds.size()), std::move(back)),
      m_setup(setup),
      m_poolSize(setup.levelEnds.at(level - 1)) {
    // The misses an earlier version kept in the progress file move into the learning record once.
    MissTable old(a.progress(), QStringLiteral("misses"));
    bool moved = false;
    for (int i = 0; i < static_cast<int>(setup.lines->size()); ++i)
        for (int n = old.misses(i); n > 0; --n, moved = true)
            mastery().record((*setup.lines)[i].words.hanzi, false);
    if (moved) {
        a.progress().extra().remove(QStringLiteral("misses"));
        a.progress().save();
    }
    m_prompt = new Canvas(this, [this](QPainter& p, const QRectF& r) {
        st::drawPanel(p, r, Qt::white, 20);
        QString text = shown(m_q);
        if (waiting()) text.replace('?', QString::number(answerOf(m_q)));
        drawFitted(p, r.adjusted(12, 4, -12, -4), text, 64, st::kInk);
    });
    m_prompt->setGeometry(kPromptRect);
    m_art = new Canvas(this, [this](QPainter& p, const QRectF& r) {
        if (m_showLine && m_line >= 0) {
            drawBanner(p, QRectF(r.left(), r.top() + 20, r.width(), 130), &(*m_setup.lines)[m_line]);
        }
        const QRectF below(r.left(), r.top() + 170, r.width(), r.height() - 170);
        const QString thing =
            QString::fromUtf8(things()[static_cast<size_t>(m_line) % things().size()].picture);
        if (m_q.op == Op::Mul)
            drawThings(p, below, thing, m_q.a * m_q.b, m_q.a);
        else  // the two numbers added, as two groups, not their sum in one heap
            drawTwoGroups(p, below, thing, m_q.a, m_q.b);
    });
    m_art->setGeometry(kArtRect);
    addPad(2);
}

void ChantQuizPage::ask() {
    // The lines the child misses come back more often (mastery.h).
    std::vector<int> lines(static_cast<size_t>(m_poolSize));
    std::iota(lines.begin(), lines.end(), 0);
    m_line = pickQuestion(lines, [this](int i) { return (*m_setup.lines)[i].words.hanzi; });
    const ChantLine& line = (*m_setup.lines)[m_line];
    // Both orders of a multiplication come from the same line (3 × 7 and 7 × 3: 三七二十一).
    const bool swap = m_setup.op == Op::Mul && line.a != line.b && uniform(m_rng, 0, 1);
    m_q = {swap ? line.b : line.a, swap ? line.a : line.b, m_setup.op};
    m_showLine = false;
    m_prompt->update();
    m_art->update();
    m_activity.instruct({say(spoken(m_q))});
}

void ChantQuizPage::padEntered(int value) {
    // Only the first answer to a question counts: a miss once, or a line known one more time.
    if (!answered(value == answerOf(m_q), m_answerBox)) hint(chantHint(m_q));
}

void ChantQuizPage::confirm() {
    // After the praise, the line itself, so that the answer is heard in the rhyme.
    m_showLine = true;
    m_art->update();
    const int line = m_line;
    QTimer::singleShot(900, this, [this, line] {
        // Whole, after the praise: the next question (1.6 s after the answer) waits for it
        // instead of cutting the line as it begins.
        if (line == m_line)
            kit::voice().say(lineUtterance((*m_setup.lines)[line], 200), this, kit::Voice::Turn::Whole);
    });
}

}  // namespace sxxxs
