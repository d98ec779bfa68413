// SPDX-License-Identifier: GPL-3.0-or-later
// 连连看: touch two equal pictures; when a line with at most two turns joins them through empty
// places (also around the board), the line shows briefly and both vanish. A hint shows a pair; when
// no pair is left the tiles shuffle by themselves. Bigger boards with the levels.
#include <QMouseEvent>
#include <QTimer>
#include <random>

#include "activity_info.h"
#include "common.h"
#include "keys.h"
#include "linkpath.h"

namespace zlkfs {
namespace {

struct Size {
    int cols, rows, kinds;
};
constexpr Size kSizes[] = {{4, 4, 4}, {6, 4, 6}, {6, 6, 9}, {8, 6, 12}, {10, 6, 15}};
static_assert(std::size(kSizes) == activity::kLevels, "one board size per declared level");

class PairsPage : public ChoicePage {
public:
    PairsPage(kit::Activity& a, std::vector<Named> pictures)
        : ChoicePage(&a), m_a(a), m_pictures(std::move(pictures)) {
        setAccessibleName(QStringLiteral("连连看"));
        m_hintButton = new kit::PictureButton(QStringLiteral("light-bulb"), QStringLiteral("提示"), this);
        m_shuffleButton =
            new kit::PictureButton(QStringLiteral("shuffle-tracks-button"), QStringLiteral("重排"), this);
        connect(m_hintButton, &kit::PictureButton::clicked, this, [this] { hint(); });
        connect(m_shuffleButton, &kit::PictureButton::clicked, this, [this] { reshuffle(); });
        m_blink.setInterval(16);
        connect(&m_blink, &QTimer::timeout, this, [this] {
            if (--m_hintFrames <= 0) m_blink.stop();
            update();
        });
        deal();
    }

private:
    kit::Activity& m_a;
    std::vector<Named> m_pictures;
    std::mt19937 m_rng{std::random_device{}()};
    llk::Board m_board;
    std::vector<int> m_kindPicture;  // kind -> index into m_pictures
    std::vector<bool> m_hinted;      // per kind: the hint showed one of its pairs
    QPoint m_selected{-1, -1};
    std::vector<QPoint> m_path;  // shown for a moment after a match
    std::optional<std::pair<QPoint, QPoint>> m_hint;
    int m_hintFrames = 0;
    int m_hints = 0;
    QTimer m_blink;
    QPixmap m_layer;  // the tiles as last drawn
    QString m_layerKey;
    kit::PictureButton* m_hintButton;
    kit::PictureButton* m_shuffleButton;

    Size size() const {
        return kSizes[std::min<size_t>(static_cast<size_t>(m_a.progress().level() - 1),
                                       std::size(kSizes) - 1)];
    }

    void deal() {
        const Size s = size();
        m_board = llk::deal(s.cols, s.rows, s.kinds, m_rng);
        m_kindPicture = pickPictures(m_a.mastery(), m_pictures, s.kinds);
        m_hinted.assign(m_kindPicture.size(), false);
        m_selected = {-1, -1};
        m_path.clear();
        m_hint.reset();
        m_hints = 0;
        keys().reset();
        m_a.instruct(say({{"找出两张一样的图片，", "zhǎo chū liǎng zhāng yí yàng de tú piàn"},
                          {"点一点，", "diǎn yi diǎn"},
                          {"把它们连起来！", "bǎ tā men lián qǐ lai"},
                          {"连线只能走没有图片的地方，", "lián xiàn zhǐ néng zǒu méi yǒu tú piàn de dì fang"},
                          {"最多拐两个弯。", "zuì duō guǎi liǎng gè wān"}}));
        update();
    }

    double tile() const {
        const Size s = size();
        return std::min((width() - 190.0) / (s.cols + 1), (height() - 40.0) / (s.rows + 1));
    }
    QPointF origin() const {
        const Size s = size();
        const double t = tile();
        return QPointF(30 + (width() - 190 - s.cols * t) / 2, (height() - s.rows * t) / 2);
    }
    QRectF cellRect(QPoint c) const {
        const double t = tile();
        return QRectF(origin() + QPointF(c.x() * t, c.y() * t), QSizeF(t, t));
    }

    void resizeEvent(QResizeEvent*) override {
        m_hintButton->setGeometry(width() - 150, height() / 2 - 150, 120, 120);
        m_shuffleButton->setGeometry(width() - 150, height() / 2 + 20, 120, 120);
    }

    void hint() {
        m_hint = llk::findPair(m_board);
        if (!m_hint) return;
        ++m_hints;
        m_hinted[static_cast<size_t>(m_board.at(m_hint->first) - 1)] = true;
        m_hintFrames = 150;  // about two and a half seconds of blinking
        m_blink.start();
        kit::playCue(kit::Cue::Tap);
    }

    void reshuffle() {
        llk::shuffle(m_board, m_rng);
        m_selected = {-1, -1};
        m_hint.reset();
        kit::playCue(kit::Cue::Whoosh);
        update();
    }

    void mousePressEvent(QMouseEvent* e) override {
        const QPointF rel = (e->position() - origin()) / tile();
        touch(QPoint(static_cast<int>(std::floor(rel.x())), static_cast<int>(std::floor(rel.y()))));
    }

    // The keys reach the pictures still on the board, cell by cell.
    std::vector<QRectF> choices() const override {
        std::vector<QRectF> out;
        for (int y = 0; y < m_board.rows; ++y)
            for (int x = 0; x < m_board.cols; ++x)
                out.push_back(m_board.at(QPoint(x, y)) ? cellRect(QPoint(x, y)).adjusted(3, 3, -3, -3)
                                                       : QRectF());
        return out;
    }
    void takeChoice(int i) override { touch(QPoint(i % m_board.cols, i / m_board.cols)); }
    QString choiceName(int i) const override {
        const int kind = m_board.at(QPoint(i % m_board.cols, i / m_board.cols));
        if (kind <= 0) return {};
        return m_pictures[static_cast<size_t>(m_kindPicture[static_cast<size_t>(kind - 1)])].hanzi;
    }

    void touch(QPoint c) {
        if (!m_path.empty()) return;  // a match is vanishing
        if (!m_board.inside(c) || m_board.at(c) == 0) return;
        if (m_selected.x() < 0 || m_selected == c) {
            m_selected = m_selected == c ? QPoint(-1, -1) : c;
            kit::playCue(kit::Cue::Tap);
            update();
            return;
        }
        std::vector<QPoint> path = llk::findPath(m_board, m_selected, c);
        if (path.empty()) {
            // Two equal pictures that cannot be joined: say why, so the rule is learnt by playing.
            if (m_board.at(m_selected) == m_board.at(c))
                m_a.instruct(say({{"这两张图片一样，", "zhè liǎng zhāng tú piàn yí yàng"},
                                  {"可是连线被挡住了，", "kě shì lián xiàn bèi dǎng zhù le"},
                                  {"连线最多拐两个弯。", "lián xiàn zuì duō guǎi liǎng gè wān"}}));
            m_selected = c;  // no scolding: the new picture is simply chosen
            kit::playCue(kit::Cue::Tap);
            update();
            return;
        }
        m_path = path;
        const Named& n =
            m_pictures[static_cast<size_t>(m_kindPicture[static_cast<size_t>(m_board.at(c) - 1)])];
        // The last pair's name is heard whole: the praise that follows it at once waits for it.
        kit::voice().say(kit::zh(n.hanzi, n.pinyin), nullptr,
                         m_board.remaining() == 2 ? kit::Voice::Turn::Whole : kit::Voice::Turn::Next);
        kit::playCue(kit::Cue::Pop);
        update();
        const QPoint a = m_selected;
        QTimer::singleShot(380, this, [this, a, c] {
            m_board.set(a, 0);
            m_board.set(c, 0);
            m_path.clear();
            m_selected = {-1, -1};
            m_hint.reset();
            update();
            afterMatch();
        });
    }

    void afterMatch() {
        if (m_board.remaining() == 0) {
            // Each picture is an item of the child's record: joined without the hint, or not.
            for (size_t k = 0; k < m_kindPicture.size(); ++k)
                m_a.mastery().record(m_pictures[static_cast<size_t>(m_kindPicture[k])].picture, !m_hinted[k]);
            const int stars = std::max(1, 3 - m_hints);
            m_a.addStars(stars);
            countRound(m_a, m_hints == 0, activity::kLevels);
            m_a.celebrate(this);
            m_a.roundFinished(stars, this, [this] { deal(); });
            return;
        }
        if (!llk::findPair(m_board)) {
            m_a.instruct(say({{"没有能连的了，我们把图片重新排一排。",
                               "méi yǒu néng lián de le wǒ men bǎ tú piàn chóng xīn pái yi pái"}}));
            reshuffle();
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool blinkOn = m_hint && (m_hintFrames / 15) % 2 == 0;
        // The board is redrawn only when something on it changed (a tile, the choice, the blink).
        QString key = QStringLiteral("%1,%2,%3,%4,%5x%6")
                          .arg(m_selected.x())
                          .arg(m_selected.y())
                          .arg(blinkOn)
                          .arg(m_board.remaining())
                          .arg(width())
                          .arg(height());
        for (int k : m_board.cells) key += QChar(u'a' + k);
        for (int k : m_kindPicture) key += QChar(u'a' + k);
        if (key != m_layerKey || m_layer.isNull()) {
            m_layerKey = key;
            const qreal dpr = devicePixelRatioF();
            m_layer = QPixmap((QSizeF(QWidget::size()) * dpr).toSize());
            m_layer.setDevicePixelRatio(dpr);
            QPainter q(&m_layer);
            q.setRenderHint(QPainter::Antialiasing);
            drawTiles(q, blinkOn);
        }
        p.drawPixmap(0, 0, m_layer);
        if (m_path.size() >= 2) {
            QPolygonF line;
            for (QPoint c : m_path) line << cellRect(c).center();
            p.setPen(QPen(QColor(0xFF, 0x70, 0x43), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPolyline(line);
        }
        paintKeyRing(p, 10);
    }

    void drawTiles(QPainter& p, bool blinkOn) {
        drawTable(p, rect());
        const double t = tile();
        for (int y = 0; y < m_board.rows; ++y)
            for (int x = 0; x < m_board.cols; ++x) {
                const QPoint c(x, y);
                const int kind = m_board.at(c);
                if (!kind) continue;
                const QRectF r = cellRect(c).adjusted(3, 3, -3, -3);
                QColor face(255, 255, 255);
                if (c == m_selected) face = QColor(0xFF, 0xE0, 0x82);
                if (blinkOn && (c == m_hint->first || c == m_hint->second)) face = QColor(0xB2, 0xEB, 0xF2);
                kit::style::drawPanel(p, r, face, 10);
                const int side = static_cast<int>(t * 0.74);
                p.drawPixmap(
                    r.center() - QPointF(side / 2.0, side / 2.0),
                    kit::picture(
                        m_pictures[static_cast<size_t>(m_kindPicture[static_cast<size_t>(kind - 1)])].picture,
                        side));
            }
    }
};

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_llk) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        auto pictures = zlkfs::loadPictures(a);
        if (!pictures) return;
        a.setPage(new zlkfs::PairsPage(a, std::move(*pictures)));
    });
}
