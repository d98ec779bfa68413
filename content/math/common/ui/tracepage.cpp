// SPDX-License-Identifier: GPL-3.0-or-later
#include "tracepage.h"

#include <kit/key_pen.h>
#include <QPainterPath>
#include <QTimer>

#include "draw.h"

namespace sxxxs {

namespace st = kit::style;

namespace {
Words w(const char* hanzi, const char* pinyin) {
    return {QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)};
}
}  // namespace

TracePage::TracePage(kit::Activity& a, std::function<void()> back) : m_a(a), m_tracer(1) {
    m_canvas = new Canvas(this, [this](QPainter& p, const QRectF&) { paint(p); });
    m_canvas->setGeometry(0, 0, kit::kStageSize.width(), kit::kStageSize.height() - 96);
    m_canvas->setOnPress([this](QPointF at) { touch(at, false); });
    m_canvas->setOnMove([this](QPointF at) { touch(at, false); });
    // The keys trace as the finger does: the pen's every place is a touch.
    m_pen = new kit::KeyPen(m_canvas, [this](QPointF at) { touch(at, true); }, {});
    m_canvas->setAccessibleName(QString::fromUtf8("写数字"));
    m_pen->setOnArrived([] {
        kit::voice().say(say("按住空格键，笔会沿着笔画走；也能按方向键写。",
                             "àn zhù kòng gé jiàn bǐ huì yán zhe bǐ huà zǒu yě néng àn fāng xiàng jiàn xiě"));
    });
    for (int d = 0; d <= 9; ++d) {
        auto* b = new kit::PictureButton(QString(), QString::number(d), this);
        b->setGeometry(60 + d * 78, kit::kStageSize.height() - 100, 72, 72);
        b->setColor(d % 2 ? st::kSoft : QColor(Qt::white));
        connect(b, &kit::PictureButton::clicked, this, [this, d] { choose(d); });
        m_buttons.push_back(b);
    }
    auto* show = new kit::PictureButton(QString(), QString::fromUtf8("看一看"), this);
    show->setGeometry(680, 180, 180, 90);
    show->setColor(QColor(0xC8, 0xE6, 0xC9));
    connect(show, &kit::PictureButton::clicked, this, [this] { demonstrate(); });
    m_timer = new QTimer(this);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_demo += 1.2;
        if (m_demo > demoLength()) {
            m_timer->stop();
            m_demo = -1;
        }
        m_canvas->update();
    });
    a.setBackAction(std::move(back));
    choose(1);
}

QWidget* TracePage::canvas() const { return m_canvas; }

QPointF TracePage::toScreen(const QPointF& u) const {
    const QRectF b = box();
    return {b.left() + u.x() * b.width() / kDigitBoxWidth, b.top() + u.y() * b.height() / kDigitBoxHeight};
}

QPointF TracePage::toBox(const QPointF& s) const {
    const QRectF b = box();
    return {(s.x() - b.left()) * kDigitBoxWidth / b.width(),
            (s.y() - b.top()) * kDigitBoxHeight / b.height()};
}

double TracePage::demoLength() const {
    double n = 0;
    for (const Stroke& s : digitStrokes(m_tracer.digit())) n += s.size();
    return n;
}

void TracePage::penOnStroke() {
    std::vector<QPointF> line;
    if (!m_tracer.done()) {
        const Stroke& s = digitStrokes(m_tracer.digit())[static_cast<size_t>(m_tracer.stroke())];
        // From the last point passed: the pen goes on from where the finger left off.
        for (size_t i = static_cast<size_t>(std::max(0, m_tracer.reached() - 1)); i < s.size(); ++i)
            line.push_back(toScreen(s[i]));
    }
    m_pen->setStroke(std::move(line));
}

void TracePage::choose(int d) {
    m_tracer = Tracer(d);
    m_demo = -1;
    m_timer->stop();
    for (int i = 0; i < 10; ++i) m_buttons[i]->setSelected(i == d);
    m_canvas->update();
    const int strokes = static_cast<int>(digitStrokes(d).size());
    kit::Speech speech{say(w("我们来写", "wǒ men lái xiě") + number(d) + w("。", ""))};
    if (strokes == 2) speech.push_back(say(w("它要写两笔。", "tā yào xiě liǎng bǐ")));
    speech.push_back(say(w("从绿点开始，用手指描一描。", "cóng lǜ diǎn kāi shǐ yòng shǒu zhǐ miáo yi miáo")));
    m_a.instruct(speech);
    penOnStroke();
}

void TracePage::demonstrate() {
    m_demo = 0;
    m_timer->start();
}

void TracePage::touch(QPointF at, bool byPen) {
    if (m_tracer.done()) return;
    const int stroke = m_tracer.stroke();
    if (!m_tracer.touch(toBox(at))) return;
    m_canvas->update();
    // The pen follows a finger's progress, and a new stroke; on its own stroke it goes on by itself.
    if (!byPen || m_tracer.stroke() != stroke) penOnStroke();
    if (m_tracer.done()) {
        m_a.celebrate();
        m_a.addStars(1);
        QTimer::singleShot(1300, this, [this, d = m_tracer.digit()] {
            if (d == m_tracer.digit()) kit::voice().say(say(number(d)));
        });
    } else if (m_tracer.stroke() != stroke) {
        kit::playCue(kit::Cue::Snap);
    }
}

void TracePage::paint(QPainter& p) {
    const qreal mx = box().width() * kDigitCardMarginX / kDigitBoxWidth,
                my = box().height() * kDigitCardMarginY / kDigitBoxHeight;
    const QRectF b = box().adjusted(-mx, -my, mx, my);
    st::drawPanel(p, b, Qt::white, 20);
    if (m_pen->used()) {
        // The keyboard is here: the kit's ring colour round the card.
        p.setPen(QPen(QColor(0x1E, 0x6F, 0xD9), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(b.adjusted(-4, -4, 4, 4), 22, 22);
    }
    // A 日-shaped grid, as digits are practised in school exercise books.
    p.setPen(QPen(QColor(0x90, 0xCA, 0xF9), 2, Qt::DashLine));
    p.drawLine(QPointF(b.left() + 10, b.center().y()), QPointF(b.right() - 10, b.center().y()));
    const auto& strokes = digitStrokes(m_tracer.digit());
    const qreal width = box().width() * kDigitPenWidth / kDigitBoxWidth;
    auto pathOf = [this](const Stroke& s, int upTo) {
        QPainterPath path;
        for (int i = 0; i < std::min<int>(upTo, s.size()); ++i) {
            if (i == 0)
                path.moveTo(toScreen(s[i]));
            else
                path.lineTo(toScreen(s[i]));
        }
        return path;
    };
    for (size_t k = 0; k < strokes.size(); ++k) {
        p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pathOf(strokes[k], strokes[k].size()));
    }
    // What is traced so far, in colour.
    for (size_t k = 0; k < strokes.size(); ++k) {
        const int upTo = static_cast<int>(k) < m_tracer.stroke()    ? static_cast<int>(strokes[k].size())
                         : static_cast<int>(k) == m_tracer.stroke() ? m_tracer.reached()
                                                                    : 0;
        if (upTo < 2) continue;
        p.setPen(QPen(st::bright(m_tracer.digit()), width * 0.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(pathOf(strokes[k], upTo));
    }
    // Where to start, and which way to go.
    if (!m_tracer.done()) {
        const Stroke& s = strokes[m_tracer.stroke()];
        const QPointF start = toScreen(s[m_tracer.reached()]);
        p.setPen(Qt::NoPen);
        p.setBrush(st::kGood);
        p.drawEllipse(start, width * 0.55, width * 0.55);
        const int ahead = std::min<int>(m_tracer.reached() + 4, s.size() - 1);
        const QPointF dir = toScreen(s[ahead]) - start;
        const qreal len = std::hypot(dir.x(), dir.y());
        if (len > 1) {
            const QPointF u = dir / len, n(-u.y(), u.x());
            const QPointF tip = start + u * width * 1.4;
            QPainterPath arrowHead;
            arrowHead.moveTo(tip);
            arrowHead.lineTo(tip - u * width * 0.6 + n * width * 0.4);
            arrowHead.lineTo(tip - u * width * 0.6 - n * width * 0.4);
            arrowHead.closeSubpath();
            p.setBrush(st::kAccent);
            p.drawPath(arrowHead);
        }
        // The stroke's number, for the two-stroke digits.
        if (strokes.size() > 1) {
            drawFitted(p, QRectF(start.x() - 60, start.y() - 50, 40, 40),
                       QString::number(m_tracer.stroke() + 1), 30, st::kAccent);
        }
    }
    // The demonstration: a pencil dot running along the strokes in order.
    if (m_demo >= 0) {
        double left = m_demo;
        for (const Stroke& s : strokes) {
            if (left < s.size()) {
                p.setPen(QPen(st::kAccent, width * 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.drawPath(pathOf(s, static_cast<int>(left) + 1));
                p.setPen(Qt::NoPen);
                p.setBrush(st::kInk);
                p.drawEllipse(toScreen(s[static_cast<size_t>(left)]), width * 0.4, width * 0.4);
                break;
            }
            p.setPen(QPen(st::kAccent, width * 0.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(pathOf(s, s.size()));
            left -= s.size();
        }
    }
    // The digit in 汉字 beside the box.
    const Words words = number(m_tracer.digit());
    p.setPen(st::kInk);
    st::drawRuby(p, QPointF(80, 150), words.hanzi, words.pinyin.split(' '), 110);
}

}  // namespace sxxxs
