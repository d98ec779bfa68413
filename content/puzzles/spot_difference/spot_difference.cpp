// SPDX-License-Identifier: GPL-3.0-or-later
// 找出不同: two scenes side by side that differ in exactly five places (a picture missing, added,
// swapped, smaller, or upside down). A touch on a difference circles it on both sides. Scenes are
// generated, so there are always new ones; levels use smaller pictures and subtler changes.
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <random>

#include "activity_info.h"
#include "common.h"
#include "keys.h"
#include "spotdiff.h"

namespace zlkfs {
namespace {

constexpr double kPanelW = 425, kPanelH = 480, kPanelTop = 76;

// The pictures that belong in each illustrated place (the order of drawScenePlace's places): a farm
// has its animals, the sea its fish, so the two pictures to compare are a scene, not a heap.
const QStringList& placePictures(int place) {
    static const QStringList places[kScenePlaces] = {
        {"cow-face", "pig-face", "chicken", "baby-chick", "horse", "ewe", "goat", "rooster", "duck",
         "tractor", "sunflower", "ear-of-corn", "house", "deciduous-tree", "dog", "cat", "rabbit", "carrot"},
        {"tropical-fish", "fish", "blowfish", "whale", "dolphin", "octopus", "crab", "turtle", "jellyfish",
         "shrimp", "lobster", "squid", "shark", "spiral-shell", "coral", "seal", "sailboat"},
        {"deciduous-tree", "fountain", "kite", "dog", "bicycle", "soccer-ball", "tulip", "butterfly", "duck",
         "balloon", "cherry-blossom", "bird", "rabbit", "sunflower", "flying-disc", "skateboard",
         "teddy-bear", "playground-slide"},
        {"umbrella-on-ground", "crab", "spiral-shell", "bucket", "soft-ice-cream", "sunglasses", "seal",
         "tropical-drink", "palm-tree", "sailboat", "speedboat", "bird", "watermelon", "volleyball",
         "coconut", "sun-with-face"},
        {"owl", "deer", "fox", "hedgehog", "mushroom", "rabbit", "bear", "snail", "butterfly", "maple-leaf",
         "lady-beetle", "evergreen-tree", "chipmunk", "honeybee", "fallen-leaf", "badger", "raccoon", "bird"},
        {"crescent-moon", "glowing-star", "star", "owl", "house", "cat", "rocket", "comet", "bat",
         "evergreen-tree", "full-moon", "flying-saucer", "sparkles"},
    };
    return places[((place % kScenePlaces) + kScenePlaces) % kScenePlaces];
}

QString changeName(spotdiff::Change change) {
    switch (change) {
        case spotdiff::Change::Missing:
            return QStringLiteral("少了一样");
        case spotdiff::Change::Added:
            return QStringLiteral("多了一样");
        case spotdiff::Change::Swapped:
            return QStringLiteral("换了一样");
        case spotdiff::Change::Resized:
            return QStringLiteral("变小了");
        case spotdiff::Change::Turned:
            return QStringLiteral("倒过来了");
    }
    return {};
}

class DifferencesPage : public ChoicePage {
public:
    DifferencesPage(kit::Activity& a, const std::vector<Named>& pictures) : ChoicePage(&a), m_a(a) {
        setAccessibleName(QStringLiteral("找出不同"));
        for (const Named& n : pictures) m_names << n.picture;
        m_pulse.setInterval(16);
        connect(&m_pulse, &QTimer::timeout, this, [this] {
            m_ring = std::min(1.0, m_ring + 0.06);
            if (m_ring >= 1.0) m_pulse.stop();
            update();
        });
        start();
    }

private:
    kit::Activity& m_a;
    QStringList m_names;
    spotdiff::Scene m_scene;
    int m_place = 0;
    unsigned m_placeSeed = 1;
    std::vector<bool> m_found;
    std::mt19937 m_rng{std::random_device{}()};
    QTimer m_pulse;
    double m_ring = 1.0;  // the newest circle grows in
    int m_touches = 0;
    int m_missesInARow = 0;
    int m_hint = -1;  // the difference the golden ring shows, -1 none
    bool m_hinted = false;
    QPointF m_miss;
    QElapsedTimer m_missAge;
    std::array<QPixmap, 2> m_sides;  // each scene drawn once; the frames only add the circles

    void start() {
        m_place = std::uniform_int_distribution<int>(0, kScenePlaces - 1)(m_rng);
        m_placeSeed = static_cast<unsigned>(m_rng());
        QStringList names;
        for (const QString& name : placePictures(m_place))
            if (kit::hasPicture(name)) names << name;
        if (names.size() < 12) names = m_names;  // a picture file without them: any pictures will do
        m_scene = spotdiff::makeScene(names, m_a.progress().level(), QSizeF(kPanelW, kPanelH), m_rng);
        m_found.assign(m_scene.differences.size(), false);
        m_touches = 0;
        m_missesInARow = 0;
        m_hint = -1;
        m_hinted = false;
        m_sides = {};
        keys().reset();
        m_a.instruct(say({{"两幅图有五个地方不一样，", "liǎng fú tú yǒu wǔ gè dì fang bù yí yàng"},
                          {"你能找出来吗？", "nǐ néng zhǎo chū lai ma"}}));
        update();
    }

    QRectF panel(int side) const {
        return QRectF(side == 0 ? 16 : width() - 16 - kPanelW, kPanelTop, kPanelW, kPanelH);
    }

    void mousePressEvent(QMouseEvent* e) override { touch(e->position()); }

    // The keys ring each picture of both scenes, left then right; Space or Enter touches it.
    std::vector<QRectF> choices() const override {
        std::vector<QRectF> out;
        for (int side = 0; side < 2; ++side)
            for (const spotdiff::Item& it : side == 0 ? m_scene.left : m_scene.right)
                out.push_back(
                    QRectF(it.centre.x() - it.size / 2, it.centre.y() - it.size / 2, it.size, it.size)
                        .translated(panel(side).topLeft()));
        return out;
    }
    void takeChoice(int i) override {
        const auto all = choices();
        touch(all[static_cast<size_t>(i)].center());
    }

    void touch(QPointF point) {
        for (int side = 0; side < 2; ++side) {
            const QRectF r = panel(side);
            if (!r.contains(point)) continue;
            ++m_touches;
            const QPointF at = point - r.topLeft();
            const int d = spotdiff::differenceAt(m_scene, at);
            if (d < 0 || m_found[static_cast<size_t>(d)]) {
                missed(at);
                return;
            }
            m_missesInARow = 0;
            // Each difference is an item of the child's record, by its kind of change (the scenes
            // are new every time): found alone, or only after the hint showed it.
            m_a.mastery().record(changeName(m_scene.differences[static_cast<size_t>(d)].change), m_hint != d);
            m_hint = -1;
            m_found[static_cast<size_t>(d)] = true;
            m_lastFound = static_cast<size_t>(d);
            m_ring = 0;
            m_pulse.start();
            kit::playCue(kit::Cue::Success);
            const int found = static_cast<int>(std::count(m_found.begin(), m_found.end(), true));
            if (found == spotdiff::kDifferences) finish();
            update();
            return;
        }
    }

    // A touch that found nothing answers softly (a sound and a small grey ring where it landed); a few
    // in a row and the game shows where to look, by voice and a pulsing golden ring.
    void missed(QPointF at) {
        kit::playCue(kit::Cue::Wrong);
        m_miss = at;
        m_missAge.restart();
        QTimer::singleShot(700, this, [this] { update(); });
        if (++m_missesInARow >= spotdiff::kMissesBeforeHint && m_hint < 0) {
            m_hint = spotdiff::hintFor(m_scene, m_found, at);
            if (m_hint >= 0) {
                m_hinted = true;
                m_a.instruct(say({{"看看这里，", "kàn kan zhè lǐ"},
                                  {"有一个地方不一样。", "yǒu yí gè dì fang bù yí yàng"}}));
            }
        }
        update();
    }

    void finish() {
        // Touches that found nothing lower the stars a little, never below one.
        const int extra = m_touches - spotdiff::kDifferences;
        // A round the game helped with earns two stars at most.
        const int stars = std::min(extra <= 3 ? 3 : extra <= 8 ? 2 : 1, m_hinted ? 2 : 3);
        m_a.addStars(stars);
        countRound(m_a, stars == 3, 0);
        QTimer::singleShot(600, this, [this, stars] {
            m_a.celebrate(this);
            m_a.roundFinished(stars, this, [this] { start(); });
        });
    }

    void drawSide(QPainter& p, int side) {
        const QRectF r = panel(side);
        kit::style::drawPanel(p, r.adjusted(-6, -6, 6, 6), Qt::white, 16);
        QPixmap& cached = m_sides[static_cast<size_t>(side)];
        if (cached.isNull()) {
            const qreal dpr = devicePixelRatioF();
            cached = QPixmap((r.size() * dpr).toSize());
            cached.setDevicePixelRatio(dpr);
            QPainter q(&cached);
            q.setRenderHint(QPainter::Antialiasing);
            q.setRenderHint(QPainter::SmoothPixmapTransform);
            // An illustrated place under the pictures, drawn alike on both sides (one seed per round).
            drawScenePlace(q, QRectF(QPointF(0, 0), r.size()), m_place, m_placeSeed);
            for (const spotdiff::Item& it : side == 0 ? m_scene.left : m_scene.right) {
                const int s = static_cast<int>(it.size);
                q.save();
                q.translate(it.centre);
                q.rotate(90.0 * it.turn);
                q.drawPixmap(QPointF(-s / 2.0, -s / 2.0), kit::picture(it.picture, s));
                q.restore();
            }
        }
        p.save();
        p.setClipRect(r);
        p.translate(r.topLeft());
        p.drawPixmap(QPointF(0, 0), cached);
        for (size_t i = 0; i < m_found.size(); ++i) {
            if (!m_found[i]) continue;
            const QRectF a = m_scene.differences[i].area;
            const bool newest = m_ring < 1.0 && i == lastFound();
            const double grow = newest ? 0.6 + 0.4 * m_ring : 1.0;
            const QRectF ring(a.center() - QPointF(a.width() * 0.62 * grow, a.height() * 0.62 * grow),
                              QSizeF(a.width() * 1.24 * grow, a.height() * 1.24 * grow));
            p.setPen(QPen(QColor(0xE5, 0x39, 0x35), 5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(ring);
        }
        if (m_hint >= 0 && !m_found[static_cast<size_t>(m_hint)]) {
            const QRectF a = m_scene.differences[static_cast<size_t>(m_hint)].area;
            p.setPen(QPen(QColor(0xFF, 0xB3, 0x00), 4, Qt::DashLine));
            p.setBrush(QColor(0xFF, 0xE0, 0x82, 70));
            p.drawEllipse(a.center(), a.width() * 0.75, a.height() * 0.75);
        }
        if (m_missAge.isValid() && m_missAge.elapsed() < 650) {
            p.setPen(QPen(QColor(0x78, 0x90, 0x9C), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(m_miss, 16, 16);
        }
        p.restore();
    }

    size_t m_lastFound = 0;
    size_t lastFound() const { return m_lastFound; }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        drawTable(p, rect());
        drawSide(p, 0);
        drawSide(p, 1);
        // Five dots at the top: one fills for each difference found.
        const int found = static_cast<int>(std::count(m_found.begin(), m_found.end(), true));
        for (int i = 0; i < spotdiff::kDifferences; ++i) {
            const QPointF c(width() / 2.0 + (i - 2) * 54, 36);
            p.setPen(QPen(QColor(0xE5, 0x39, 0x35), 3));
            p.setBrush(i < found ? QColor(0xFF, 0xCA, 0x28) : QColor(255, 255, 255));
            p.drawEllipse(c, 18, 18);
        }
        paintKeyRing(p, 10);
    }
};

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_zcbt) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        auto pictures = zlkfs::loadPictures(a);
        if (!pictures) return;
        a.setPage(new zlkfs::DifferencesPage(a, *pictures));
    });
}
