// SPDX-License-Identifier: GPL-3.0-or-later
// 益智游戏: memory. Cards lie face down in pairs; the child turns two, a match stays up, and every
// card is named aloud as it turns. Four kinds of pairs, each a game keeping its own level: two equal
// pictures; a picture and its word (characters with their pinyin); a number and as many dots, 4 pairs at
// level 1, up to 12 (10 for the numbers); and two equal sounds (an instrument, a telephone, the sea),
// found by ear alone: a sound card shows its picture only once its pair is found, 3 pairs at level 1.
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <random>
#include <utility>

#include "activity_info.h"
#include "common.h"
#include "keys.h"
#include "memory.h"
#include "sounds.h"

namespace zlkfs {
namespace {

// What makes a pair; the order of the menu and of the games in activity.json.
enum class Pairing { Pictures, PictureAndWord, NumberAndDots, Sounds };
static_assert(activity::kGames.size() == 4);

// Sounds are harder to hold in mind than pictures: one pair fewer to start with, and more slowly.
int pairsFor(Pairing pairing, int level) {
    if (pairing == Pairing::Sounds) return std::min(static_cast<int>(heardSounds().size()), 2 + level);
    return std::min(pairing == Pairing::NumberAndDots ? 10 : 12, 2 + 2 * level);
}

// The key a sound is remembered by in the child's record (apart from the same picture seen).
QString soundKey(const HeardSound& sound) { return QStringLiteral("sound-") + sound.picture; }

struct Number {
    const char* hanzi;
    const char* pinyin;
};
constexpr Number kNumbers[] = {{"一", "yī"},  {"二", "èr"}, {"三", "sān"}, {"四", "sì"},  {"五", "wǔ"},
                               {"六", "liù"}, {"七", "qī"}, {"八", "bā"},  {"九", "jiǔ"}, {"十", "shí"}};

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
        : ChoicePage(&a),
          m_a(a),
          m_all(std::move(pictures)),
          m_pairing(pairing),
          m_record(QString::fromUtf8(kInfo.id),
                   QString::fromUtf8(activity::kGames[static_cast<size_t>(pairing)])) {
        setAccessibleName(QStringLiteral("翻卡片"));
        m_timer.setInterval(16);  // the flip animation
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        if (m_pairing == Pairing::Sounds) {
            // A found pair is named once its sound has ended, so the name is not said over it.
            connect(&kit::tunePlayer(), &kit::TunePlayer::finished, this, [this] {
                if (m_toName < 0) return;
                const Named& n = m_deck[static_cast<size_t>(m_toName)];
                m_toName = -1;
                // The last pair's name is heard whole, and only then the praise (see finish()).
                kit::voice().say(kit::zh(n.hanzi, n.pinyin), nullptr,
                                 m_over ? kit::Voice::Turn::Whole : kit::Voice::Turn::Next);
                if (m_over && m_celebrate) std::exchange(m_celebrate, nullptr)();
            });
        }
        deal();
    }
    // Only the game of sounds made the player; any other leaves the sound font unloaded.
    ~MemoryPage() override {
        if (kit::tunePlaying()) kit::tunePlayer().stop();
    }

private:
    kit::Activity& m_a;
    std::vector<Named> m_all, m_deck;
    std::vector<size_t> m_heard;        // the game of sounds: per kind, its entry of heardSounds()
    int m_toName = -1;                  // the kind just found, named when its sound ends
    std::function<void()> m_celebrate;  // the game of sounds: the praise waits for the last name
    Pairing m_pairing;
    kit::Progress m_record;   // this game's own level and streak
    std::vector<int> m_face;  // per card: 0 the first of its pair (a picture or a number), 1 the second
    std::mt19937 m_rng{std::random_device{}()};
    std::unique_ptr<memory::Game> m_game;
    std::vector<double> m_shown;  // 0 face down … 1 face up, animated towards the game's state
    QTimer m_timer;
    bool m_over = false;
    QPixmap m_still;  // the table as it stands while nothing turns

    void deal() {
        m_a.setGame(m_record.game());
        const int pairs = pairsFor(m_pairing, m_record.level());
        m_deck.clear();
        m_heard.clear();
        m_toName = -1;
        m_celebrate = nullptr;
        if (m_pairing == Pairing::NumberAndDots) {
            // The numbers 1–10 as items of their own ("数3"), picked by the same rule.
            std::vector<Named> numbers;
            // Small numbers first: up to two more than the pairs on the table (6 at level 1).
            for (int n = 1; n <= std::min(10, pairs + 2); ++n)
                numbers.push_back({QStringLiteral("数%1").arg(n), QString::fromUtf8(kNumbers[n - 1].hanzi),
                                   QString::fromUtf8(kNumbers[n - 1].pinyin)});
            for (int i : pickPictures(m_a.mastery(), numbers, std::min(pairs, 10)))
                m_deck.push_back(numbers[static_cast<size_t>(i)]);
        } else if (m_pairing == Pairing::Sounds) {
            std::vector<Named> heard;
            for (const HeardSound& sound : heardSounds())
                heard.push_back({soundKey(sound), sound.hanzi, sound.pinyin});
            for (int i : pickPictures(m_a.mastery(), heard, pairs)) {
                m_deck.push_back(heard[static_cast<size_t>(i)]);
                m_heard.push_back(static_cast<size_t>(i));
            }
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
            case Pairing::Sounds:
                m_a.instruct(say({{"翻开两张卡片，", "fān kāi liǎng zhāng kǎ piàn"},
                                  {"听一听，", "tīng yi tīng"},
                                  {"找出两个一样的声音。", "zhǎo chū liǎng gè yí yàng de shēng yīn"}}));
                break;
            case Pairing::NumberAndDots:
                m_a.instruct(say({{"翻开两张卡片，", "fān kāi liǎng zhāng kǎ piàn"},
                                  {"数一数圆点，", "shǔ yi shǔ yuán diǎn"},
                                  {"找到一样多的数字。", "zhǎo dào yí yàng duō de shù zì"}}));
                break;
        }
        update();
    }

    static constexpr double kGap = 14;

    // The card's side with `cols` columns on this page.
    double sideFor(int cols) const {
        const int rows = (m_game->size() + cols - 1) / cols;
        return std::min((width() - 80 - kGap * (cols - 1)) / cols,
                        (height() - 60 - kGap * (rows - 1)) / rows);
    }

    // As many columns as make the cards largest, full rows counted a tenth larger (a tidy table is worth
    // a little size): 6 cards lie three by two, 10 five by two, 14 five, five and four, 16 four by four.
    int columns() const {
        const auto score = [this](int cols) {
            return sideFor(cols) * (m_game->size() % cols == 0 ? 1.1 : 1.0);
        };
        int best = 3;
        for (int cols = 4; cols <= 7; ++cols)
            if (score(cols) > score(best)) best = cols;
        return best;
    }

    QRectF cardRect(int i) const {
        const int cols = columns(), rows = (m_game->size() + cols - 1) / cols;
        const double side = sideFor(cols);
        const double left = (width() - cols * side - (cols - 1) * kGap) / 2,
                     top = (height() - 20 - rows * side - (rows - 1) * kGap) / 2;
        // A last row that is not full stands in the middle, under the others.
        const int inRow = std::min(cols, m_game->size() - i / cols * cols);
        const double shift = (cols - inRow) * (side + kGap) / 2;
        return QRectF(left + shift + (i % cols) * (side + kGap), top + (i / cols) * (side + kGap), side,
                      side);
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
        const int kind = m_game->kind(i);
        if (turn == memory::Turn::Ignored) {
            // A sound card already up is heard again when touched (a found one with its name).
            if (m_pairing == Pairing::Sounds && m_game->faceUp(i)) hear(kind, m_game->matched(i));
            return;
        }
        const Named& n = m_deck[static_cast<size_t>(kind)];
        // The card that finds the last pair is heard whole: the level-up and the praise that follow at
        // once wait for it instead of cutting it.
        const kit::Voice::Turn said = turn == memory::Turn::Match && m_game->finished()
                                          ? kit::Voice::Turn::Whole
                                          : kit::Voice::Turn::Next;
        if (m_pairing == Pairing::Sounds)
            hear(kind, turn == memory::Turn::Match);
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

    // Plays a sound card's sound (cutting the one before); `named`: its name follows it.
    void hear(int kind, bool named) {
        m_toName = named ? kind : -1;
        kit::tunePlayer().play(heardSounds()[m_heard[static_cast<size_t>(kind)]].tune);
    }

    void finish() {
        m_over = true;
        // Each pair is an item of the child's record: found without forgetting, or not.
        for (size_t k = 0; k < m_deck.size(); ++k)
            m_a.mastery().record(m_deck[k].picture, !m_game->missed(static_cast<int>(k)));
        const int stars = m_game->stars();
        countRound(m_a, m_record, stars, stars >= 2, activity::kLevels);
        auto celebrate = [this, stars] {
            QTimer::singleShot(700, this, [this, stars] {
                m_a.celebrate(this);
                m_a.roundFinished(stars, this, [this] { deal(); });
            });
        };
        // In the game of sounds the last pair's sound plays on and its name follows it: the praise
        // comes after both rather than over the sound.
        if (m_pairing == Pairing::Sounds && m_toName >= 0)
            m_celebrate = celebrate;
        else
            celebrate();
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
            } else if (m_pairing == Pairing::Sounds && !matched) {
                const int side = static_cast<int>(r.width() * 0.6);
                p.drawPixmap(QPointF(-side / 2.0, -side / 2.0),
                             kit::picture(QStringLiteral("speaker-high-volume"), side));
            } else if (m_pairing == Pairing::Sounds) {
                const HeardSound& sound = heardSounds()[m_heard[static_cast<size_t>(m_game->kind(i))]];
                const int side = static_cast<int>(r.width() * 0.6);
                p.drawPixmap(QPointF(-side / 2.0, -r.height() * 0.44), kit::picture(sound.picture, side));
                p.setPen(kit::style::kInk);
                p.setFont(kit::style::font(std::max(14, static_cast<int>(r.width() * 0.16)), true));
                p.drawText(QRectF(inner.left(), inner.bottom() - r.height() * 0.26, inner.width(),
                                  r.height() * 0.26),
                           Qt::AlignCenter, sound.hanzi);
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
        // 听声音 is played with real sounds now, a game of its own: it starts at its beginning.
        zlkfs::startGameFresh(a, activity::kGames[3]);
        zlkfs::moveInGames(a, activity::kGames.data(), activity::kGames.size());
        zlkfs::showMenu(a, *pictures);
    });
}
