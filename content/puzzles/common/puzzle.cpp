// SPDX-License-Identifier: GPL-3.0-or-later
#include "puzzle.h"

#include <kit/kit.h>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace zlkfs {

PuzzleTable::PuzzleTable(QWidget* parent) : ChoicePage(parent) {
    setMouseTracking(false);
    setAccessibleName(QStringLiteral("拼图"));
}

void PuzzleTable::start(const QImage& picture, const PuzzleSetup& setup, unsigned seed) {
    m_setup = setup;
    m_picture = picture;
    m_cell = QSizeF(setup.board.width() / setup.cols, setup.board.height() / setup.rows);
    std::mt19937 rng(seed);
    const jigsaw::Cut cut = jigsaw::makeCut(setup.cols, setup.rows, rng);
    m_margin = setup.shaped ? jigsaw::kTabReach * std::min(m_cell.width(), m_cell.height()) + 2 : 0;
    m_pieces.clear();
    const qreal dpr = devicePixelRatioF() > 0 ? devicePixelRatioF() : qGuiApp->devicePixelRatio();
    const double sx = picture.width() / setup.board.width(), sy = picture.height() / setup.board.height();
    for (int r = 0; r < setup.rows; ++r)
        for (int c = 0; c < setup.cols; ++c) {
            Piece piece;
            piece.col = c;
            piece.row = r;
            piece.group = static_cast<int>(m_pieces.size());
            QPainterPath outline;
            if (setup.shaped)
                outline = jigsaw::piecePath(cut, c, r, m_cell)
                              .translated(-c * m_cell.width(), -r * m_cell.height());
            else
                outline.addRect(QRectF(QPointF(0, 0), m_cell));
            piece.outline = outline;
            const QSizeF full = m_cell + QSizeF(2 * m_margin, 2 * m_margin);
            QPixmap image((full * dpr).toSize());
            image.setDevicePixelRatio(dpr);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.translate(m_margin, m_margin);
            p.setClipPath(outline);
            const QRectF src((c * m_cell.width() - m_margin) * sx, (r * m_cell.height() - m_margin) * sy,
                             full.width() * sx, full.height() * sy);
            p.drawImage(QRectF(QPointF(-m_margin, -m_margin), full), picture, src);
            p.setClipping(false);
            p.setPen(QPen(QColor(255, 255, 255, 200), 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawPath(outline);
            p.end();
            piece.image = image;
            // Scattered over the given areas, wholly inside them.
            const QRectF& area = setup.scatter[static_cast<size_t>(rng() % setup.scatter.size())];
            std::uniform_real_distribution<double> ux(
                area.left() + m_margin,
                std::max(area.left() + m_margin, area.right() - m_cell.width() - m_margin));
            std::uniform_real_distribution<double> uy(
                area.top() + m_margin,
                std::max(area.top() + m_margin, area.bottom() - m_cell.height() - m_margin));
            piece.at = QPointF(ux(rng), uy(rng));
            m_pieces.push_back(piece);
        }
    m_trayScale = 1;
    if (!setup.tray.isEmpty()) {
        const jigsaw::Tray tray = jigsaw::trayLayout(setup.tray, m_cell + QSizeF(2 * m_margin, 2 * m_margin),
                                                     static_cast<int>(m_pieces.size()));
        if (tray.places.size() == m_pieces.size()) {
            m_trayScale = tray.scale;
            std::vector<QRectF> places = tray.places;
            std::shuffle(places.begin(), places.end(), rng);
            for (size_t i = 0; i < m_pieces.size(); ++i) {
                m_pieces[i].inTray = true;
                m_pieces[i].place = places[i];
                m_pieces[i].at = places[i].topLeft() + QPointF(m_margin, m_margin);
            }
        }
    }
    m_order.resize(m_pieces.size());
    for (size_t i = 0; i < m_order.size(); ++i) m_order[i] = static_cast<int>(i);
    std::shuffle(m_order.begin(), m_order.end(), rng);
    m_dragGroup = -1;
    m_held = -1;
    keys().reset();
    update();
}

void PuzzleTable::setGhost(bool on) {
    m_setup.ghost = on;
    update();
}

int PuzzleTable::placed() const {
    return static_cast<int>(
        std::count_if(m_pieces.begin(), m_pieces.end(), [](const Piece& p) { return p.locked; }));
}

QPointF PuzzleTable::home(int i) const {
    const Piece& p = m_pieces[static_cast<size_t>(i)];
    return m_setup.board.topLeft() + QPointF(p.col * m_cell.width(), p.row * m_cell.height());
}

int PuzzleTable::pieceAt(QPointF point) const {
    for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
        const Piece& p = m_pieces[static_cast<size_t>(*it)];
        if (p.locked) continue;
        if (p.inTray) {
            const QPointF local = (point - p.place.topLeft()) / m_trayScale - QPointF(m_margin, m_margin);
            if (p.outline.contains(local)) return *it;
            continue;
        }
        if (p.outline.contains(point - p.at)) return *it;
    }
    return -1;
}

void PuzzleTable::raiseGroup(int group) {
    std::stable_partition(m_order.begin(), m_order.end(),
                          [&](int i) { return m_pieces[static_cast<size_t>(i)].group != group; });
}

void PuzzleTable::moveGroup(int group, QPointF delta) {
    QRectF dirty;
    for (Piece& p : m_pieces)
        if (p.group == group) {
            const QRectF before(p.at - QPointF(m_margin, m_margin),
                                m_cell + QSizeF(2 * m_margin, 2 * m_margin));
            p.at += delta;
            dirty |= before | before.translated(delta);
        }
    update(
        dirty.toAlignedRect().adjusted(-2, -2, 2, 2));  // only what moved: the drag keeps up with the pointer
}

void PuzzleTable::lift(int i, QPointF pointer) {
    Piece& p = m_pieces[static_cast<size_t>(i)];
    if (!p.inTray) return;
    const QPointF local = (pointer - p.place.topLeft()) / m_trayScale - QPointF(m_margin, m_margin);
    p.inTray = false;
    p.at = pointer - local;
    update();
}

void PuzzleTable::drop(int group) {
    const double snap = m_setup.snapShare * m_cell.width();
    // To the board: any piece of the group near its place brings the whole group home.
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        Piece& p = m_pieces[i];
        if (p.group != group) continue;
        const QPointF off = home(static_cast<int>(i)) - p.at;
        if (std::hypot(off.x(), off.y()) <= snap) {
            for (Piece& q : m_pieces)
                if (q.group == group) {
                    q.at += off;
                    q.locked = true;
                }
            kit::playCue(kit::Cue::Snap);
            emit snapped();
            update();
            if (placed() == pieces()) emit finished();
            return;
        }
    }
    // Let go over the tray, a single piece goes back to its place there.
    const auto backToTray = [&] {
        if (m_setup.tray.isEmpty()) return false;
        int count = 0, last = -1;
        for (size_t i = 0; i < m_pieces.size(); ++i)
            if (m_pieces[i].group == group) {
                ++count;
                last = static_cast<int>(i);
            }
        Piece& p = m_pieces[static_cast<size_t>(last)];
        if (count != 1 || p.place.isEmpty() ||
            !m_setup.tray.contains(p.at + QPointF(m_cell.width() / 2, m_cell.height() / 2)))
            return false;
        p.inTray = true;
        p.at = p.place.topLeft() + QPointF(m_margin, m_margin);
        update();
        return true;
    };
    if (!m_setup.joining) {
        backToTray();
        update();
        return;
    }
    // To a neighbour: a piece beside one of its true neighbours, at the right offset, joins it.
    for (size_t i = 0; i < m_pieces.size(); ++i) {
        const Piece& p = m_pieces[i];
        if (p.group != group) continue;
        for (size_t j = 0; j < m_pieces.size(); ++j) {
            const Piece& q = m_pieces[j];
            if (q.group == group || std::abs(q.col - p.col) + std::abs(q.row - p.row) != 1) continue;
            const QPointF want =
                q.at + QPointF((p.col - q.col) * m_cell.width(), (p.row - q.row) * m_cell.height());
            const QPointF off = want - p.at;
            if (std::hypot(off.x(), off.y()) > snap) continue;
            const int other = q.group;
            const bool locked = q.locked;
            for (Piece& r : m_pieces)
                if (r.group == group) {
                    r.at += off;
                    r.group = other;
                    r.locked = locked;
                }
            kit::playCue(kit::Cue::Snap);
            emit snapped();
            update();
            if (placed() == pieces()) emit finished();
            return;
        }
    }
    backToTray();
    update();
}

void PuzzleTable::dragPiece(int i, QPointF to) {
    const Piece& p = m_pieces[static_cast<size_t>(i)];
    if (p.locked) return;
    if (p.inTray) lift(i, p.place.center());
    m_dragGroup = p.group;
    raiseGroup(m_dragGroup);
    moveGroup(m_dragGroup, to - p.at);
    drop(m_dragGroup);
    m_dragGroup = -1;
}

std::vector<QRectF> PuzzleTable::choices() const {
    std::vector<QRectF> out;
    for (const Piece& p : m_pieces)
        out.push_back(p.locked ? QRectF() : p.inTray ? p.place : QRectF(p.at, m_cell));
    return out;
}

void PuzzleTable::takeChoice(int i) {
    Piece& p = m_pieces[static_cast<size_t>(i)];
    if (p.locked) return;
    if (p.inTray) lift(i, p.place.center());
    // Onto the board at once, on the cell nearest to it, so each arrow moves it one whole cell.
    const QRectF& b = m_setup.board;
    const int col = std::clamp(static_cast<int>(std::lround((p.at.x() - b.left()) / m_cell.width())), 0,
                               m_setup.cols - 1);
    const int row = std::clamp(static_cast<int>(std::lround((p.at.y() - b.top()) / m_cell.height())), 0,
                               m_setup.rows - 1);
    m_held = i;
    raiseGroup(p.group);
    moveGroup(p.group, b.topLeft() + QPointF(col * m_cell.width(), row * m_cell.height()) - p.at);
    kit::playCue(kit::Cue::Tap);
    update();
}

void PuzzleTable::putDownHeld() {
    if (m_held < 0) return;
    const int group = m_pieces[static_cast<size_t>(m_held)].group;
    m_held = -1;
    drop(group);
    update();
}

void PuzzleTable::keyPressEvent(QKeyEvent* e) {
    if (m_held < 0) {
        ChoicePage::keyPressEvent(e);
        return;
    }
    const Piece& p = m_pieces[static_cast<size_t>(m_held)];
    QPointF step;
    switch (e->key()) {
        case Qt::Key_Left:
            step = QPointF(-m_cell.width(), 0);
            break;
        case Qt::Key_Right:
            step = QPointF(m_cell.width(), 0);
            break;
        case Qt::Key_Up:
            step = QPointF(0, -m_cell.height());
            break;
        case Qt::Key_Down:
            step = QPointF(0, m_cell.height());
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            putDownHeld();
            return;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return;  // the piece is carried: Tab does not wander off with it
        default:
            ChoicePage::keyPressEvent(e);
            return;
    }
    // The carried piece stays on the board.
    const QPointF to = p.at + step;
    const QRectF b = m_setup.board.adjusted(-1, -1, 1, 1);
    if (!b.contains(QRectF(to, m_cell))) return;
    moveGroup(p.group, step);
    update();
}

void PuzzleTable::mousePressEvent(QMouseEvent* e) {
    putDownHeld();
    const int i = pieceAt(e->position());
    if (i < 0) return;
    lift(i, e->position());
    m_dragGroup = m_pieces[static_cast<size_t>(i)].group;
    m_lastPointer = e->position();
    raiseGroup(m_dragGroup);
    kit::playCue(kit::Cue::Tap);
    update();
}

void PuzzleTable::mouseMoveEvent(QMouseEvent* e) {
    if (m_dragGroup < 0) return;
    const QPointF delta = e->position() - m_lastPointer;
    m_lastPointer = e->position();
    moveGroup(m_dragGroup, delta);
}

void PuzzleTable::mouseReleaseEvent(QMouseEvent*) {
    if (m_dragGroup < 0) return;
    const int group = m_dragGroup;
    m_dragGroup = -1;
    drop(group);
}

void PuzzleTable::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setClipRegion(e->region());
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), QColor(0xF3, 0xE0, 0xBE));
    const QRectF board = m_setup.board;
    kit::style::drawPanel(p, board.adjusted(-8, -8, 8, 8), QColor(0xFF, 0xFD, 0xF6), 12);
    if (m_setup.ghost) {
        p.setOpacity(0.28);
        p.drawImage(board, m_picture);
        p.setOpacity(1.0);
    }
    p.setPen(QPen(QColor(0, 0, 0, 30), 1, Qt::DashLine));
    for (int c = 1; c < m_setup.cols; ++c)
        p.drawLine(QPointF(board.left() + c * m_cell.width(), board.top()),
                   QPointF(board.left() + c * m_cell.width(), board.bottom()));
    for (int r = 1; r < m_setup.rows; ++r)
        p.drawLine(QPointF(board.left(), board.top() + r * m_cell.height()),
                   QPointF(board.right(), board.top() + r * m_cell.height()));
    // Placed pieces first, then the loose ones in their order; the dragged group has a shadow.
    if (!m_setup.tray.isEmpty())
        kit::style::drawPanel(p, m_setup.tray.adjusted(-6, -6, 6, 6), QColor(0xE8, 0xCF, 0xA4), 14);
    auto drawPiece = [&](const Piece& piece, bool lifted) {
        if (piece.inTray) {
            p.drawPixmap(piece.place, piece.image, QRectF(QPointF(0, 0), piece.image.size()));
            return;
        }
        const QPointF at = piece.at - QPointF(m_margin, m_margin);
        if (lifted) {
            p.setOpacity(0.25);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            p.drawPath(piece.outline.translated(piece.at + QPointF(4, 6)));
            p.setOpacity(1.0);
        }
        p.drawPixmap(at, piece.image);
    };
    for (const Piece& piece : m_pieces)
        if (piece.locked) drawPiece(piece, false);
    for (int i : m_order) {
        const Piece& piece = m_pieces[static_cast<size_t>(i)];
        if (!piece.locked)
            drawPiece(piece, piece.group == m_dragGroup ||
                                 (m_held >= 0 && piece.group == m_pieces[static_cast<size_t>(m_held)].group));
    }
    // The keyboard's place: the ring round the ringed piece, or round the one carried.
    if (m_held >= 0)
        KeyChoices::paintRing(
            p, QRectF(m_pieces[static_cast<size_t>(m_held)].at, m_cell).adjusted(-3, -3, 3, 3), 8);
    else
        paintKeyRing(p, 8);
}

}  // namespace zlkfs
