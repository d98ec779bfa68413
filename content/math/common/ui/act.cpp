// SPDX-License-Identifier: GPL-3.0-or-later
#include "act.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include "draw.h"
#include "page.h"

namespace sxxxs {

namespace st = kit::style;

namespace {
// The keyboard's place, in the ring colour of the kit's buttons.
const QColor kRing{0x1E, 0x6F, 0xD9};

void drawRing(QPainter& p, const QRectF& r, qreal radius) {
    p.save();
    p.setPen(QPen(kRing, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

// As the kit's buttons do: the ring shows for focus that came from the keys, not from a touch.
bool fromKeys(Qt::FocusReason reason) {
    return reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason;
}

double angleDistance(double a, double b) {
    const double d = std::fmod(std::abs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}
}  // namespace

// --- ActingControl ----------------------------------------------------------------------------------

ActingControl::ActingControl(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void ActingControl::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    m_keysShown = fromKeys(e->reason());
    update();
}

void ActingControl::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

// --- ClockSetter -------------------------------------------------------------------------------------

ClockSetter::ClockSetter(QWidget* parent) : ActingControl(parent) { named(); }

void ClockSetter::setLevel(int level) {
    m_level = level;
    // Where the minute hand cannot move, the keys turn the hour hand.
    if (minuteStep(level) == 0) m_minuteHand = false;
    update();
}

void ClockSetter::setTime(const ClockTime& t) {
    m_time = t;
    named();
    update();
}

QRectF ClockSetter::face() const {
    const qreal d = std::min(width(), height()) - 8;
    return QRectF((width() - d) / 2, (height() - d) / 2, d, d);
}

double ClockSetter::angleAt(const QPointF& pos) const {
    const QPointF v = pos - face().center();
    const double a = qRadiansToDegrees(std::atan2(v.x(), -v.y()));
    return a < 0 ? a + 360 : a;
}

void ClockSetter::turnTo(double degrees) {
    const ClockTime t =
        m_minuteHand ? withMinuteHandAt(m_time, degrees, m_level) : withHourHandAt(m_time, degrees);
    if (t == m_time) return;
    m_time = t;
    kit::playCue(kit::Cue::Snap);
    named();
    update();
    emit changed();
}

void ClockSetter::setChosen(bool minuteHand) {
    if (minuteHand && minuteStep(m_level) == 0) minuteHand = false;
    m_minuteHand = minuteHand;
    named();
    update();
}

void ClockSetter::named() {
    setAccessibleName(QString::fromUtf8("钟面，") + clockTime(m_time.hour, m_time.minute).hanzi +
                      QString::fromUtf8(m_minuteHand ? "，在拨长针" : "，在拨短针"));
}

void ClockSetter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF f = face();
    drawClock(p, f, m_time);
    if (keysShown()) {
        // A ring round the tip of the hand the keys turn.
        const qreal r = f.width() / 2 - 4;
        const double a = qDegreesToRadians(m_minuteHand ? minuteHandAngle(m_time) : hourHandAngle(m_time));
        const qreal reach = r * (m_minuteHand ? 0.72 : 0.45);
        const QPointF tip = f.center() + QPointF(std::sin(a) * reach, -std::cos(a) * reach);
        p.setPen(QPen(kRing, 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(tip, r * 0.11, r * 0.11);
        p.drawEllipse(f.adjusted(-2, -2, 2, 2));
    }
}

void ClockSetter::mousePressEvent(QMouseEvent* e) {
    const double a = angleAt(e->position());
    // The hand nearer the touch, by its direction; a touch far out means the long hand.
    const qreal reach = QLineF(face().center(), e->position()).length() / (face().width() / 2);
    const double toMinute = angleDistance(a, minuteHandAngle(m_time));
    const double toHour = angleDistance(a, hourHandAngle(m_time));
    setChosen(toMinute < toHour || (toMinute == toHour && reach > 0.55));
    m_dragging = true;
}

void ClockSetter::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragging) turnTo(angleAt(e->position()));
}

void ClockSetter::mouseReleaseEvent(QMouseEvent* e) {
    if (m_dragging) turnTo(angleAt(e->position()));
    m_dragging = false;
}

void ClockSetter::keyPressEvent(QKeyEvent* e) {
    keysUsed();
    update();
    switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
            setChosen(!m_minuteHand);
            return;
        case Qt::Key_Up:
        case Qt::Key_Plus:
        case Qt::Key_Down:
        case Qt::Key_Minus: {
            const int delta = e->key() == Qt::Key_Up || e->key() == Qt::Key_Plus ? 1 : -1;
            const ClockTime t = stepHand(m_time, m_minuteHand, delta, m_level);
            if (t == m_time) return;
            m_time = t;
            kit::playCue(kit::Cue::Snap);
            named();
            update();
            emit changed();
            return;
        }
        default:
            QWidget::keyPressEvent(e);
    }
}

// --- TokenTray ---------------------------------------------------------------------------------------

TokenTray::TokenTray(QWidget* parent) : ActingControl(parent) {}

void TokenTray::setKinds(std::vector<Kind> kinds, const QString& trayName, bool basket) {
    m_kinds = std::move(kinds);
    m_trayName = trayName;
    m_basket = basket;
    m_key = 0;
    m_holding = m_overTray = false;
    clear();
}

void TokenTray::clear() {
    m_tokens.clear();
    named();
    update();
}

int TokenTray::total() const {
    int sum = 0;
    for (int k : m_tokens) sum += m_kinds[static_cast<size_t>(k)].value;
    return sum;
}

QRectF TokenTray::trayRect() const { return QRectF(8, 8, width() - 16, height() * 0.64 - 8); }

QRectF TokenTray::kindRect(int kind) const {
    const int n = std::max<int>(1, static_cast<int>(m_kinds.size()));
    const qreal top = height() * 0.68, h = height() - top - 8;
    const qreal cellW = (width() - 16) / n;
    const Kind& k = m_kinds[static_cast<size_t>(kind)];
    const qreal side = std::min(h * 0.84, cellW * 0.9 / k.aspect);
    const QPointF c(8 + cellW * (kind + 0.5), top + h / 2);
    return QRectF(c.x() - side * k.aspect / 2, c.y() - side / 2, side * k.aspect, side);
}

qreal TokenTray::tokenHeight() const {
    // Small enough that twenty apples or a handful of notes fit the tray in two or three rows.
    const QRectF t = trayRect().adjusted(16, 16, -16, -16);
    qreal h = std::min<qreal>(t.height() / 3.2, 80);
    // A basket's row of ten (with its gap after five) fits across.
    if (m_basket) h = std::min<qreal>(h, (t.width() - 9 * 8 - 18) / 10);
    return h;
}

QRectF TokenTray::tokenRect(int index) const {
    if (index < 0 || index >= count()) return {};
    const QRectF t = trayRect().adjusted(16, 16, -16, -16);
    const qreal h = tokenHeight(), gap = 8;
    qreal x = t.left(), y = t.top();
    for (int i = 0; i <= index; ++i) {
        const qreal w = h * m_kinds[static_cast<size_t>(m_tokens[static_cast<size_t>(i)])].aspect;
        // Things go in rows of ten with a gap after five, so that a child counts them by fives and
        // tens; money just wraps.
        const bool newRow = m_basket ? i > 0 && i % 10 == 0 : x > t.left() && x + w > t.right();
        if (newRow) {
            x = t.left();
            y += h + gap;
        }
        if (i == index) return QRectF(x, y, w, h);
        x += w + gap + (m_basket && i % 5 == 4 ? 18 : 0);
    }
    return {};
}

void TokenTray::put(int kind) {
    if (kind < 0 || kind >= static_cast<int>(m_kinds.size())) return;
    // A full tray takes no more (every token stays inside it); the hint says when there is too much.
    m_tokens.push_back(kind);
    if (!trayRect().contains(tokenRect(count() - 1))) {
        m_tokens.pop_back();
        kit::playCue(kit::Cue::Wrong);
        return;
    }
    kit::playCue(kit::Cue::Snap);
    named();
    update();
    emit changed();
}

void TokenTray::takeBack(int index) {
    if (index < 0 || index >= count()) return;
    m_tokens.erase(m_tokens.begin() + index);
    kit::playCue(kit::Cue::Tap);
    named();
    update();
    emit changed();
}

void TokenTray::named() {
    const QString kind = m_kinds.empty() ? QString() : m_kinds[static_cast<size_t>(m_key)].name;
    setAccessibleName(kind + QString::fromUtf8(m_holding ? "（拿着）" : "") + QString::fromUtf8("，") +
                      m_trayName + QString::fromUtf8("里有%1个").arg(count()));
}

void TokenTray::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF tray = trayRect();
    // The tray: a wooden board for money, a wicker basket for things.
    const QColor fill = m_basket ? QColor(0xF3, 0xD9, 0xA4) : QColor(0xE9, 0xF3, 0xE1);
    const QColor rim = m_basket ? QColor(0xB0, 0x7A, 0x3A) : QColor(0x6D, 0xA3, 0x4D);
    p.setPen(QPen(rim, 6));
    p.setBrush(fill);
    p.drawRoundedRect(tray, 28, 28);
    if (m_basket) {
        p.setPen(QPen(rim.lighter(120), 2));
        for (qreal y = tray.top() + 24; y < tray.bottom() - 8; y += 24)
            p.drawLine(QPointF(tray.left() + 14, y), QPointF(tray.right() - 14, y));
    }
    for (int i = 0; i < count(); ++i) {
        const Kind& k = m_kinds[static_cast<size_t>(m_tokens[static_cast<size_t>(i)])];
        if (k.paint) k.paint(p, tokenRect(i));
    }
    for (int i = 0; i < static_cast<int>(m_kinds.size()); ++i) {
        const QRectF r = kindRect(i);
        st::drawPanel(p, r.adjusted(-8, -6, 8, 6), Qt::white, 16);
        if (m_kinds[static_cast<size_t>(i)].paint) m_kinds[static_cast<size_t>(i)].paint(p, r);
        if (keysShown() && i == m_key && !m_holding) drawRing(p, r.adjusted(-12, -10, 12, 10), 18);
    }
    // What is being carried: under the finger, or lifted by the keys (over the tray or its place).
    int carried = -1;
    QPointF at;
    if (m_dragKind >= 0 && m_moved) {
        carried = m_dragKind;
        at = m_dragAt;
    } else if (m_holding) {
        carried = m_key;
        at = m_overTray ? QPointF(tray.center().x(), tray.bottom() - tokenHeight())
                        : kindRect(m_key).center() - QPointF(0, 40);
    }
    if (carried >= 0) {
        const Kind& k = m_kinds[static_cast<size_t>(carried)];
        const qreal h = tokenHeight() * 1.15;
        const QRectF r(at.x() - h * k.aspect / 2, at.y() - h / 2, h * k.aspect, h);
        if (k.paint) k.paint(p, r);
        if (m_holding && keysShown()) drawRing(p, r.adjusted(-8, -8, 8, 8), 16);
    }
}

void TokenTray::mousePressEvent(QMouseEvent* e) {
    m_pressAt = e->position();
    m_moved = false;
    m_dragKind = m_pressToken = -1;
    for (int i = 0; i < static_cast<int>(m_kinds.size()); ++i)
        if (kindRect(i).adjusted(-10, -10, 10, 10).contains(e->position())) m_dragKind = i;
    if (m_dragKind >= 0) return;
    for (int i = count() - 1; i >= 0; --i)
        if (tokenRect(i).contains(e->position())) {
            m_pressToken = i;
            return;
        }
}

void TokenTray::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragKind < 0) return;
    m_dragAt = e->position();
    if (QLineF(m_pressAt, m_dragAt).length() > 12) m_moved = true;
    update();
}

void TokenTray::mouseReleaseEvent(QMouseEvent* e) {
    // A tap on a kind puts one in as a drag onto the tray does; a drag let go elsewhere puts none.
    if (m_dragKind >= 0 && (!m_moved || trayRect().contains(e->position()))) put(m_dragKind);
    if (m_pressToken >= 0 && tokenRect(m_pressToken).contains(e->position())) takeBack(m_pressToken);
    m_dragKind = m_pressToken = -1;
    m_moved = false;
    update();
}

void TokenTray::keyPressEvent(QKeyEvent* e) {
    keysUsed();
    const int n = static_cast<int>(m_kinds.size());
    switch (e->key()) {
        case Qt::Key_Left:
            if (!m_holding) m_key = std::max(0, m_key - 1);
            break;
        case Qt::Key_Right:
            if (!m_holding) m_key = std::min(n - 1, m_key + 1);
            break;
        case Qt::Key_Up:
            if (m_holding) m_overTray = true;
            break;
        case Qt::Key_Down:
            if (m_holding) m_overTray = false;
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!m_holding) {
                m_holding = true;
                m_overTray = false;
            } else {
                if (m_overTray) put(m_key);
                m_holding = m_overTray = false;
            }
            break;
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            takeBack(count() - 1);
            break;
        default:
            return QWidget::keyPressEvent(e);
    }
    named();
    update();
}

void TokenTray::focusOutEvent(QFocusEvent* e) {
    m_holding = m_overTray = false;  // a thing lifted by the keys is put back in the row
    ActingControl::focusOutEvent(e);
}

}  // namespace sxxxs
