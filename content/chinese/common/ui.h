// SPDX-License-Identifier: GPL-3.0-or-later
// Pieces the 语文学习 pages share: pinyin on the four-line grid, a character in the school's Kai
// shapes, a grid of tiles, a canvas for a page's own drawing, the 上一个/下一个 pair of a detail page,
// the question-and-answer page every game of these activities runs on (a kit::Round of questions,
// levels that rise with good rounds), and the start of an activity whose pages all work on one table.
#pragma once
#include <QWidget>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include <kit/activity.h>
#include <kit/canvas.h>
#include <kit/progress.h>
#include <kit/voice.h>
#include <kit/widgets.h>

namespace yw {

using Paint = std::function<void(QPainter&, const QRectF&)>;

// Pinyin letters sitting on the third (red) line of a four-line grid that fills `rect`: the x-height
// fills the middle space, b d f h k l rise into the top one, g p q y hang into the bottom one.
void drawPinyin(QPainter& p, const QRectF& rect, const QString& text, const QColor& ink, bool grid = true);
// Pinyin on a white card with the four-line grid, for tiles and choices.
void drawPinyinCard(QPainter& p, const QRectF& rect, const QString& text);
// The pitch shape of a tone (1–4) on the five-level scale (55, 35, 214, 51), a line across `rect`.
void drawToneShape(QPainter& p, const QRectF& rect, int tone, const QColor& ink);
// One stroke's outline (data coordinates) drawn alone, upright, as large as fits in `rect` but no more
// than 2.2 times its size in a character filling `rect` (so 点 stays a dot beside 横).
void drawStrokeAlone(QPainter& p, const QRectF& rect, const QPainterPath& outline, const QColor& ink);
// A character centred in `rect`, in the Kai shapes children learn to write.
void drawHanzi(QPainter& p, const QRectF& rect, const QString& hanzi, const QColor& ink);
// Text wrapped in `rect` with the kit's Chinese font, shrunk until it fits.
void drawText(QPainter& p, const QRectF& rect, const QString& text, int pixelSize, const QColor& ink,
              int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, bool bold = false);

using Canvas = kit::Canvas;

// A kit::PictureButton whose whole face is drawn by `paint` (the kit's own painter gets a square in
// the middle; pinyin and tone cards want the full width).
class FaceButton : public kit::PictureButton {
public:
    // Where the face lies in a button of `size`: the kit's button face, 5 px in from the sides and the
    // top, 8 from the bottom, then a 10 px margin.
    static constexpr QRect faceArea(QSize size) {
        return QRect(0, 0, size.width(), size.height()).adjusted(15, 15, -15, -18);
    }

    FaceButton(Paint paint, QWidget* parent = nullptr);
    void setFacePaint(Paint paint);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    Canvas* m_face;
};

// kit::PictureButtons in rows of `columns`, filling the widget; clicked(index).
class TileGrid : public QWidget {
    Q_OBJECT
public:
    TileGrid(int columns, QWidget* parent = nullptr);
    kit::PictureButton* add(const QString& picture, const QString& caption, Paint paint = {});
    kit::PictureButton* tile(int index) const { return m_tiles[size_t(index)]; }
    int count() const { return int(m_tiles.size()); }
    void clear();
    // Lays tiles out as if there were at least this many rows, so a short list keeps its tile size.
    void setMinimumRows(int rows) { m_minimumRows = rows; }
signals:
    void clicked(int index);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void layoutTiles();
    int m_columns;
    int m_minimumRows = 1;
    std::vector<kit::PictureButton*> m_tiles;
};

// 上一个 at `previous` and 下一个 at `next` on the page of item `index` of `count`: each calls `open`
// with its neighbour, and is hidden where there is none.
void addNeighbourButtons(QWidget* page, const QRect& previous, const QRect& next, int index, int count,
                         const std::function<void(int)>& open);

// One question of a game.
struct Question {
    kit::Speech prompt;  // spoken when the question appears and by "listen again"
    Paint show;          // drawn above the choices; none: a big "listen" button instead
    std::vector<kit::ChoiceGrid::Choice> choices;
    int answer = 0;
    kit::Speech afterRight;  // said once the right choice is found (the answer read aloud)
    QString item;            // what is asked, for the child's mastery record; empty: not recorded
    QStringList names;       // what each drawn choice shows, for a screen reader; may be empty
};
using MakeQuestion = std::function<Question(int level, std::mt19937& rng)>;

// A round of `questions` questions. A right choice is celebrated and the next question follows; a
// wrong one wiggles and the child tries again. The round's stars go into the header; a round of two
// or three stars raises the level (up to `maxLevel`), and then a new round starts.
class QuizPage : public QWidget {
    Q_OBJECT
public:
    // With a `game` (a name of the activity's declared games) the page plays that game at its own
    // level, kept under it (a game played for the first time starts where the activity was); without
    // one, at the activity's level.
    QuizPage(kit::Activity& activity, MakeQuestion make, int questions, int maxLevel,
             const QString& game = {});
    int level() const;

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void next();
    void chosen(int index);
    void layoutParts();
    kit::Activity& m_activity;
    MakeQuestion m_make;
    int m_questions;
    int m_maxLevel;
    std::mt19937 m_rng;
    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<kit::Progress> m_record;  // the game's own level, when it keeps one
    Canvas* m_show;
    kit::PictureButton* m_listen;
    kit::ChoiceGrid* m_grid;
    Question m_current;
    bool m_waiting = false;
    bool m_answered = false;  // the current question's first answer is in
};

// The activity's game: rounds of ten questions on levels 1 to 3; the back button leads to `back`.
void openGame(kit::Activity& activity, std::function<void()> back, MakeQuestion make);

// Starts an activity whose pages all work on the table `load` reads: where it cannot be read the
// activity shows the loader's message; else a `State{activity, table}` lives as long as the activity
// and opens its home page.
template <class State, class Table>
void runOnTable(kit::Activity& activity, std::optional<Table> (*load)(QString* error)) {
    QString error;
    std::optional<Table> table = load(&error);
    if (!table) {
        activity.fail(error);
        return;
    }
    auto* state = new State{activity, std::move(*table)};
    QObject::connect(&activity, &QObject::destroyed, [state] { delete state; });
    state->home();
}

}  // namespace yw
