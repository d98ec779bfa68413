// SPDX-License-Identifier: GPL-3.0-or-later
// 益智游戏: memory. Cards lie face down in pairs; the child turns two, a match stays up, and every
// card is named aloud as it turns. Three kinds of pairs: two equal pictures; a picture and its word
// (characters with their pinyin); a number and as many dots. 4 pairs at level 1, up to 12 (10 for
// the numbers).
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <random>

#include "activity_info.h"
#include "common.h"
#include "keys.h"
#include "memory.h"

namespace zlkfs {
namespace {

int pairsFor(int level) { return std::min(12, 2 + 2 * level); }

// What makes a pair.
enum class Pairing { Pictures, PictureAndWord, NumberAndDots, SoundAndPicture };

// What the animals (and two things) of the picture table say, for the game of sounds: a card that
// is heard, not seen, pairs with its picture.
struct Sound {
    const char* picture;
    const char* hanzi;
    const char* pinyin;
};
constexpr Sound kSounds[] = {
    {"dog-face", "汪汪汪", "wāng wāng wāng"},
    {"cat-face", "喵喵喵", "miāo miāo miāo"},
    {"pig-face", "哼哼哼", "hēng hēng hēng"},
    {"cow-face", "哞哞哞", "mōu mōu mōu"},
    {"frog", "呱呱呱", "guā guā guā"},
    {"tiger-face", "嗷呜嗷呜", "áo wū áo wū"},
    {"owl", "咕咕咕", "gū gū gū"},
    {"monkey-face", "吱吱吱", "zhī zhī zhī"},
    {"fire-engine", "呜哇呜哇", "wū wā wū wā"},
    {"bicycle", "叮铃铃", "dīng líng líng"},
};

struct Number {
    const char* hanzi;
    const char* pinyin;
};
constexpr Number kNumbers[] = {{"一", "yī"},  {"二", "èr"}, {"三", "sān"}, {"四", "sì"},  {"五", "wǔ"},
                               {"六", "liù"}, {"七", "qī"}, {"八", "bā"},  {"九", "jiǔ"}, {"十", "shí"}};

const Sound* soundOf(const QString& picture) {
    for (const Sound& sound : kSounds)
        if (picture == QLatin1String(sound.picture)) return &sound;
    return nullptr;
}

// `n` dots (1–10) laid out as on dominoes and dice, so a small number is seen at a glance.
std::vector<QPointF> dotPlaces(int n) {
    static const std::vector<std::vector<QPointF>> places = {
        {{0.5, 0.5}},
        {{0.3, 0.3}, {0.7, 0.7}},
        {{0.25, 0.25}, {0.5, 0.5}, {0.75, 0.75}},
        {{0.3, 0.3}, {0.7, 0.3}, {0.3, 0.7}, {0.7, 0.7}},
        {{0.25, 0.25}, {0.75, 0.25}, {0.5, 0.5}, {0.25, 0.75}, {0.75, 0.75}},
        {{0.3, 0.22}, {0.7, 0.22}, {0.3, 0.5}, {0.7, 0.5}, {0.3, 0.78}, {0.7, 0.78}},
        {{0.3, 0.22}, {0.7, 0.22}, {0.3, 0.5}, {0.5, 0.5}, {0.7, 0.5}, {0.3, 0.78}, {0.7, 0.78}},
        {{0.3, 0.18},
         {0.7, 0.18},
         {0.3, 0.39},
         {0.7, 0.39},
         {0.3, 0.61},
         {0.7, 0.61},
         {0.3, 0.82},
         {0.7, 0.82}},
        {{0.25, 0.25},
         {0.5, 0.25},
         {0.75, 0.25},
         {0.25, 0.5},
         {0.5, 0.5},
         {0.75, 0.5},
         {0.25, 0.75},
         {0.5, 0.75},
         {0.75, 0.75}},
        {{0.2, 0.3},
         {0.35, 0.3},
         {0.5, 0.3},
         {0.65, 0.3},
         {0.8, 0.3},
         {0.2, 0.7},
         {0.35, 0.7},
         {0.5, 0.7},
         {0.65, 0.7},
         {0.8, 0.7}},
    };
    return places[static_cast<size_t>(std::clamp(n, 1, 10) - 1)];
}

class MemoryPage : public ChoicePage {
public:
    MemoryPage(kit::Activity& a, std::vector<Named> pictures, Pairing pairing)
        : ChoicePage(&a), m_a(a), m_all(std::move(pictures)), m_pairing(pairing) {
        setAccessibleName(QStringLiteral("翻卡片"));
        m_timer.setInterval(16);  // the flip animation
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        deal();
    }

private:
    kit::Activity& m_a;
    std::vector<Named> m_all, m_deck;
    Pairing m_pairing;
    std::vector<int> m_face;  // per card: 0 the first of its pair (a picture or a number), 1 the second
    std::mt19937 m_rng{std::random_device{}()};
    std::unique_ptr<memory::Game> m_game;
    std::vector<double> m_shown;  // 0 face down … 1 face up, animated towards the game's state
    QTimer m_timer;
    bool m_over = false;
    QPixmap m_still;  // the table as it stands while nothing turns

    void deal() {
        const int pairs = pairsFor(m_a.progress().level());
        m_deck.clear();
        if (m_pairing == Pairing::NumberAndDots) {
            // The numbers 1–10 as items of their own ("数3"), picked by the same rule.
            std::vector<Named> numbers;
            // Small numbers first: up to two more than the pairs on the table (6 at level 1).
            for (int n = 1; n <= std::min(10, pairs + 2); ++n)
                numbers.push_back({QStringLiteral("数%1").arg(n), QString::fromUtf8(kNumbers[n - 1].hanzi),
                                   QString::fromUtf8(kNumbers[n - 1].pinyin)});
            for (int i : pickPictures(m_a.mastery(), numbers, std::min(pairs, 10)))
                m_deck.push_back(numbers[static_cast<size_t>(i)]);
        } else if (m_pairing == Pairing::SoundAndPicture) {
            std::vector<Named> heard;
            for (const Named& n : m_all)
                if (soundOf(n.picture)) heard.push_back(n);
            for (int i : pickPictures(m_a.mastery(), heard, pairs))
                m_deck.push_back(heard[static_cast<size_t>(i)]);
        } else {
            for (int i : pickPictures(m_a.mastery(), m_all, pairs))
                m_deck.push_back(m_all[static_cast<size_t>(i)]);
        }
        m_game = std::make_unique<memory::Game>(static_cast<int>(m_deck.size()), m_rng);
        // The first card of each pair shows the picture (or the number), the second its word (or dots).
        m_face.assign(static_cast<size_t>(m_game->size()), 0);
        std::vector<bool> seen(m_deck.size(), false);
        for (int i = 0; i < m_game->size(); ++i) {
            const auto k = static_cast<size_t>(m_game->kind(i));
            m_face[static_cast<size_t>(i)] = seen[k] ? 1 : 0;
            seen[k] = true;
        }
        m_shown.assign(static_cast<size_t>(m_game->size()), 0.0);
        m_over = false;
        keys().reset();
        m_still = QPixmap();
        switch (m_pairing) {
            case Pairing::Pictures:
                m_a.instruct(say({{"翻开两张卡片，", "fān kāi liǎng zhāng kǎ piàn"},
                                  {"找出一样的图画。", "zhǎo chū yí yàng de tú huà"}}));
                break;
            case Pairing::PictureAndWord:
                m_a.instruct(say({{"翻开两张卡片，", "fān kāi liǎng zhāng kǎ piàn"},
                                  {"给每幅图画找到它的名字。", "gěi měi fú tú huà zhǎo dào tā de míng zi"}}));
                break;
            case Pairing::SoundAndPicture:
                m_a.instruct(say({{"翻开两张卡片，", "fān kāi liǎng zhāng kǎ piàn"},
                                  {"听一听这是什么声音，", "tīng yi tīng zhè shì shén me shēng yīn"},
                                  {"找到它的图画。", "zhǎo dào tā de tú huà"}}));
                break;
            case Pairing::NumberAndDots:
                m_a.instruct(say({{"翻开两张卡片，", "fān kāi liǎng zhāng kǎ piàn"},
                                  {"数一数圆点，", "shǔ yi shǔ yuán diǎn"},
                                  {"找到一样多的数字。", "zhǎo dào yí yàng duō de shù zì"}}));
                break;
        }
        update();
    }

    int columns() const {
        return m_game->size() <= 8 ? 4 : m_game->size() <= 16 ? 4 : m_game->size() <= 20 ? 5 : 6;
    }

    QRectF cardRect(int i) const {
        const int cols = columns(), rows = (m_game->size() + cols - 1) / cols;
        const double gap = 14;
        const double side =
            std::min((width() - 80 - gap * (cols - 1)) / cols, (height() - 60 - gap * (rows - 1)) / rows);
        const double left = (width() - cols * side - (cols - 1) * gap) / 2,
                     top = (height() - 20 - rows * side - (rows - 1) * gap) / 2;
        return QRectF(left + (i % cols) * (side + gap), top + (i / cols) * (side + gap), side, side);
    }

    void step() {
        bool moving = false;
        for (int i = 0; i < m_game->size(); ++i) {
            const double target = m_game->faceUp(i) ? 1.0 : 0.0;
            double& s = m_shown[static_cast<size_t>(i)];
            if (s != target) {
                s = target > s ? std::min(target, s + 0.08) : std::max(target, s - 0.08);
                moving = true;
            }
        }
        if (!moving) m_timer.stop();
        m_still = QPixmap();
        update();
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (m_over) return;
        for (int i = 0; i < m_game->size(); ++i)
            if (cardRect(i).contains(e->position())) {
                turnCard(i);
                return;
            }
    }

    // The keys reach every card (one already up simply does not turn), so the ring never jumps.
    std::vector<QRectF> choices() const override {
        std::vector<QRectF> out;
        for (int i = 0; i < m_game->size(); ++i) out.push_back(cardRect(i));
        return out;
    }
    void takeChoice(int i) override {
        if (!m_over) turnCard(i);
    }
    QString choiceName(int i) const override { return QStringLiteral("第%1张卡片").arg(i + 1); }

    void turnCard(int i) {
        const memory::Turn turn = m_game->turn(i);
        if (turn == memory::Turn::Ignored) return;
        const Named& n = m_deck[static_cast<size_t>(m_game->kind(i))];
        const Sound* sound = m_pairing == Pairing::SoundAndPicture && m_face[static_cast<size_t>(i)] == 1
                                 ? soundOf(n.picture)
                                 : nullptr;
        // The card that finds the last pair is heard whole: the level-up and the praise that follow at
        // once wait for it instead of cutting it.
        const kit::Voice::Turn said = turn == memory::Turn::Match && m_game->finished()
                                          ? kit::Voice::Turn::Whole
                                          : kit::Voice::Turn::Next;
        if (sound)
            kit::voice().say(kit::zh(QString::fromUtf8(sound->hanzi), QString::fromUtf8(sound->pinyin)),
                             nullptr, said);
        else
            kit::voice().say(kit::zh(n.hanzi, n.pinyin), nullptr, said);
        m_timer.start();
        if (turn == memory::Turn::First) kit::playCue(kit::Cue::Whoosh);
        if (turn == memory::Turn::Match) {
            kit::playCue(kit::Cue::Success);
            if (m_game->finished()) finish();
        }
        if (turn == memory::Turn::NoMatch) {
            // Both stay up long enough to be remembered, then turn back quietly.
            QTimer::singleShot(1300, this, [this] {
                m_game->turnBack();
                m_timer.start();
            });
        }
    }

    void finish() {
        m_over = true;
        // Each pair is an item of the child's record: found without forgetting, or not.
        for (size_t k = 0; k < m_deck.size(); ++k)
            m_a.mastery().record(m_deck[k].picture, !m_game->missed(static_cast<int>(k)));
        const int stars = m_game->stars();
        m_a.addStars(stars);
        if (stars >= 2) m_a.setLevel(m_a.progress().level() + 1);
        QTimer::singleShot(700, this, [this, stars] {
            m_a.celebrate(this);
            m_a.roundFinished(stars, this, [this] { deal(); });
        });
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (m_timer.isActive()) {
            drawCards(p);
            paintKeyRing(p, 16);
            return;
        }
        if (m_still.isNull() || m_still.deviceIndependentSize() != QSizeF(size())) {
            const qreal dpr = devicePixelRatioF();
            m_still = QPixmap((QSizeF(size()) * dpr).toSize());
            m_still.setDevicePixelRatio(dpr);
            QPainter q(&m_still);
            drawCards(q);
        }
        p.drawPixmap(0, 0, m_still);
        paintKeyRing(p, 16);
    }

    void drawCards(QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        drawTable(p, rect());
        for (int i = 0; i < m_game->size(); ++i) {
            const QRectF r = cardRect(i);
            const double s = m_shown[static_cast<size_t>(i)];
            // The flip: the card narrows to an edge and widens again showing its other face.
            const double squeeze = std::abs(std::cos(s * M_PI));
            const QRectF face(r.center().x() - r.width() * squeeze / 2, r.top(), r.width() * squeeze,
                              r.height());
            if (face.width() < 1) continue;
            const bool front = s >= 0.5;
            if (!front) {
                kit::style::drawPanel(p, face, QColor(0x5B, 0x8D, 0xEF), 16);
                p.setPen(QPen(QColor(255, 255, 255, 150), 3));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(face.adjusted(8, 8, -8, -8), 10, 10);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 190));
                const double d = face.width() * 0.18;
                p.drawEllipse(face.center(), d, d);
                continue;
            }
            const bool matched = m_game->matched(i);
            kit::style::drawPanel(p, face, matched ? QColor(0xE8, 0xF5, 0xE9) : QColor(255, 255, 255), 16);
            const Named& n = m_deck[static_cast<size_t>(m_game->kind(i))];
            const bool second = m_face[static_cast<size_t>(i)] == 1;
            p.save();
            p.translate(face.center());
            p.scale(squeeze, 1);
            const QRectF inner(-r.width() * 0.42, -r.height() * 0.42, r.width() * 0.84, r.height() * 0.84);
            if (m_pairing == Pairing::NumberAndDots && !second) {
                p.setPen(kit::style::kInk);
                p.setFont(kit::style::latinFont(static_cast<int>(r.width() * 0.5), true));
                p.drawText(inner, Qt::AlignCenter, n.picture.mid(1));
            } else if (m_pairing == Pairing::NumberAndDots) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xE5, 0x39, 0x35));
                const double dot = r.width() * 0.075;
                for (QPointF at : dotPlaces(n.picture.mid(1).toInt()))
                    p.drawEllipse(
                        QPointF(inner.left() + at.x() * inner.width(), inner.top() + at.y() * inner.height()),
                        dot, dot);
            } else if (m_pairing == Pairing::SoundAndPicture && second) {
                const int side = static_cast<int>(r.width() * 0.6);
                p.drawPixmap(QPointF(-side / 2.0, -side / 2.0),
                             kit::picture(QStringLiteral("speaker-high-volume"), side));
            } else if (m_pairing == Pairing::PictureAndWord && second) {
                QStringList syllables = n.pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts);
                if (syllables.size() != n.hanzi.size()) syllables.clear();
                kit::style::drawRubyIn(p, inner, n.hanzi, syllables, static_cast<int>(r.width() * 0.3));
            } else {
                const int side = static_cast<int>(r.width() * 0.72);
                p.drawPixmap(QPointF(-side / 2.0, -side / 2.0), kit::picture(n.picture, side));
            }
            p.restore();
        }
    }
};

}  // namespace
}  // namespace zlkfs

namespace zlkfs {
namespace {

void showMenu(kit::Activity& a, const std::vector<Named>& pictures) {
    a.setBackAction({});
    auto* grid = new kit::ChoiceGrid(&a);
    grid->setChoices({{QStringLiteral("framed-picture"), QStringLiteral("图画配对"), {}},
                      {QStringLiteral("memo"), QStringLiteral("图画和名字"), {}},
                      {QStringLiteral("game-die"), QStringLiteral("数字和圆点"), {}},
                      {QStringLiteral("speaker-high-volume"), QStringLiteral("听声音"), {}}});
    QObject::connect(grid, &kit::ChoiceGrid::chosen, grid, [&a, pictures](int index) {
        a.setBackAction([&a, pictures] { showMenu(a, pictures); });
        a.setPage(new MemoryPage(a, pictures, static_cast<Pairing>(index)));
    });
    a.setPage(grid);
    a.instruct(say({{"选一种翻卡片的游戏吧：", "xuǎn yì zhǒng fān kǎ piàn de yóu xì ba"},
                    {"图画配对，图画和名字，数字和圆点，还是听声音？",
                     "tú huà pèi duì tú huà hé míng zi shù zì hé yuán diǎn hái shì tīng shēng yīn"}}));
}

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_yzyx) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        auto pictures = zlkfs::loadPictures(a);
        if (!pictures) return;
        zlkfs::showMenu(a, *pictures);
    });
}
