// SPDX-License-Identifier: GPL-3.0-or-later
// 趣味九宫: the 3x3 sliding puzzle with numbers or a picture (always solvable, a move counter, and
// "帮帮我" that solves it one slide at a time), and a 4x4 picture sudoku for the older ones. The two
// games keep their own level: a child far on with the sliding puzzle starts the sudoku at its beginning.
#include <QMouseEvent>
#include <QTimer>
#include <random>

#include "activity_info.h"
#include "common.h"
#include "keys.h"
#include "levels.h"
#include "sliding.h"
#include "sudoku.h"

static_assert(activity::kGames.size() == 2);  // the sliding puzzle, the sudoku

namespace zlkfs {
namespace {

void showMenu(kit::Activity& a, std::vector<Named> pictures);

class SlidingPage : public ChoicePage {
public:
    SlidingPage(kit::Activity& a, bool withPicture) : ChoicePage(&a), m_a(a), m_withPicture(withPicture) {
        setAccessibleName(QStringLiteral("九宫格"));
        m_help = new kit::PictureButton(QStringLiteral("light-bulb"), QStringLiteral("帮帮我"), this);
        connect(m_help, &kit::PictureButton::clicked, this, [this] { showMe(); });
        m_frame.setInterval(16);
        connect(&m_frame, &QTimer::timeout, this, [this] { animate(); });
        m_steps.setInterval(520);
        connect(&m_steps, &QTimer::timeout, this, [this] { nextShownStep(); });
        start();
    }

private:
    kit::Activity& m_a;
    bool m_withPicture;
    sliding::Tiles m_tiles{};
    std::array<QPointF, 9> m_drawn{};  // where each tile value is drawn now (cell units), easing to its cell
    int m_moves = 0;
    bool m_solved = false;
    QImage m_picture;
    int m_pictureIndex = 0;
    std::vector<int> m_plan;
    QTimer m_frame, m_steps;
    kit::PictureButton* m_help;
    bool m_helped = false;  // 帮帮我 was used this round: one star, and the round does not count
    std::mt19937 m_rng{std::random_device{}()};
    kit::Progress m_record{QString::fromUtf8(kInfo.id), QString::fromUtf8(activity::kGames[0])};

    void start() {
        m_a.setGame(m_record.game());
        const int level = m_record.level();
        m_tiles = sliding::shuffled(std::min(80, 6 + 8 * level), m_rng);
        for (int p = 0; p < 9; ++p)
            m_drawn[static_cast<size_t>(m_tiles[static_cast<size_t>(p)])] = QPointF(p % 3, p / 3);
        m_moves = 0;
        m_solved = false;
        m_plan.clear();
        m_helped = false;
        if (m_withPicture) {
            m_pictureIndex = std::uniform_int_distribution<int>(0, jigsawPictureCount() - 1)(m_rng);
            QString error;
            const QImage full = jigsawPicture(m_pictureIndex, QSize(800, 600), &error);
            if (full.isNull()) {
                m_a.fail(error);
                return;
            }
            m_picture = full.copy(100, 0, 600, 600);
        }
        m_a.instruct(say({{"点一点空格旁边的方块，", "diǎn yi diǎn kòng gé páng biān de fāng kuài"},
                          {m_withPicture ? "把图画拼好。" : "把数字按顺序排好。",
                           m_withPicture ? "bǎ tú huà pīn hǎo" : "bǎ shù zì àn shùn xù pái hǎo"}}));
        update();
    }

    double cell() const { return std::min(height() - 60.0, 480.0) / 3; }
    QPointF boardTopLeft() const { return QPointF(90, (height() - 3 * cell()) / 2); }

    void resizeEvent(QResizeEvent*) override { m_help->setGeometry(width() - 250, height() - 200, 150, 140); }

    void animate() {
        bool moving = false;
        for (int p = 0; p < 9; ++p) {
            const int v = m_tiles[static_cast<size_t>(p)];
            QPointF& d = m_drawn[static_cast<size_t>(v)];
            const QPointF target(p % 3, p / 3);
            const QPointF delta = target - d;
            if (std::hypot(delta.x(), delta.y()) < 0.02) {
                d = target;
            } else {
                d += delta * 0.3;
                moving = true;
            }
        }
        if (!moving) m_frame.stop();
        update();
    }

    void slideAt(int position) {
        if (m_solved || !sliding::slide(m_tiles, position)) return;
        ++m_moves;
        kit::playCue(kit::Cue::Snap);
        m_frame.start();
        if (sliding::isSolved(m_tiles)) solved();
    }

    void solved() {
        m_solved = true;
        m_steps.stop();
        const int stars = levels::starsWithHelp(3, m_helped);
        countRound(m_a, m_record, stars, !m_helped, activity::kLevels);
        QTimer::singleShot(500, this, [this, stars] {
            m_a.celebrate(this);
            m_a.roundFinished(stars, this, [this] { start(); });
        });
    }

    void showMe() {
        if (m_solved) return;
        m_helped = true;
        m_plan = sliding::solve(m_tiles);
        std::reverse(m_plan.begin(), m_plan.end());  // taken from the back
        m_a.instruct(say({{"看好了，我来一步一步地拼。", "kàn hǎo le wǒ lái yí bù yí bù de pīn"}}));
        m_steps.start();
    }

    void nextShownStep() {
        if (m_plan.empty()) {
            m_steps.stop();
            return;
        }
        const int position = m_plan.back();
        m_plan.pop_back();
        slideAt(position);
    }

    void mousePressEvent(QMouseEvent* e) override {
        const QPointF rel = (e->position() - boardTopLeft()) / cell();
        if (rel.x() < 0 || rel.y() < 0 || rel.x() >= 3 || rel.y() >= 3) return;
        if (m_steps.isActive()) m_steps.stop();  // the child takes over
        slideAt(static_cast<int>(rel.y()) * 3 + static_cast<int>(rel.x()));
    }

    // The keys ring the nine places of the board; Space or Enter slides the tile there.
    std::vector<QRectF> choices() const override {
        std::vector<QRectF> out;
        for (int i = 0; i < 9; ++i)
            out.push_back(QRectF(boardTopLeft() + QPointF(i % 3, i / 3) * cell(), QSizeF(cell(), cell())));
        return out;
    }
    void takeChoice(int i) override {
        if (m_steps.isActive()) m_steps.stop();
        slideAt(i);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        drawTable(p, rect());
        const double c = cell();
        const QPointF tl = boardTopLeft();
        kit::style::drawPanel(p, QRectF(tl, QSizeF(3 * c, 3 * c)).adjusted(-10, -10, 10, 10),
                              QColor(0x8D, 0x6E, 0x63), 18);
        p.fillRect(QRectF(tl, QSizeF(3 * c, 3 * c)), QColor(0x6D, 0x4C, 0x41));
        for (int v = 1; v <= 9; ++v) {
            if (v == 9 && !m_solved) continue;  // the gap
            const int value = v == 9 ? 0 : v;
            const QPointF at = m_drawn[static_cast<size_t>(value)];
            const QRectF r(tl + at * c + QPointF(3, 3), QSizeF(c - 6, c - 6));
            const int home = v - 1;
            if (m_withPicture) {
                const QRectF src(home % 3 * 200, home / 3 * 200, 200, 200);
                p.drawImage(r, m_picture, src);
                p.setPen(QPen(QColor(255, 255, 255, 160), 2));
                p.setBrush(Qt::NoBrush);
                if (!m_solved) p.drawRect(r);
            } else {
                kit::style::drawPanel(p, r, kit::style::bright(home), 14);
                p.setPen(Qt::white);
                p.setFont(kit::style::latinFont(static_cast<int>(c * 0.5), true));
                if (value) p.drawText(r, Qt::AlignCenter, QString::number(value));
            }
        }
        // Moves so far, and the finished picture as a small guide.
        p.setPen(kit::style::kInk);
        p.setFont(kit::style::font(30, true));
        const QRectF info(tl.x() + 3 * c + 60, tl.y(), width() - tl.x() - 3 * c - 80, 60);
        p.drawText(info, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("步数：%1").arg(m_moves));
        const double guide = 180;
        const QRectF g(info.left(), info.bottom() + 20, guide, guide);
        kit::style::drawPanel(p, g.adjusted(-6, -6, 6, 6), Qt::white, 12);
        if (m_withPicture) {
            p.drawImage(g, m_picture);
        } else {
            p.setFont(kit::style::latinFont(34, true));
            for (int v = 1; v <= 8; ++v) {
                const QRectF r(g.left() + (v - 1) % 3 * guide / 3, g.top() + (v - 1) / 3 * guide / 3,
                               guide / 3, guide / 3);
                p.setPen(kit::style::bright(v - 1));
                p.drawText(r, Qt::AlignCenter, QString::number(v));
            }
        }
        paintKeyRing(p, 14);
    }
};

class SudokuPage : public ChoicePage {
public:
    SudokuPage(kit::Activity& a, const std::vector<Named>& pictures)
        : ChoicePage(&a), m_a(a), m_all(pictures) {
        setAccessibleName(QStringLiteral("图片数独"));
        start();
    }

private:
    kit::Activity& m_a;
    std::vector<Named> m_all;
    std::array<Named, 4> m_symbols;
    sudoku::Grid m_solution{}, m_grid{};
    int m_chosen = 0;  // 1..4: the picture in hand
    int m_missed = 0;
    QString m_why;         // shown after a refused picture, until the next one is placed
    int m_clashCell = -1;  // where the same picture already stands
    std::mt19937 m_rng{std::random_device{}()};
    kit::Progress m_record{QString::fromUtf8(kInfo.id), QString::fromUtf8(activity::kGames[1])};

    void start() {
        m_a.setGame(m_record.game());
        std::shuffle(m_all.begin(), m_all.end(), m_rng);
        for (size_t i = 0; i < 4; ++i) m_symbols[i] = m_all[i];
        m_solution = sudoku::randomSolution(m_rng);
        m_grid = sudoku::makePuzzle(m_solution, std::min(10, 2 + 2 * m_record.level()), m_rng);
        m_chosen = 0;
        m_missed = 0;
        m_why.clear();
        m_clashCell = -1;
        m_a.instruct(
            say({{"每一行、每一列、每个小方块里，", "měi yì háng měi yí liè měi gè xiǎo fāng kuài lǐ"},
                 {"四种图片都只出现一次。", "sì zhǒng tú piàn dōu zhǐ chū xiàn yí cì"},
                 {"先选一张图片，再点空格。", "xiān xuǎn yì zhāng tú piàn zài diǎn kòng gé"}}));
        update();
    }

    double cell() const { return std::min(height() - 60.0, 500.0) / 4; }
    QPointF gridTopLeft() const { return QPointF(80, (height() - 4 * cell()) / 2); }
    QRectF choiceRect(int i) const {
        return QRectF(width() - 300 + (i % 2) * 130, height() / 2 - 130 + (i / 2) * 130, 116, 116);
    }

    void mousePressEvent(QMouseEvent* e) override { touch(e->position()); }

    // The keys ring the sixteen squares, then the four pictures to put in them.
    std::vector<QRectF> choices() const override {
        std::vector<QRectF> out;
        for (int i = 0; i < 16; ++i)
            out.push_back(QRectF(gridTopLeft() + QPointF(i % 4, i / 4) * cell(), QSizeF(cell(), cell())));
        for (int i = 0; i < 4; ++i) out.push_back(choiceRect(i));
        return out;
    }
    void takeChoice(int i) override { touch(choices()[static_cast<size_t>(i)].center()); }
    QString choiceName(int i) const override {
        return i >= 16 ? m_symbols[static_cast<size_t>(i - 16)].hanzi : QString();
    }

    void touch(QPointF point) {
        for (int i = 0; i < 4; ++i)
            if (choiceRect(i).contains(point)) {
                m_chosen = i + 1;
                kit::voice().say(kit::zh(m_symbols[static_cast<size_t>(i)].hanzi,
                                         m_symbols[static_cast<size_t>(i)].pinyin));
                update();
                return;
            }
        const QPointF rel = (point - gridTopLeft()) / cell();
        if (rel.x() < 0 || rel.y() < 0 || rel.x() >= 4 || rel.y() >= 4 || m_chosen == 0) return;
        const int at = static_cast<int>(rel.y()) * 4 + static_cast<int>(rel.x());
        if (m_grid[static_cast<size_t>(at)] != 0) return;
        if (m_solution[static_cast<size_t>(at)] != m_chosen) {
            ++m_missed;
            m_a.encourage();
            refused(at);
            return;
        }
        m_grid[static_cast<size_t>(at)] = m_chosen;
        m_why.clear();
        m_clashCell = -1;
        kit::playCue(kit::Cue::Pop);
        update();
        if (sudoku::complete(m_grid)) {
            const int stars = m_missed == 0 ? 3 : m_missed <= 3 ? 2 : 1;
            countRound(m_a, m_record, stars, stars == 3, activity::kLevels);
            m_a.celebrate(this);
            m_a.roundFinished(stars, this, [this] { start(); });
        }
    }

    // A picture that breaks a rule is told why, and the same picture already there is ringed; one
    // that keeps every rule but is not the answer gets only the gentle refusal.
    void refused(int at) {
        const sudoku::Clash why = sudoku::clash(m_grid, at, m_chosen);
        const Named& named = m_symbols[static_cast<size_t>(m_chosen - 1)];
        const sudoku::Words words = sudoku::clashWords(why.place, named.hanzi, named.pinyin);
        m_why = words.hanzi;
        m_why.replace(QStringLiteral("，"), QStringLiteral("，\n"));  // the reason on a line of its own
        m_clashCell = why.cell;
        if (!words.hanzi.isEmpty()) kit::voice().say(kit::zh(words.hanzi, words.pinyin));
        update();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        drawTable(p, rect());
        const double c = cell();
        const QPointF tl = gridTopLeft();
        kit::style::drawPanel(p, QRectF(tl, QSizeF(4 * c, 4 * c)).adjusted(-8, -8, 8, 8), Qt::white, 14);
        for (int i = 0; i < 16; ++i) {
            const QRectF r(tl.x() + (i % 4) * c, tl.y() + (i / 4) * c, c, c);
            const bool box = ((i / 4) / 2 + (i % 4) / 2) % 2 == 0;
            p.fillRect(r.adjusted(2, 2, -2, -2), box ? QColor(0xFF, 0xF3, 0xE0) : QColor(0xE3, 0xF2, 0xFD));
            const int v = m_grid[static_cast<size_t>(i)];
            if (v) {
                const int side = static_cast<int>(c * 0.78);
                p.drawPixmap(r.center() - QPointF(side / 2.0, side / 2.0),
                             kit::picture(m_symbols[static_cast<size_t>(v - 1)].picture, side));
            }
        }
        p.setPen(QPen(kit::style::kInk, 4));
        p.drawLine(QPointF(tl.x() + 2 * c, tl.y()), QPointF(tl.x() + 2 * c, tl.y() + 4 * c));
        p.drawLine(QPointF(tl.x(), tl.y() + 2 * c), QPointF(tl.x() + 4 * c, tl.y() + 2 * c));
        if (m_clashCell >= 0) {
            const QRectF r(tl.x() + (m_clashCell % 4) * c, tl.y() + (m_clashCell / 4) * c, c, c);
            p.setPen(QPen(QColor(0xFF, 0x8A, 0x3D), 6));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(6, 6, -6, -6), 12, 12);
        }
        for (int i = 0; i < 4; ++i) {
            const QRectF r = choiceRect(i);
            kit::style::drawPanel(p, r, m_chosen == i + 1 ? QColor(0xFF, 0xE0, 0x82) : Qt::white, 16);
            p.drawPixmap(r.center() - QPointF(40, 40),
                         kit::picture(m_symbols[static_cast<size_t>(i)].picture, 80));
        }
        if (!m_why.isEmpty()) {
            const QRectF box(choiceRect(2).left() - 14, choiceRect(2).bottom() + 24,
                             width() - 16 - (choiceRect(2).left() - 14), 120);
            kit::style::drawPanel(p, box, QColor(0xFF, 0xF3, 0xE0), 16);
            const QRectF text = box.adjusted(12, 8, -12, -8);
            // As large as lets each clause keep to one line; the longest names wrap instead.
            int size = 24;
            const auto widest = [&] {
                double w = 0;
                for (const QString& line : m_why.split(QLatin1Char('\n')))
                    w = std::max(w, QFontMetricsF(kit::style::font(size, true)).horizontalAdvance(line));
                return w;
            };
            while (size > 18 && widest() > text.width()) size -= 1;
            p.setPen(kit::style::kInk);
            p.setFont(kit::style::font(size, true));
            p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap, m_why);
        }
        paintKeyRing(p, 14);
    }
};

void showMenu(kit::Activity& a, std::vector<Named> pictures) {
    a.setBackAction({});
    auto* grid = new kit::ChoiceGrid(&a);
    grid->setChoices({{QStringLiteral("keycap-1"), QStringLiteral("数字九宫"), {}},
                      {QStringLiteral("framed-picture"), QStringLiteral("图片九宫"), {}},
                      {QStringLiteral("puzzle-piece"), QStringLiteral("图片数独"), {}}});
    QObject::connect(grid, &kit::ChoiceGrid::chosen, grid, [&a, pictures](int index) {
        a.setBackAction([&a, pictures] { showMenu(a, pictures); });
        if (index == 2)
            a.setPage(new SudokuPage(a, pictures));
        else
            a.setPage(new SlidingPage(a, index == 1));
    });
    a.setPage(grid);
    a.instruct(say(
        {{"选一个游戏吧：", "xuǎn yí gè yóu xì ba"},
         {"数字九宫，图片九宫，还是图片数独？", "shù zì jiǔ gōng tú piàn jiǔ gōng hái shì tú piàn shù dú"}}));
}

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_qwjg) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        auto pictures = zlkfs::loadPictures(a);
        if (!pictures) return;
        zlkfs::moveInGames(a, activity::kGames.data(), activity::kGames.size());
        zlkfs::showMenu(a, std::move(*pictures));
    });
}
