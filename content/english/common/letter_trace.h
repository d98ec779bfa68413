// SPDX-License-Identifier: GPL-3.0-or-later
// 英文字母's 写一写: a letter's capital and small forms traced stroke by stroke.
#pragma once
#include <kit/key_pen.h>
#include <kit/kit.h>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <memory>

#include "english.h"
#include "letter_art.h"
#include "rules.h"

namespace yyxxs {

using Letters = std::shared_ptr<const std::vector<Letter>>;

// Tracing: the letter's strokes as grey guides; the child draws each in turn with a finger, the mouse
// or the keys (kit/key_pen.h: Space or Enter held runs the pen along the stroke, an arrow held moves it
// where the line runs that way), from its start (a green dot) to its end. "看一看" shows the strokes
// being written.
class LetterTracePage : public QWidget {
public:
    LetterTracePage(kit::Activity& a, Letters letters, int index)
        : m_activity(a), m_letters(std::move(letters)), m_index(index) {
        m_show = new kit::PictureButton("eyes", "看一看", this);
        connect(m_show, &kit::PictureButton::clicked, this, [this] { demonstrate(); });
        m_again = new kit::PictureButton("counterclockwise-arrows-button", "重新写", this);
        connect(m_again, &kit::PictureButton::clicked, this, [this] { restart(); });
        // The keys draw the path a finger would: each place of the pen is a point of it, and the
        // stroke's end lifts the pen as a finger is lifted.
        m_pen = new kit::KeyPen(
            this,
            [this](QPointF at) {
                if (m_path.empty()) m_path.push_back(toWidget(grid(), leftOf(m_form), strokeNow().front()));
                m_path.push_back(at);
                update();
            },
            [this] { finishPath(); });
        setAccessibleName(QStringLiteral("写字母"));
        m_pen->setOnArrived([] {
            kit::voice().say(
                kit::zh("按住空格键，笔会沿着笔画走；也能按方向键写。",
                        "àn zhù kòng gé jiàn bǐ huì yán zhe bǐ huà zǒu yě néng àn fāng xiàng jiàn xiě"));
        });
        m_timer.setInterval(30);
        connect(&m_timer, &QTimer::timeout, this, [this] { stepDemo(); });
        restart();
        QTimer::singleShot(300, this, [this] { demonstrate(); });
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        m_show->setGeometry(width() / 2 - 140, height() - 112, 130, 100);
        m_again->setGeometry(width() / 2 + 10, height() - 112, 130, 100);
        penOnStroke();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF panel(24, 12, width() - 48, 440);
        kit::style::drawPanel(p, panel, QColor(0xFF, 0xFF, 0xFF), 24);
        if (m_pen->used()) {
            // The keyboard is here: the kit's ring colour round the grid's panel.
            p.setPen(QPen(QColor(0x1E, 0x6F, 0xD9), 4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(panel.adjusted(-4, -4, 4, 4), 26, 26);
        }
        const QRectF g = grid();
        kit::style::drawFourLineGrid(p, g);
        for (int f = 0; f < 2; ++f) {
            const LetterForm& form = this->form(f);
            const qreal left = leftOf(f);
            drawLetter(p, g, left, form, QColor(0xD8, 0xD8, 0xD8), 1000, 1.0, 0.22);
            if (m_demo) {
                if (f == m_demoForm)
                    drawLetter(p, g, left, form, kit::style::kAccent, m_demoStroke, m_demoFraction);
                if (f < m_demoForm) drawLetter(p, g, left, form, kit::style::kAccent);
                continue;
            }
            // Strokes the child has written, in green; the next stroke's start as a dot.
            const int done = f < m_form ? 1000 : f == m_form ? m_stroke - 1 : -1;
            if (done >= 0) drawLetter(p, g, left, form, kit::style::kGood, done);
            if (f == m_form && m_stroke < int(form.strokes.size())) {
                const QPointF start = toWidget(g, left, form.strokes[m_stroke].front());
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
    void mouseReleaseEvent(QMouseEvent*) override { finishPath(); }

public:
    // Where the writing is: the form (0 capital, 1 small, 2 both written) and its stroke.
    int form() const { return m_form; }
    int stroke() const { return m_stroke; }
    bool demonstrating() const { return m_demo; }
    // Points of the stroke being written so far (by the finger or the keys).
    int pathPoints() const { return int(m_path.size()); }

private:
    const Stroke& strokeNow() const { return form(m_form).strokes[size_t(m_stroke)]; }
    // The stroke to write next, for the keyboard's pen (none while 看一看 shows the letter, or after).
    void penOnStroke() {
        std::vector<QPointF> line;
        if (!m_demo && m_form <= 1)
            for (const QPointF& u : strokeNow()) line.push_back(toWidget(grid(), leftOf(m_form), u));
        m_pen->setStroke(std::move(line));
    }
    // The finger lifted (or the pen at the stroke's end): the path is judged against the stroke.
    void finishPath() {
        if (m_path.empty()) return;
        std::vector<QPointF> units;
        for (const QPointF& w : m_path) units.push_back(toUnits(grid(), leftOf(m_form), w));
        m_path.clear();
        const LetterForm& form = this->form(m_form);
        // Generous: a third of the space between two grid lines.
        if (traceMatches(form.strokes[m_stroke], units, 0.33)) {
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
        penOnStroke();
        update();
    }

private:
    const LetterForm& form(int f) const {
        const Letter& l = (*m_letters)[m_index];
        return f == 0 ? l.upperForm : l.lowerForm;
    }
    QRectF grid() const { return QRectF(60, 60, width() - 120, 330); }
    qreal leftOf(int f) const {
        const LetterPair pair = layoutPair((*m_letters)[m_index], grid());
        return f == 0 ? pair.upperLeft : pair.lowerLeft;
    }
    void restart() {
        m_form = 0;
        m_stroke = 0;
        m_path.clear();
        penOnStroke();
        update();
    }
    void demonstrate() {
        m_demo = true;
        m_demoForm = 0;
        m_demoStroke = 0;
        m_demoFraction = 0;
        m_path.clear();
        penOnStroke();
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
    kit::KeyPen* m_pen;
    int m_form = 0, m_stroke = 0;
    std::vector<QPointF> m_path;
    QTimer m_timer;
    bool m_demo = false;
    int m_demoForm = 0, m_demoStroke = 0;
    qreal m_demoFraction = 0;
};

}  // namespace yyxxs
