// SPDX-License-Identifier: GPL-3.0-or-later
// 超级方块: the falling-blocks game. Arrows move and turn, space drops; big buttons do the same for the
// mouse. Full rows clear with a sparkle; the speed grows slowly with the rows cleared.
#include <QElapsedTimer>
#include <QJsonValue>
#include <QKeyEvent>
#include <QPolygonF>
#include <QTimer>
#include <cmath>
#include <random>

#include "activity_info.h"
#include "blocks.h"
#include "common.h"
#include "kit/remembered.h"

namespace zlkfs {
namespace {

const QColor kPieceColours[blocks::kKinds] = {
    QColor(0x29, 0xB6, 0xF6), QColor(0xFF, 0xCA, 0x28), QColor(0xAB, 0x47, 0xBC), QColor(0x66, 0xBB, 0x6A),
    QColor(0xEF, 0x53, 0x50), QColor(0x42, 0x6F, 0xE8), QColor(0xFF, 0x8A, 0x3D)};

void drawBlock(QPainter& p, const QRectF& r, const QColor& c, double alpha = 1.0) {
    p.setOpacity(alpha);
    p.setPen(Qt::NoPen);
    p.setBrush(c.darker(125));
    p.drawRoundedRect(r, 5, 5);
    p.setBrush(c);
    p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -4), 4, 4);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(QRectF(r.left() + 4, r.top() + 3, r.width() - 8, r.height() * 0.25), 3, 3);
    p.setOpacity(1.0);
}

// `art` is the square the button leaves for its picture, centred in the face; the picture takes it and
// a little of the margin round it, and a caption (if any) goes to its right across the face's width.
// The turn button shows what it does: an L block with a curved arrow turning round it. A picture of
// two circling arrows alone reads as "start again" to a child.
void drawTurn(QPainter& p, const QRectF& box) {
    const double u = box.width() / 4.2;
    const QPointF o = box.center() - QPointF(u * 1.0, u * 1.5);
    p.setPen(QPen(QColor(0x8E, 0x24, 0xAA).darker(130), 1.5));
    p.setBrush(QColor(0xAB, 0x47, 0xBC));
    for (QPointF c : {QPointF(0, 0), QPointF(0, 1), QPointF(0, 2), QPointF(1, 2)})
        p.drawRoundedRect(QRectF(o + c * u, QSizeF(u, u)).adjusted(1, 1, -1, -1), 3, 3);
    const QRectF ring = box.adjusted(u * 0.15, u * 0.15, -u * 0.15, -u * 0.15);
    p.setPen(QPen(QColor(0xF5, 0x7C, 0x00), u * 0.45, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(ring, 100 * 16, -250 * 16);  // clockwise from the top
    // The arrow's head at the arc's end, pointing on round the circle.
    const double end = (100 - 250) * M_PI / 180;
    const QPointF tip =
        ring.center() + QPointF(std::cos(end) * ring.width() / 2, -std::sin(end) * ring.height() / 2);
    const QPointF along(std::sin(end), std::cos(end));  // the clockwise direction there
    const QPointF out(std::cos(end), -std::sin(end));
    QPolygonF head;
    head << tip + along * u * 0.9 << tip + out * u * 0.6 << tip - out * u * 0.6;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF5, 0x7C, 0x00));
    p.drawPolygon(head);
}

void drawPad(QPainter& p, const QWidget& button, const QRectF& art, const QString& picture,
             const QString& caption) {
    const double side = art.height() + 10;
    if (picture.isEmpty()) {
        drawTurn(p, QRectF(art.center() - QPointF(side / 2, side / 2), QSizeF(side, side)));
        return;
    }
    const double room = button.width() - 20.0;  // the face's width, less a margin like the picture's
    int size = 22;
    QFont font = kit::style::font(size, true);
    double text = caption.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(caption);
    while (text > 0 && size > 14 && side + 6 + text > room) {
        size -= 2;
        font = kit::style::font(size, true);
        text = QFontMetricsF(font).horizontalAdvance(caption);
    }
    const double width = text > 0 ? side + 6 + text : side;
    const double left = art.center().x() - width / 2;
    const int logical = static_cast<int>(side);
    p.drawPixmap(QPointF(left, art.center().y() - logical / 2.0),
                 kit::picture(picture, logical, button.devicePixelRatioF()));
    if (text <= 0) return;
    p.setFont(font);
    p.setPen(kit::style::kInk);
    p.drawText(QRectF(left + side + 6, art.top(), text + 2, art.height()), Qt::AlignLeft | Qt::AlignVCenter,
               caption);
}

class BlocksPage : public QWidget {
public:
    explicit BlocksPage(kit::Activity& a) : QWidget(&a), m_a(a) {
        setFocusPolicy(Qt::StrongFocus);
        struct Pad {
            const char* picture;
            const char* caption;
            int action;
        };
        const Pad pads[] = {{"left-arrow", "左移", 0},
                            {"", "转一转", 1},
                            {"right-arrow", "右移", 2},
                            {"down-arrow", "下移", 3},
                            {"fast-down-button", "落到底", 4}};
        for (const Pad& pad : pads) {
            // Under a caption the picture of a button this size shrinks to a third of it, too small to
            // find at a glance: the arrows draw themselves over the whole face instead, and the wide
            // drop button keeps its words beside the picture.
            auto* b = new kit::PictureButton(QString(), QString(), this);
            const QString picture = QString::fromUtf8(pad.picture);
            const QString caption = pad.action == 4 ? QString::fromUtf8(pad.caption) : QString();
            b->setPainter([b, picture, caption](QPainter& p, const QRectF& art) {
                drawPad(p, *b, art, picture, caption);
            });
            const int action = pad.action;
            connect(b, &kit::PictureButton::clicked, this, [this, action] {
                act(action);
                setFocus();
            });
            m_pad.push_back(b);
        }
        m_gravity.setSingleShot(false);
        connect(&m_gravity, &QTimer::timeout, this, [this] { act(3, false); });
        m_frame.setInterval(16);
        connect(&m_frame, &QTimer::timeout, this, [this] { sparkle(); });
        start();
    }

private:
    kit::Activity& m_a;
    std::unique_ptr<blocks::Game> m_game;
    QTimer m_gravity, m_frame;
    QElapsedTimer m_clock;
    std::vector<kit::PictureButton*> m_pad;
    struct Spark {
        QPointF at, velocity;
        double age;
        QColor colour;
    };
    std::vector<Spark> m_sparks;
    std::mt19937 m_rng{std::random_device{}()};
    int m_moves = 0;         // the child's own moves this game
    bool m_waiting = false;  // a game ended untouched: the next touch starts a new one

    void start() {
        m_moves = 0;
        m_waiting = false;
        m_game = std::make_unique<blocks::Game>(m_rng());
        m_game->easyStart();
        m_gravity.start(m_game->dropIntervalMs());
        m_a.instruct(say({{"用箭头移动方块，", "yòng jiàn tóu yí dòng fāng kuài"},
                          {"排满一行就会消失。", "pái mǎn yì háng jiù huì xiāo shī"}}));
        setFocus();
        update();
    }

    double cell() const { return (height() - 30.0) / blocks::kHeight; }
    QPointF wellTopLeft() const { return QPointF(300, 15); }

    void resizeEvent(QResizeEvent*) override {
        const int s = 86;
        const int x0 = 14, y0 = height() - 3 * s - 70;
        // A cross of big buttons: turn on top, left and right, down below; the drop button beside the well.
        m_pad[1]->setGeometry(x0 + s + 10, y0, s, s);
        m_pad[0]->setGeometry(x0, y0 + s + 10, s, s);
        m_pad[2]->setGeometry(x0 + 2 * (s + 10), y0 + s + 10, s, s);
        m_pad[3]->setGeometry(x0 + s + 10, y0 + 2 * (s + 10), s, s);
        m_pad[4]->setGeometry(static_cast<int>(wellTopLeft().x() + blocks::kWidth * cell() + 40),
                              height() - s - 60, s + 60, s);
    }

    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Left:
                act(0);
                break;
            case Qt::Key_Up:
                act(1);
                break;
            case Qt::Key_Right:
                act(2);
                break;
            case Qt::Key_Down:
                act(3);
                break;
            case Qt::Key_Space:
                act(4);
                break;
            default:
                QWidget::keyPressEvent(e);
                return;
        }
    }

    void act(int action, bool byChild = true) {
        if (m_waiting) {
            start();
            return;
        }
        if (m_game->over()) return;
        if (byChild) ++m_moves;
        const int linesBefore = m_game->lines();
        bool locked = false;
        switch (action) {
            case 0:
                m_game->left();
                break;
            case 1:
                if (m_game->rotate()) kit::playCue(kit::Cue::Tap);
                break;
            case 2:
                m_game->right();
                break;
            case 3:
                locked = !m_game->down();
                break;
            case 4:
                m_game->hardDrop();
                locked = true;
                break;
        }
        if (locked) afterLock(linesBefore);
        // A move changes the well, the next piece and the count only; sparks repaint on their own.
        QRegion changed(wellRect().toAlignedRect().adjusted(-2, -2, 2, 2));
        changed += sideRect().toAlignedRect().adjusted(-2, -2, 2, 2);
        changed += scoreRect().toAlignedRect().adjusted(-2, -2, 2, 2);
        update(changed);
    }

    void afterLock(int linesBefore) {
        if (m_game->lines() > linesBefore) {
            kit::playCue(m_game->lines() - linesBefore >= 2 ? kit::Cue::LevelUp : kit::Cue::Star);
            for (int row : m_game->lastCleared())
                for (int i = 0; i < 18; ++i) {
                    std::uniform_real_distribution<double> u(-1, 1);
                    const QPointF at =
                        wellTopLeft() + QPointF((i / 18.0) * blocks::kWidth * cell(), (row + 0.5) * cell());
                    m_sparks.push_back(
                        {at, QPointF(u(m_rng) * 3, u(m_rng) * 3 - 2), 0, kit::style::bright(i)});
                }
            m_clock.start();
            m_frame.start();
            m_gravity.setInterval(m_game->dropIntervalMs());
            if (m_game->level() > m_a.progress().level()) m_a.setLevel(m_game->level());
        } else {
            kit::playCue(kit::Cue::Snap);
        }
        if (m_game->over()) finish();
    }

    void finish() {
        m_gravity.stop();
        if (m_moves == 0) {
            // Nobody played: no stars, and no new game until someone touches a button.
            m_waiting = true;
            m_a.instruct(say({{"想玩的时候，", "xiǎng wán de shí hou"},
                              {"点一点按钮就开始。", "diǎn yi diǎn àn niǔ jiù kāi shǐ"}}));
            return;
        }
        const int lines = m_game->lines();
        const int stars = lines >= 10 ? 3 : lines >= 4 ? 2 : 1;
        auto& extra = m_a.progress().extra();
        extra[QStringLiteral("bestLines")] =
            std::max(kit::rememberedInt(extra.value(QStringLiteral("bestLines")), 0, 1000000), lines);
        m_a.addStars(stars);
        m_a.instruct(say({{"方块堆满啦，", "fāng kuài duī mǎn la"},
                          {"真不错！再来一次吧。", "zhēn bú cuò zài lái yí cì ba"}}));
        m_a.roundFinished(stars, this, [this] { start(); });
    }

    void sparkle() {
        const double dt = m_clock.restart() / 16.0;
        for (Spark& s : m_sparks) {
            s.at += s.velocity * dt;
            s.velocity += QPointF(0, 0.15 * dt);
            s.age += 16 * dt;
        }
        std::erase_if(m_sparks, [](const Spark& s) { return s.age > 700; });
        if (m_sparks.empty()) m_frame.stop();
        update();
    }

    // The night sky, the empty well and the two panels with their titles, drawn once at the window's
    // pixel size: a whole-page frame of gradients and paths each time a piece fell kept the toolkit's
    // pool threads waking hundreds of times a second; a frame is now the picture and the pieces.
    QPixmap m_still;

    QRectF wellRect() const {
        return QRectF(wellTopLeft(), QSizeF(blocks::kWidth * cell(), blocks::kHeight * cell()));
    }
    QRectF sideRect() const { return QRectF(wellRect().right() + 40, wellTopLeft().y(), 200, 170); }
    QRectF scoreRect() const {
        const QRectF side = sideRect();
        return QRectF(side.left(), side.bottom() + 20, side.width(), 90);
    }

    void paintStill() {
        const qreal dpr = devicePixelRatioF();
        m_still = QPixmap(size() * dpr);
        m_still.setDevicePixelRatio(dpr);
        QPainter p(&m_still);
        p.setRenderHint(QPainter::Antialiasing);
        drawBackdrop(p, rect(), 2);
        const QRectF well = wellRect();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 40));
        p.drawRoundedRect(well.adjusted(-6, -6, 6, 6), 10, 10);
        p.setBrush(QColor(0x1A, 0x23, 0x5E, 220));
        p.drawRect(well);
        const QRectF side = sideRect();
        kit::style::drawPanel(p, side, QColor(255, 255, 255, 230), 18);
        p.setPen(kit::style::kInk);
        p.setFont(kit::style::font(24, true));
        p.drawText(QRectF(side.left(), side.top() + 8, side.width(), 34), Qt::AlignCenter,
                   QStringLiteral("下一个"));
        const QRectF score = scoreRect();
        kit::style::drawPanel(p, score, QColor(255, 255, 255, 230), 18);
        p.setPen(kit::style::kInk);
        p.setFont(kit::style::font(24, true));
        p.drawText(score.adjusted(0, 8, 0, -44), Qt::AlignCenter, QStringLiteral("消掉的行"));
    }

    void paintEvent(QPaintEvent*) override {
        if (m_still.isNull() || m_still.size() != size() * devicePixelRatioF()) paintStill();
        QPainter p(this);
        p.drawPixmap(0, 0, m_still);
        p.setRenderHint(QPainter::Antialiasing);
        const double c = cell();
        const QPointF tl = wellTopLeft();
        for (int y = 0; y < blocks::kHeight; ++y)
            for (int x = 0; x < blocks::kWidth; ++x) {
                const int v = m_game->grid()[static_cast<size_t>(y)][static_cast<size_t>(x)];
                if (v) drawBlock(p, QRectF(tl + QPointF(x * c, y * c), QSizeF(c, c)), kPieceColours[v - 1]);
            }
        if (!m_game->over()) {
            const QColor colour = kPieceColours[m_game->current().kind];
            for (QPoint q : blocks::cellsOf(m_game->landing()))
                if (q.y() >= 0)
                    drawBlock(p, QRectF(tl + QPointF(q.x() * c, q.y() * c), QSizeF(c, c)), colour, 0.25);
            for (QPoint q : blocks::cellsOf(m_game->current()))
                if (q.y() >= 0)
                    drawBlock(p, QRectF(tl + QPointF(q.x() * c, q.y() * c), QSizeF(c, c)), colour);
        }
        // The next piece and the rows cleared.
        const QRectF side = sideRect();
        const blocks::Piece next{m_game->next(), 0, 0, 0};
        const double small = 28;
        QRectF bounds;
        for (QPoint q : blocks::cellsOf(next)) bounds |= QRectF(q.x() * small, q.y() * small, small, small);
        const QPointF offset = QPointF(side.center().x(), side.top() + 105) - bounds.center();
        for (QPoint q : blocks::cellsOf(next))
            drawBlock(p, QRectF(offset + QPointF(q.x() * small, q.y() * small), QSizeF(small, small)),
                      kPieceColours[next.kind]);
        const QRectF score = scoreRect();
        p.setPen(kit::style::kInk);
        p.setFont(kit::style::latinFont(34, true));
        p.drawText(score.adjusted(0, 40, 0, -4), Qt::AlignCenter, QString::number(m_game->lines()));
        for (const Spark& s : m_sparks) {
            p.setOpacity(1.0 - s.age / 700.0);
            p.setPen(Qt::NoPen);
            p.setBrush(s.colour);
            p.drawEllipse(s.at, 5, 5);
            p.setBrush(Qt::white);
            p.drawEllipse(s.at, 2, 2);
        }
        p.setOpacity(1.0);
    }
};

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_cjfk) {
    kit::runActivity(kInfo, [](kit::Activity& a) { a.setPage(new zlkfs::BlocksPage(a)); });
}
