// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "kit/pictures.h"
#include "kit/sound.h"
#include "kit/style.h"
#include "ui/keyboard.h"

namespace kit {

namespace {

// A picture button as assistive tools see it: a push button with its spoken name, pressed by their
// "press" action as by a click.
class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(PictureButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) return static_cast<PictureButton*>(widget())->spokenName();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // Later, from the event loop: the press may run a round's ending with a loop of its own,
            // and the assistive tool waits for the answer to its call.
            QMetaObject::invokeMethod(
                widget(),
                [button = QPointer<PictureButton>(static_cast<PictureButton*>(widget()))] {
                    if (button) button->press();
                },
                Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* pictureButtonAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("kit::PictureButton") && object && object->isWidgetType())
        return new PictureButtonAccessible(static_cast<PictureButton*>(object));
    return nullptr;
}

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(pictureButtonAccessible);
        return true;
    }();
    (void)installed;
}

// The picture buttons an arrow key can go to: those shown and enabled in the same window.
PictureButton* nearestInDirection(PictureButton* from, int key) {
    const QPoint here = from->mapTo(from->window(), from->rect().center());
    PictureButton* best = nullptr;
    double bestScore = 0;
    for (PictureButton* other : from->window()->findChildren<PictureButton*>()) {
        if (other == from || !other->isVisibleTo(from->window()) || !other->isEnabled() ||
            other->focusPolicy() == Qt::NoFocus)
            continue;
        const QPoint there = other->mapTo(from->window(), other->rect().center());
        const int dx = there.x() - here.x();
        const int dy = there.y() - here.y();
        // Along the key's direction by at least a little; the other axis counts double, so the
        // button straight ahead wins over one diagonally nearer.
        double along = 0, across = 0;
        switch (key) {
            case Qt::Key_Left:
                along = -dx, across = dy;
                break;
            case Qt::Key_Right:
                along = dx, across = dy;
                break;
            case Qt::Key_Up:
                along = -dy, across = dx;
                break;
            case Qt::Key_Down:
                along = dy, across = dx;
                break;
            default:
                return nullptr;
        }
        if (along <= 4) continue;
        const double score = along + 2 * std::abs(across);
        if (!best || score < bestScore) {
            best = other;
            bestScore = score;
        }
    }
    return best;
}

// Chinese (and the marks between its characters) may break between any two characters.
bool isCjk(QChar c) {
    const ushort u = c.unicode();
    return c.script() == QChar::Script_Han || (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF);
}

// Closing marks stay with what they close, opening marks with what they open.
bool noBreakBefore(QChar c) { return QStringLiteral("，。！？、；：）》」』”’…·,.!?;:)").contains(c); }
bool noBreakAfter(QChar c) { return QStringLiteral("（《「『“‘(").contains(c); }

// After these a Chinese phrase ends: the line breaks there when it can.
bool endsAPhrase(QChar c) { return QStringLiteral("，。！？、；：").contains(c); }

// `text` on two lines, broken at a space, or between characters where one is Chinese: after a
// Chinese phrase's mark where one fits, else where the lines come out most even. With `within`, only
// a break whose both lines are at most `width` wide; empty when there is none.
QStringList twoLinesOf(const QString& text, const QFontMetricsF& fm, qreal width, bool within) {
    QStringList best;
    qreal bestWidest = 0;
    bool bestAtPhrase = false;
    for (int i = 1; i < text.size(); ++i) {
        QString first, second;
        const QChar before = text[i - 1], here = text[i];
        if (here == u' ') {
            first = text.left(i).trimmed();
            second = text.mid(i + 1).trimmed();
        } else if ((isCjk(before) || isCjk(here)) && before != u' ' && !here.isLowSurrogate() &&
                   !noBreakBefore(here) && !noBreakAfter(before)) {
            first = text.left(i);
            second = text.mid(i);
        } else {
            continue;
        }
        if (first.isEmpty() || second.isEmpty()) continue;
        const qreal widest = std::max(fm.horizontalAdvance(first), fm.horizontalAdvance(second));
        if (within && widest > width) continue;
        const bool atPhrase = endsAPhrase(before);
        if (best.isEmpty() || (atPhrase && !bestAtPhrase) ||
            (atPhrase == bestAtPhrase && widest < bestWidest)) {
            best = {first, second};
            bestWidest = widest;
            bestAtPhrase = atPhrase;
        }
    }
    return best;
}

struct FittedCaption {
    QFont font;
    int size = 0;
    QStringList lines;
    qreal lineHeight = 0;
    bool fits = true;
};

// Two lines sit closer than the font's own line height (which leaves room for marks above and below
// that captions do not have), as Chinese is set.
qreal wrappedLineHeight(const QFontMetricsF& fm, int size) { return std::min(fm.height(), size * 1.3); }

// The caption in `width` x `oneLine` (two lines within `twoLines`, or `twoLinesAtFloor` at the floor),
// from `start` pixels down: at each size one line if it fits, else two, and only then a smaller size,
// never below the readable floor. A caption that does not fit even there is drawn at the floor with
// its lines cut short ("…") rather than in letters too small to read.
FittedCaption fitCaption(const QString& text, qreal width, qreal oneLine, qreal twoLines,
                         qreal twoLinesAtFloor, int start) {
    const int floor = PictureButton::kMinCaptionPx;
    FittedCaption f;
    for (int size = std::max(start, floor);; size = std::max(floor, size - 2)) {
        f.size = size;
        f.font = style::font(size, true);
        const QFontMetricsF fm(f.font);
        f.lineHeight = fm.height();
        if (fm.horizontalAdvance(text) <= width && fm.height() <= oneLine) {
            f.lines = QStringList{text};
            return f;
        }
        f.lineHeight = wrappedLineHeight(fm, size);
        if (2 * f.lineHeight <= (size == floor ? twoLinesAtFloor : twoLines)) {
            f.lines = twoLinesOf(text, fm, width, true);
            if (!f.lines.isEmpty()) return f;
        }
        if (size == floor) break;
    }
    f.fits = false;
    const QFontMetricsF fm(f.font);
    f.lines = 2 * f.lineHeight <= twoLinesAtFloor ? twoLinesOf(text, fm, width, false) : QStringList{};
    if (f.lines.isEmpty()) {
        f.lines = QStringList{text};
        f.lineHeight = fm.height();
    }
    for (QString& line : f.lines) line = fm.elidedText(line, Qt::ElideRight, width);
    return f;
}

// Inside the face, where the picture and the caption go.
QRectF innerArea(const QRect& button) { return QRectF(button).adjusted(15, 15, -15, -18); }

// The least a picture keeps beside a caption that needs two lines at the floor.
constexpr qreal kLeastPicture = 20;

// A caption alone fills the face. Under a picture, one line takes what it needs (the picture the
// rest, as small buttons always had it); two lines are taken where they leave the picture half, and
// at the floor where they leave it at least kLeastPicture: a smaller picture rather than words cut.
FittedCaption fitButtonCaption(const QString& caption, const QRectF& inner, bool hasArt) {
    if (!hasArt)
        return fitCaption(caption, inner.width(), inner.height(), inner.height(), inner.height(),
                          int(std::min(inner.height() * 0.6, 72.0)));
    return fitCaption(caption, inner.width(), inner.height(), inner.height() * 0.5 - 4,
                      inner.height() - kLeastPicture - 4, int(std::clamp(inner.height() * 0.16, 18.0, 40.0)));
}

void drawCaption(QPainter& p, const FittedCaption& f, const QRectF& area) {
    p.setFont(f.font);
    p.setPen(style::kInk);
    const qreal top = area.center().y() - f.lines.size() * f.lineHeight / 2;
    for (int i = 0; i < f.lines.size(); ++i)
        p.drawText(QRectF(area.left(), top + i * f.lineHeight, area.width(), f.lineHeight), Qt::AlignCenter,
                   f.lines[i]);
}

}  // namespace

// The button's state lives in a child QObject so that Qt frees it with the button.
struct PictureButton::State : QObject {
    explicit State(QObject* owner) : QObject(owner) {}
    QString picture;
    QString caption;
    QColor colour = style::kSoft;
    bool selected = false;
    bool hover = false;
    std::function<void(QPainter&, const QRectF&)> paint;
    QVariantAnimation* wiggle = nullptr;
    qreal offset = 0;
    QPixmap pixmap;  // the picture at its last drawn size
    int pixmapSize = 0;
    qreal pixmapDpr = 0;
};

PictureButton::PictureButton(const QString& picture, const QString& caption, QWidget* parent)
    : QWidget(parent), s(new State(this)) {
    s->picture = picture;
    s->caption = caption;
    setMinimumSize(64, 64);
    setAttribute(Qt::WA_Hover);
    // The keyboard reaches every button; a press of the pointer does not move the keyboard's place,
    // so a ring appears only for a child (or a grown-up) who uses the keys.
    setFocusPolicy(Qt::TabFocus);
    installAccessibleFactory();
    keyboard::watchInput();
}

QString PictureButton::spokenName() const {
    if (!accessibleName().isEmpty()) return accessibleName();
    if (!s->caption.isEmpty()) return s->caption;
    QString words = s->picture;
    return words.replace(QLatin1Char('-'), QLatin1Char(' '));
}

void PictureButton::press() {
    playCue(Cue::Tap);
    emit clicked();
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (keyboard::pressKey(event, [this] { press(); })) return;
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (PictureButton* next = nearestInDirection(this, event->key())) {
                next->setFocus(Qt::TabFocusReason);
                return;
            }
            break;
        default:
            break;
    }
    QWidget::keyPressEvent(event);
}

void PictureButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    keyboard::focusIn(this, event);
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void PictureButton::setPicture(const QString& picture) {
    s->picture = picture;
    s->pixmap = {};
    update();
}

void PictureButton::setCaption(const QString& caption) {
    s->caption = caption;
    update();
}

void PictureButton::setColor(const QColor& color) {
    s->colour = color;
    update();
}

void PictureButton::setSelected(bool selected) {
    s->selected = selected;
    update();
}

void PictureButton::setPainter(std::function<void(QPainter&, const QRectF&)> paint) {
    s->paint = std::move(paint);
    update();
}

void PictureButton::wiggle() {
    if (!s->wiggle) {
        s->wiggle = new QVariantAnimation(s);
        s->wiggle->setStartValue(0.0);
        s->wiggle->setEndValue(1.0);
        s->wiggle->setDuration(520);
        connect(s->wiggle, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            const qreal t = v.toReal();
            // Three shrinking swings: a "no, not this one" shake, never a jump.
            s->offset = std::sin(t * 6 * M_PI) * (1 - t) * 14;
            update();
        });
        connect(s->wiggle, &QVariantAnimation::finished, this, [this] {
            s->offset = 0;
            update();
        });
    }
    s->wiggle->stop();
    s->wiggle->start();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(s->offset, 0);
    const qreal lift = s->hover ? 2 : 0;
    QRectF face = QRectF(rect()).adjusted(5, 5 - lift, -5, -8 - lift);
    const qreal radius = std::min<qreal>(22, std::min(face.width(), face.height()) / 5);
    QColor fill = s->colour;
    if (s->hover) fill = fill.lighter(110);
    style::drawPanel(p, face, fill, radius);
    if (s->selected) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(style::kAccent, 6));
        p.drawRoundedRect(face.adjusted(-2, -2, 2, 2), radius + 2, radius + 2);
    }
    if (keyboard::ringShown(this)) {
        // The keyboard's place: a blue ring with a white rim, outside the face, seen on any colour.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 8));
        p.drawRoundedRect(face.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
        p.setPen(QPen(keyboard::kRing, 5));
        p.drawRoundedRect(face.adjusted(-1, -1, 1, 1), radius + 1, radius + 1);
    }
    if (s->hover) {
        // The hover light: a soft white glow along the top edge.
        QLinearGradient glow(face.topLeft(), QPointF(face.left(), face.top() + face.height() * 0.5));
        glow.setColorAt(0, QColor(255, 255, 255, 90));
        glow.setColorAt(1, QColor(255, 255, 255, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawRoundedRect(face, radius, radius);
    }

    const QRectF inner = face.adjusted(10, 10, -10, -10);
    const bool hasArt = !s->picture.isEmpty() || s->paint;
    if (!hasArt) {
        if (s->caption.isEmpty()) return;
        drawCaption(p, fitButtonCaption(s->caption, inner, false), inner);
        return;
    }
    qreal captionHeight = 0;
    FittedCaption caption;
    if (!s->caption.isEmpty()) {
        caption = fitButtonCaption(s->caption, inner, true);
        captionHeight = caption.lines.size() * caption.lineHeight + 4;
    }
    const qreal side = std::max<qreal>(8, std::min(inner.width(), inner.height() - captionHeight));
    const QRectF art(inner.center().x() - side / 2, inner.top() + (inner.height() - captionHeight - side) / 2,
                     side, side);
    if (s->paint) {
        p.save();
        s->paint(p, art);
        p.restore();
    } else {
        const int logical = static_cast<int>(std::floor(side));
        const qreal dpr = devicePixelRatioF();
        if (s->pixmap.isNull() || s->pixmapSize != logical || s->pixmapDpr != dpr) {
            s->pixmap = kit::picture(s->picture, logical, dpr);
            s->pixmapSize = logical;
            s->pixmapDpr = dpr;
        }
        if (!s->pixmap.isNull()) p.drawPixmap(QPointF(art.left(), art.top()), s->pixmap);
    }
    if (captionHeight > 0)
        drawCaption(p, caption,
                    QRectF(inner.left(), inner.bottom() - captionHeight, inner.width(), captionHeight));
}

PictureButton::CaptionLayout PictureButton::captionLayout() const {
    CaptionLayout layout;
    if (s->caption.isEmpty()) return layout;
    const FittedCaption f =
        fitButtonCaption(s->caption, innerArea(rect()), !s->picture.isEmpty() || s->paint);
    layout.pixelSize = f.size;
    layout.lines = f.lines;
    layout.fits = f.fits;
    return layout;
}

void PictureButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A single press is enough: small children rarely release where they pressed.
    press();
}

void PictureButton::enterEvent(QEnterEvent*) {
    s->hover = true;
    update();
}

void PictureButton::leaveEvent(QEvent*) {
    s->hover = false;
    update();
}

ChoiceGrid::ChoiceGrid(QWidget* parent) : QWidget(parent) {}

void ChoiceGrid::setChoices(const std::vector<Choice>& choices) {
    // A child playing with the keys keeps playing with them: the new first choice takes the focus
    // the old choices had.
    bool hadFocus = false;
    for (PictureButton* b : m_buttons) {
        hadFocus = hadFocus || b->hasFocus();
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
        const Choice& c = choices[i];
        auto* button = new PictureButton(c.picture, c.caption, this);
        if (c.paint) button->setPainter(c.paint);
        if (!c.name.isEmpty()) button->setAccessibleName(c.name);
        button->setColor(QColor(0xFF, 0xFF, 0xFF));
        connect(button, &PictureButton::clicked, this, [this, i] { emit chosen(i); });
        m_buttons.push_back(button);
        button->show();
    }
    layoutButtons();
    if (hadFocus && !m_buttons.empty()) m_buttons.front()->setFocus(Qt::TabFocusReason);
}

PictureButton* ChoiceGrid::button(int index) const {
    return index >= 0 && index < count() ? m_buttons[index] : nullptr;
}

int ChoiceGrid::count() const { return static_cast<int>(m_buttons.size()); }

void ChoiceGrid::resizeEvent(QResizeEvent*) { layoutButtons(); }

void ChoiceGrid::layoutButtons() {
    const int n = count();
    if (n == 0) return;
    const int columns = n <= 3 ? n : n == 4 ? 2 : 3;
    const int rows = (n + columns - 1) / columns;
    const int gap = 24;
    const int cell = std::max(
        64, std::min((width() - (columns + 1) * gap) / columns, (height() - (rows + 1) * gap) / rows));
    const int top = (height() - rows * cell - (rows - 1) * gap) / 2;
    for (int i = 0; i < n; ++i) {
        const int row = i / columns;
        // A short last row is centred under the full ones.
        const int inRow = std::min(columns, n - row * columns);
        const int left = (width() - inRow * cell - (inRow - 1) * gap) / 2;
        m_buttons[i]->setGeometry(left + (i % columns) * (cell + gap), top + row * (cell + gap), cell, cell);
    }
}

NumberPad::NumberPad(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setSpacing(10);
    grid->setContentsMargins(0, 0, 0, 0);
    auto addKey = [&](const QString& caption, int row, int column, std::function<void()> action) {
        auto* key = new PictureButton(QString(), caption, this);
        key->setMinimumSize(72, 72);
        key->setColor(QColor(0xFF, 0xFF, 0xFF));
        grid->addWidget(key, row, column);
        connect(key, &PictureButton::clicked, this, std::move(action));
        return key;
    };
    for (int digit = 1; digit <= 9; ++digit) {
        addKey(QString::number(digit), (digit - 1) / 3, (digit - 1) % 3, [this, digit] {
            if (m_text.size() >= m_maxDigits) return;
            m_text += QString::number(digit);
            emit changed(m_text);
        });
    }
    auto* erase = addKey(QString(), 3, 0, [this] {
        if (m_text.isEmpty()) return;
        m_text.chop(1);
        emit changed(m_text);
    });
    erase->setColor(style::kSoft);
    erase->setAccessibleName(QStringLiteral("删掉一个"));
    erase->setPainter([](QPainter& p, const QRectF& r) {
        // A "take one back" key: a left-pointing tag with a small cross.
        const QRectF b =
            r.adjusted(r.width() * 0.12, r.height() * 0.25, -r.width() * 0.12, -r.height() * 0.25);
        QPainterPath tag;
        tag.moveTo(b.left(), b.center().y());
        tag.lineTo(b.left() + b.height() / 2, b.top());
        tag.lineTo(b.right(), b.top());
        tag.lineTo(b.right(), b.bottom());
        tag.lineTo(b.left() + b.height() / 2, b.bottom());
        tag.closeSubpath();
        p.setPen(QPen(style::kInk, std::max<qreal>(2, r.width() / 22), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tag);
        const QPointF c(b.center().x() + b.height() / 5, b.center().y());
        const qreal k = b.height() / 5;
        p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
        p.drawLine(c + QPointF(-k, k), c + QPointF(k, -k));
    });
    addKey(QStringLiteral("0"), 3, 1, [this] {
        if (m_text.size() >= m_maxDigits || m_text == QStringLiteral("0")) return;
        m_text += QLatin1Char('0');
        emit changed(m_text);
    });
    auto* ok = addKey(QString(), 3, 2, [this] {
        if (m_text.isEmpty()) return;
        emit entered(m_text.toInt());
    });
    ok->setColor(style::kGood);
    ok->setAccessibleName(QStringLiteral("好了"));
    ok->setPainter([](QPainter& p, const QRectF& r) {
        QPainterPath tick;
        tick.moveTo(r.left() + r.width() * 0.2, r.top() + r.height() * 0.52);
        tick.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.72);
        tick.lineTo(r.left() + r.width() * 0.8, r.top() + r.height() * 0.3);
        p.setPen(
            QPen(Qt::white, std::max<qreal>(3, r.width() / 9), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    });
}

QString NumberPad::text() const { return m_text; }

void NumberPad::clear() {
    if (m_text.isEmpty()) return;
    m_text.clear();
    emit changed(m_text);
}

void NumberPad::setMaxDigits(int digits) { m_maxDigits = std::max(1, digits); }

}  // namespace kit
