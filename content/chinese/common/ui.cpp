// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include <kit/round.h>
#include <kit/style.h>

namespace yw {

void drawPinyin(QPainter& p, const QRectF& rect, const QString& text, const QColor& ink, bool grid) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (grid) kit::style::drawFourLineGrid(p, rect);
    const qreal step = rect.height() / 3.0;
    // Size the font so that its x-height fills the middle space, then narrow it if the word is wide.
    QFont f = kit::style::latinFont(100);
    const qreal xHeight = QFontMetricsF(f).xHeight();
    qreal size = 100.0 * step * 0.96 / xHeight;
    f.setPixelSize(int(size));
    const qreal width = QFontMetricsF(f).horizontalAdvance(text);
    if (width > rect.width() * 0.92) {
        size *= rect.width() * 0.92 / width;
        f.setPixelSize(int(size));
    }
    p.setFont(f);
    p.setPen(ink);
    const QFontMetricsF m(f);
    const qreal baseline = rect.top() + 2 * step;
    p.drawText(QPointF(rect.center().x() - m.horizontalAdvance(text) / 2, baseline), text);
    p.restore();
}

void drawPinyinCard(QPainter& p, const QRectF& rect, const QString& text) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect, rect.height() / 10, rect.height() / 10);
    p.restore();
    if (rect.height() < 60) {
        // Too small for the four lines to help: just the letters, as large as the card allows.
        p.save();
        QFont f = kit::style::latinFont(int(rect.height() * 0.62));
        while (f.pixelSize() > 10 && QFontMetricsF(f).horizontalAdvance(text) > rect.width() * 0.9)
            f.setPixelSize(f.pixelSize() - 1);
        p.setFont(f);
        p.setPen(kit::style::kInk);
        p.drawText(rect, Qt::AlignCenter, text);
        p.restore();
        return;
    }
    drawPinyin(
        p,
        rect.adjusted(rect.width() * 0.06, rect.height() * 0.1, -rect.width() * 0.06, -rect.height() * 0.1),
        text, kit::style::kInk);
}

void drawToneShape(QPainter& p, const QRectF& rect, int tone, const QColor& ink) {
    // Pitch levels 1 (low) to 5 (high) at the start, middle and end of the syllable.
    static const int kLevels[5][3] = {{0, 0, 0}, {5, 5, 5}, {3, 4, 5}, {2, 1, 4}, {5, 3, 1}};
    if (tone < 1 || tone > 4) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen guide(QColor(0xD8, 0xCC, 0xBE), 1.5);
    p.setPen(guide);
    for (int level = 1; level <= 5; ++level) {
        const qreal y = rect.bottom() - (level - 1) * rect.height() / 4;
        p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    QPainterPath line;
    for (int k = 0; k < 3; ++k) {
        const QPointF at(rect.left() + k * rect.width() / 2,
                         rect.bottom() - (kLevels[tone][k] - 1) * rect.height() / 4);
        if (k == 0)
            line.moveTo(at);
        else
            line.lineTo(at);
    }
    p.setPen(QPen(ink, std::max<qreal>(3, rect.height() / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.restore();
}

void drawStrokeAlone(QPainter& p, const QRectF& rect, const QPainterPath& outline, const QColor& ink) {
    const QRectF box = outline.boundingRect();
    if (box.isEmpty()) return;
    // Fitted to the tile, but never blown up past 2.2 times the size it has in a character filling the
    // tile (a 1024-unit box): a short stroke (点) keeps its shape and size among the others instead of
    // swelling into a blob.
    const qreal fit = std::min(rect.width() / box.width(), rect.height() / box.height()) * 0.9;
    const qreal scale = std::min(fit, 2.2 * std::min(rect.width(), rect.height()) / 1024.0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Centre the stroke, turning the data's y axis down.
    p.translate(rect.center());
    p.scale(scale, -scale);
    p.translate(-box.center());
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(outline);
    p.restore();
}

void drawHanzi(QPainter& p, const QRectF& rect, const QString& hanzi, const QColor& ink) {
    p.save();
    p.setFont(kit::style::kaiFont(
        int(std::min(rect.width() / std::max<qsizetype>(1, hanzi.size()), rect.height()) * 0.86)));
    p.setPen(ink);
    p.drawText(rect, Qt::AlignCenter, hanzi);
    p.restore();
}

void drawText(QPainter& p, const QRectF& rect, const QString& text, int pixelSize, const QColor& ink,
              int flags, bool bold) {
    p.save();
    QFont f = kit::style::font(pixelSize, bold);
    auto overflows = [&] {
        const QRectF used = QFontMetricsF(f).boundingRect(rect, flags, text);
        return used.height() > rect.height() || used.width() > rect.width();
    };
    while (pixelSize > 12 && overflows()) {
        pixelSize -= 2;
        f = kit::style::font(pixelSize, bold);
    }
    p.setFont(f);
    p.setPen(ink);
    p.drawText(rect, flags, text);
    p.restore();
}

FaceButton::FaceButton(Paint paint, QWidget* parent) : kit::PictureButton({}, {}, parent) {
    m_face = new Canvas(std::move(paint), this);
    // Only a face: the press, the hover light and the pointer all belong to the button.
    m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FaceButton::setFacePaint(Paint paint) { m_face->setPaint(std::move(paint)); }

void FaceButton::resizeEvent(QResizeEvent*) { m_face->setGeometry(faceArea(size())); }

TileGrid::TileGrid(int columns, QWidget* parent) : QWidget(parent), m_columns(columns) {}

kit::PictureButton* TileGrid::add(const QString& picture, const QString& caption, Paint paint) {
    kit::PictureButton* tile =
        paint ? new FaceButton(std::move(paint), this) : new kit::PictureButton(picture, caption, this);
    tile->setColor(kit::style::bright(int(m_tiles.size())));
    const int index = int(m_tiles.size());
    connect(tile, &kit::PictureButton::clicked, this, [this, index] { emit clicked(index); });
    m_tiles.push_back(tile);
    tile->show();
    layoutTiles();
    return tile;
}

void TileGrid::clear() {
    // Hidden at once: the tiles go when control is back in the event loop, and until then they must
    // not be seen (or pressed) beside the new ones.
    for (auto* t : m_tiles) {
        t->hide();
        t->deleteLater();
    }
    m_tiles.clear();
}

void TileGrid::resizeEvent(QResizeEvent*) { layoutTiles(); }

void TileGrid::layoutTiles() {
    const int n = int(m_tiles.size());
    if (n == 0) return;
    const int rows = std::max(m_minimumRows, (n + m_columns - 1) / m_columns);
    const qreal w = qreal(width()) / m_columns;
    const qreal h = qreal(height()) / rows;
    for (int i = 0; i < n; ++i)
        m_tiles[size_t(i)]->setGeometry(QRectF((i % m_columns) * w, (i / m_columns) * h, w, h).toRect());
}

void addNeighbourButtons(QWidget* page, const QRect& previous, const QRect& next, int index, int count,
                         const std::function<void(int)>& open) {
    auto* back = new kit::PictureButton({}, QStringLiteral("上一个"), page);
    back->setGeometry(previous);
    back->setVisible(index > 0);
    QObject::connect(back, &kit::PictureButton::clicked, page, [open, index] { open(index - 1); });
    auto* forward = new kit::PictureButton({}, QStringLiteral("下一个"), page);
    forward->setGeometry(next);
    forward->setVisible(index + 1 < count);
    QObject::connect(forward, &kit::PictureButton::clicked, page, [open, index] { open(index + 1); });
}

struct QuizPage::State {
    kit::Round round;
};

void openGame(kit::Activity& activity, std::function<void()> back, MakeQuestion make) {
    activity.setBackAction(std::move(back));
    activity.setPage(new QuizPage(activity, std::move(make), 10, 3));
}

QuizPage::QuizPage(kit::Activity& activity, MakeQuestion make, int questions, int maxLevel,
                   const QString& game)
    : m_activity(activity),
      m_make(std::move(make)),
      m_questions(questions),
      m_maxLevel(maxLevel),
      m_rng(std::random_device{}()),
      m_state(std::make_shared<State>(State{kit::Round(questions)})) {
    if (!game.isEmpty()) {
        m_record = std::make_unique<kit::Progress>(QString::fromUtf8(activity.info().id), game);
        activity.setGame(game);
    }
    m_show = new Canvas({}, this);
    m_listen =
        new kit::PictureButton(QStringLiteral("speaker-high-volume"), QStringLiteral("再听一遍"), this);
    connect(m_listen, &kit::PictureButton::clicked, &m_activity, &kit::Activity::listenAgain);
    m_grid = new kit::ChoiceGrid(this);
    connect(m_grid, &kit::ChoiceGrid::chosen, this, &QuizPage::chosen);
    QTimer::singleShot(0, this, &QuizPage::next);
}

void QuizPage::resizeEvent(QResizeEvent*) { layoutParts(); }

int QuizPage::level() const { return m_record ? m_record->level() : m_activity.progress().level(); }

void QuizPage::layoutParts() {
    const int top = 210;
    m_show->setGeometry(0, 8, width(), top - 8);
    m_listen->setGeometry(width() / 2 - 90, 20, 180, top - 30);
    m_grid->setGeometry(30, top, width() - 60, height() - top - 30);
}

void QuizPage::next() {
    m_waiting = false;
    m_answered = false;
    m_activity.showRound(m_state->round.asked(), m_state->round.questions());
    m_current = m_make(level(), m_rng);
    m_show->setPaint(m_current.show);
    m_show->setVisible(bool(m_current.show));
    m_listen->setVisible(!m_current.show);
    m_grid->setChoices(m_current.choices);
    // Drawn faces have no caption: a screen reader says what the face shows.
    for (int i = 0; i < m_grid->count() && i < m_current.names.size(); ++i)
        m_grid->button(i)->setAccessibleName(m_current.names[i]);
    layoutParts();
    m_activity.instruct(m_current.prompt);
}

void QuizPage::chosen(int index) {
    if (m_waiting) return;
    const bool right = index == m_current.answer;
    m_state->round.answer(right);
    if (!m_answered && !m_current.item.isEmpty()) m_activity.mastery().record(m_current.item, right);
    m_answered = true;
    if (!right) {
        m_activity.encourage(m_grid->button(index));
        return;
    }
    m_waiting = true;
    m_grid->button(index)->setSelected(true);
    m_activity.celebrate(m_grid->button(index));
    // Said whole after the praise (the voice queues it), so the next question cannot cut its end.
    kit::SpeechJob* answer = m_current.afterRight.empty()
                                 ? nullptr
                                 : kit::voice().say(m_current.afterRight, this, kit::Voice::Turn::Whole);
    if (!m_state->round.done()) {
        if (!answer) {
            QTimer::singleShot(2000, this, &QuizPage::next);
            return;
        }
        // The next question comes when the answer has been heard, after a moment to look.
        const auto moveOn = [this] { QTimer::singleShot(500, this, &QuizPage::next); };
        connect(answer, &kit::SpeechJob::finished, this, moveOn);
        connect(answer, &kit::SpeechJob::cut, this, moveOn);
        return;
    }
    const int stars = m_state->round.stars();
    const bool up = m_state->round.levelUp();
    QTimer::singleShot(1800, this, [this, stars, up] {
        m_activity.addStars(stars);
        if (m_record) {
            // The game's own level; the activity's record keeps all the stars and the highest level.
            m_record->addStars(stars);
            if (up && m_record->level() < m_maxLevel) m_record->setLevel(m_record->level() + 1);
            m_record->save();
            if (m_record->level() > m_activity.progress().level()) m_activity.setLevel(m_record->level());
        } else if (up && m_activity.progress().level() < m_maxLevel) {
            m_activity.setLevel(m_activity.progress().level() + 1);
        }
        // The page may be gone by the time the child touches "again" (back to the first screen).
        m_activity.roundFinished(stars, this, [this] {
            m_state->round = kit::Round(m_questions);
            next();
        });
    });
}

}  // namespace yw
