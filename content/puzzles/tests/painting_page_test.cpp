// SPDX-License-Identifier: GPL-3.0-or-later
// 少儿绘画 through its page: a drawing saved as PNG opens again pixel for pixel; saving where it
// cannot write tells the parent and keeps the drawing on the canvas.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>
#include <set>

#include "painter.h"

namespace {

int argc = 1;
char name[] = "test";
char* argv[] = {name, nullptr};

struct Fixture : testing::Test {
    static void SetUpTestSuite() {
        if (!qApp) new QApplication(argc, argv);
    }
    QTemporaryDir home;
    void SetUp() override { qputenv("XDG_DATA_HOME", home.path().toUtf8()); }
};

void drawSomething(zlkfs::PaintingPage& page) {
    page.setColour(0);
    page.setSize(2);
    page.stroke({{20, 20}, {200, 150}, {400, 120}});
    page.setTool(zlkfs::PaintingPage::Tool::Rainbow);
    page.stroke({{50, 400}, {150, 380}, {300, 420}, {480, 300}});
    page.setTool(zlkfs::PaintingPage::Tool::Shape);
    page.setShape(zlkfs::PaintingPage::Shape::Heart);
    page.setColour(8);
    page.stroke({{300, 200}, {460, 360}});
    page.setTool(zlkfs::PaintingPage::Tool::Stamp);
    page.setStamp(0);
    page.stroke({{100, 250}});
}

}  // namespace

using PaintingPageTest = Fixture;

TEST_F(PaintingPageTest, SavedPictureOpensAgainPixelForPixel) {
    kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
    auto* page = new zlkfs::PaintingPage(activity);
    activity.setPage(page);
    page->setFolder(home.path() + "/Pictures/Kalindo");
    const QImage blank = page->canvas();
    drawSomething(*page);
    const QImage drawn = page->canvas();
    ASSERT_NE(drawn, blank) << "the strokes reached the canvas";
    ASSERT_TRUE(page->save()) << page->message().toStdString();
    EXPECT_TRUE(page->message().startsWith("已保存")) << page->message().toStdString();
    // The child is told it is saved, not where: no folder in what the page shows.
    EXPECT_FALSE(page->message().contains(page->folder())) << page->message().toStdString();
    EXPECT_FALSE(page->message().contains('/')) << page->message().toStdString();
    const QStringList saved = zlkfs::painting::savedPictures(page->folder());
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(QImage(saved[0]).convertToFormat(QImage::Format_RGB32), drawn);

    // A new page, then the saved picture opened again: the very same pixels, and undo brings back
    // the blank page it replaced.
    page->newPage();
    EXPECT_EQ(page->canvas(), blank);
    ASSERT_TRUE(page->open(saved[0]));
    EXPECT_EQ(page->canvas(), drawn);
    page->undo();
    EXPECT_EQ(page->canvas(), blank);
    page->redo();
    EXPECT_EQ(page->canvas(), drawn);
}

TEST_F(PaintingPageTest, SavingWhereItCannotWriteKeepsTheDrawing) {
    kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
    auto* page = new zlkfs::PaintingPage(activity);
    activity.setPage(page);
    drawSomething(*page);
    const QImage drawn = page->canvas();
    QFile blocker(home.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString readOnly = geteuid() == 0 ? QStringLiteral("/proc/self") : QStringLiteral("/");
    for (const QString& folder : {home.path() + "/file/Kalindo", readOnly}) {
        SCOPED_TRACE(folder.toStdString());
        page->setFolder(folder);
        EXPECT_FALSE(page->save());
        EXPECT_TRUE(page->message().contains(folder)) << page->message().toStdString();
        EXPECT_TRUE(page->message().contains("图画还在画板上"));
        EXPECT_EQ(page->canvas(), drawn);
        // The message is on the page, where the parent sees it.
        const QImage shown = page->grab().toImage();
        const QRectF c = page->canvasRect();
        EXPECT_NE(shown.pixelColor(c.center().toPoint().x(), static_cast<int>(c.bottom()) - 30),
                  QColor(Qt::white));
    }
    // Opening a file that is not a picture changes nothing either.
    EXPECT_FALSE(page->open(home.path() + "/file"));
    EXPECT_EQ(page->canvas(), drawn);
}

TEST_F(PaintingPageTest, LeavingKeepsTheDrawingAndOffersItAgain) {
    const QString kept = home.path() + "/kalindo/painting/unfinished.png";
    QImage blank, drawn;
    {
        kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
        auto* page = new zlkfs::PaintingPage(activity);
        activity.setPage(page);
        page->keepDrawingIn(kept);  // nothing kept yet: the canvas stays blank
        blank = page->canvas();
        drawSomething(*page);
        drawn = page->canvas();
    }  // the child leaves without saving
    ASSERT_TRUE(QFile::exists(kept));
    EXPECT_FALSE(QFile::exists(kept + ".part"));
    kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
    auto* page = new zlkfs::PaintingPage(activity);
    activity.setPage(page);
    EXPECT_EQ(page->canvas(), blank);
    page->keepDrawingIn(kept);
    EXPECT_EQ(page->canvas(), drawn);
    page->undo();  // a fresh page was there before the kept drawing came back
    EXPECT_EQ(page->canvas(), blank);
}

TEST_F(PaintingPageTest, BrokenKeptDrawingIsIgnored) {
    const QString kept = home.path() + "/unfinished.png";
    QFile junk(kept);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
    auto* page = new zlkfs::PaintingPage(activity);
    activity.setPage(page);
    const QImage blank = page->canvas();
    page->keepDrawingIn(kept);
    EXPECT_EQ(page->canvas(), blank);
}

// What is planted where the unfinished drawing is kept: a FIFO is not waited on, and a link (at the name
// or where a half-written file would go) is replaced itself, never written through.
TEST_F(PaintingPageTest, APlantedKeptDrawingNeitherHoldsThePageNorIsWrittenThrough) {
    const QString kept = home.path() + "/kept/unfinished.png";
    const QString outside = home.path() + "/outside.png";
    ASSERT_TRUE(QDir().mkpath(home.path() + "/kept"));
    struct Plant {
        const char* what;
        std::function<void()> plant;
    };
    const Plant plants[] = {
        {"fifo", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(kept).constData(), 0600), 0); }},
        {"link", [&] { ASSERT_TRUE(QFile::link(outside, kept)); }},
        {"link beside", [&] { ASSERT_TRUE(QFile::link(outside, kept + ".part")); }},
    };
    for (const Plant& plant : plants) {
        SCOPED_TRACE(plant.what);
        QFile::remove(kept);
        QFile::remove(kept + ".part");
        QFile::remove(outside);
        plant.plant();
        {
            kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
            auto* page = new zlkfs::PaintingPage(activity);
            activity.setPage(page);
            const QImage blank = page->canvas();
            page->keepDrawingIn(kept);  // returns: nothing to read from a FIFO
            EXPECT_EQ(page->canvas(), blank);
            drawSomething(*page);
        }  // the child leaves: the drawing is kept
        EXPECT_FALSE(QFile::exists(outside)) << "written through a planted link";
        EXPECT_FALSE(QFileInfo(kept).isSymLink());
        EXPECT_FALSE(zlkfs::painting::loadPicture(kept).isNull()) << "the drawing was not kept";
    }
}

TEST_F(PaintingPageTest, GalleryPagesThroughEverySavedPicture) {
    struct Case {
        int saved;
        std::vector<int> perPage;  // pictures on each page
    } cases[] = {{1, {1}}, {12, {12}}, {13, {10, 3}}, {25, {10, 10, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        QTemporaryDir pictures;
        kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
        auto* page = new zlkfs::PaintingPage(activity);
        activity.setPage(page);
        page->resize(900, 600);
        page->setFolder(pictures.path());
        for (int i = 0; i < c.saved; ++i) ASSERT_TRUE(page->save());
        page->showGallery();
        std::vector<int> seen;
        for (size_t p = 0; p < c.perPage.size() + 1; ++p) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QWidget* gallery = page->findChild<QWidget*>("gallery");
            ASSERT_NE(gallery, nullptr);
            int pictures = 0;
            for (auto* b : gallery->findChildren<kit::PictureButton*>())
                if (b->objectName().isEmpty()) ++pictures;
            if (p < c.perPage.size()) seen.push_back(pictures);
            auto* next = gallery->findChild<kit::PictureButton*>("right-arrow");
            if (!next) break;  // one page only: no arrows at all
            if (p + 1 == c.perPage.size()) {
                EXPECT_FALSE(next->isEnabled());  // the last page has no next
                break;
            }
            ASSERT_TRUE(next->isEnabled());
            emit next->clicked();
        }
        EXPECT_EQ(seen, c.perPage);
    }
}

// The paint pot fills the area of one colour under the touch and stops at the next colour: inside a
// drawn ring only the inside, outside it everything else; a straight line goes from where the finger
// went down to where it came up, and nowhere else. Canvas coordinates are the page's (520 x 520).
TEST_F(PaintingPageTest, PaintPotFillsOneAreaAndLinesGoStraight) {
    kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
    auto* page = new zlkfs::PaintingPage(activity);
    activity.setPage(page);
    page->newPage();
    const double k = page->canvas().width() / 520.0;  // device pixels per canvas unit
    const auto at = [&](double x, double y) { return page->canvas().pixelColor(int(x * k), int(y * k)); };
    // A closed ring of the biggest brush in black.
    page->setTool(zlkfs::PaintingPage::Tool::Brush);
    page->setColour(10);
    page->setSize(2);
    std::vector<QPointF> ring;
    for (int i = 0; i <= 72; ++i)
        ring.emplace_back((260 + 120 * std::cos(i * M_PI / 36)) * k,
                          (260 + 120 * std::sin(i * M_PI / 36)) * k);
    page->stroke(ring);
    const struct {
        const char* what;
        QPointF pour;
        int colour;
        QPointF painted, untouched;
    } cases[] = {
        {"inside the ring", {260, 260}, 0, {200, 260}, {30, 30}},
        {"outside the ring", {20, 500}, 5, {500, 20}, {260, 260}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QColor before = at(c.untouched.x(), c.untouched.y());
        page->setTool(zlkfs::PaintingPage::Tool::Fill);
        page->setColour(c.colour);
        page->setTool(zlkfs::PaintingPage::Tool::Fill);
        page->stroke({c.pour * k});
        const QColor painted = at(c.painted.x(), c.painted.y());
        EXPECT_LT(std::abs(painted.red() - at(c.pour.x(), c.pour.y()).red()) +
                      std::abs(painted.green() - at(c.pour.x(), c.pour.y()).green()),
                  4)
            << "the area did not take one colour";
        EXPECT_NE(painted, QColor(Qt::white));
        EXPECT_EQ(at(c.untouched.x(), c.untouched.y()), before) << "paint went past the ring";
        EXPECT_LT(at(260 + 120, 260).lightness(), 60) << "the ring itself was painted over";
    }
    // Undo takes the last pour back.
    page->undo();
    EXPECT_EQ(at(500, 20), QColor(Qt::white));
    // A straight line across the top: the pixels on it are painted, the ones beside it are not.
    const QColor onThePath = at(300, 300);
    page->setTool(zlkfs::PaintingPage::Tool::Line);
    page->setColour(6);
    page->setSize(1);
    page->stroke({QPointF(40, 40) * k, QPointF(300, 300) * k, QPointF(480, 40) * k});
    EXPECT_NE(at(260, 40), QColor(Qt::white)) << "the line's middle";
    EXPECT_EQ(at(300, 300), onThePath) << "the line bent through the finger's path";
    EXPECT_EQ(at(260, 70), QColor(Qt::white)) << "beside the line";
}

// Drawing with the keys alone: from the brush the ring steps onto the canvas, Space puts the pen
// down, three arrows draw along a row of squares, Space lifts it; the next arrows move without
// drawing, and Space with a stamp chosen places it.
TEST_F(PaintingPageTest, DrawnWithKeyEventsOnly) {
    kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
    auto* page = new zlkfs::PaintingPage(activity);
    activity.setPage(page);
    page->resize(kit::kStageSize);
    page->newPage();
    page->setColour(10);
    const QImage blank = page->canvas();
    const double k = page->canvas().width() / 520.0;
    const auto inked = [&](double x, double y) {
        return page->canvas().pixelColor(int(x * k), int(y * k)).lightness() < 128;
    };
    QTest::keyClick(page, Qt::Key_Right);  // the ring shows on the brush
    QTest::keyClick(page, Qt::Key_Right);  // onto the canvas's first square
    QTest::keyClick(page, Qt::Key_Space);  // pen down
    for (int i = 0; i < 3; ++i) QTest::keyClick(page, Qt::Key_Right);
    QTest::keyClick(page, Qt::Key_Space);  // pen up
    // Squares of 52 units: the pen went from the middle of the first (26, 26) to the fourth (182, 26).
    for (double x : {26.0, 80.0, 130.0, 182.0}) EXPECT_TRUE(inked(x, 26)) << "no ink at " << x;
    EXPECT_FALSE(inked(26, 130)) << "ink below the row";
    EXPECT_FALSE(inked(260, 26)) << "ink past the last square";
    // Moving with the pen up draws nothing.
    const QImage drawn = page->canvas();
    EXPECT_NE(drawn, blank);
    QTest::keyClick(page, Qt::Key_Down);
    QTest::keyClick(page, Qt::Key_Down);
    EXPECT_EQ(page->canvas(), drawn);
    // A stamp where the ring is.
    page->setTool(zlkfs::PaintingPage::Tool::Stamp);
    QTest::keyClick(page, Qt::Key_Space);
    EXPECT_NE(page->canvas(), drawn) << "no stamp";
}

namespace {

// How many canvas pixels differ from white inside a square round `at` (canvas units of 520).
int inkAround(const zlkfs::PaintingPage& page, QPointF at, double half) {
    const double k = page.canvas().width() / 520.0;
    int n = 0;
    for (int y = int((at.y() - half) * k); y < int((at.y() + half) * k); ++y)
        for (int x = int((at.x() - half) * k); x < int((at.x() + half) * k); ++x)
            if (page.canvas().valid(x, y) && page.canvas().pixel(x, y) != qRgb(255, 255, 255)) ++n;
    return n;
}

// Typed text arrives as an input method delivers Chinese: committed whole.
void commit(QLineEdit* edit, const QString& text) {
    QInputMethodEvent e;
    e.setCommitString(text);
    QCoreApplication::sendEvent(edit, &e);
}

void typeName(zlkfs::PaintingPage& page, const QString& text, int finish) {
    auto* edit = page.findChild<QLineEdit*>("nameEdit");
    ASSERT_NE(edit, nullptr) << "no name box";
    edit->selectAll();
    commit(edit, text);
    QTest::keyClick(edit, Qt::Key(finish));
}

}  // namespace

// Every picture stamp on both pages puts its picture on the canvas where it is placed, and nowhere
// far from it: a stamp whose picture name is not in the pack would stamp nothing.
TEST_F(PaintingPageTest, EveryStampLandsWhereItIsPlaced) {
    kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
    auto* page = new zlkfs::PaintingPage(activity);
    activity.setPage(page);
    page->setTool(zlkfs::PaintingPage::Tool::Stamp);
    ASSERT_GE(zlkfs::PaintingPage::stampCount(), 20);
    for (int i = 0; i < zlkfs::PaintingPage::stampCount(); ++i) {
        page->newPage();
        page->setStamp(i);
        page->stroke({{150, 350}});
        EXPECT_GT(inkAround(*page, {150, 350}, 45), 500) << "stamp " << i << " left no picture";
        EXPECT_EQ(inkAround(*page, {400, 100}, 45), 0) << "stamp " << i << " drew far away";
    }
}

// The name stamp: with no name yet it asks for one and leaves the canvas alone; the name typed is
// printed big where the child touches, and it is still there the next time the activity opens.
// Esc, or an empty box, keeps the name there was.
TEST_F(PaintingPageTest, NameStampAsksOnceAndIsRemembered) {
    {
        kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
        auto* page = new zlkfs::PaintingPage(activity);
        activity.setPage(page);
        page->resize(kit::kStageSize);
        page->newPage();
        const QImage blank = page->canvas();
        page->setTool(zlkfs::PaintingPage::Tool::Stamp);
        page->setColour(6);
        page->setTool(zlkfs::PaintingPage::Tool::Stamp);
        page->useNameStamp();
        EXPECT_TRUE(page->editingName());
        page->stroke({{260, 260}});
        EXPECT_EQ(page->canvas(), blank) << "stamped a name nobody typed";
        typeName(*page, QString::fromUtf8("小明"), Qt::Key_Return);
        EXPECT_FALSE(page->editingName());
        EXPECT_EQ(page->childName(), QString::fromUtf8("小明"));
        page->stroke({{260, 260}});
        const double k = page->canvas().width() / 520.0;
        int blue = 0;
        for (int y = int(200 * k); y < int(320 * k); ++y)
            for (int x = int(150 * k); x < int(370 * k); ++x)
                if (page->canvas().pixelColor(x, y) == QColor(0x1E, 0x63, 0xD6)) ++blue;
        EXPECT_GT(blue, 2000 * k * k) << "the name is not printed in the colour chosen";
        EXPECT_EQ(inkAround(*page, {260, 60}, 40), 0) << "the name spilled far from the touch";
    }
    struct Case {
        const char* typed;
        int finish;
        const char* kept;
    };
    const Case cases[] = {
        {"", Qt::Key_Return, "小明"},                                  // nothing typed: the name stays
        {"丁丁", Qt::Key_Escape, "小明"},                              // Esc: nothing changes
        {"  Lily  ", Qt::Key_Return, "Lily"},                          // spaces round it dropped
        {"一二三四五六七八九十", Qt::Key_Return, "一二三四五六七八"},  // too long for the page: cut
    };
    for (const Case& c : cases) {
        kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
        auto* page = new zlkfs::PaintingPage(activity);
        activity.setPage(page);
        page->resize(kit::kStageSize);
        page->setTool(zlkfs::PaintingPage::Tool::Stamp);
        page->editName();
        auto* edit = page->findChild<QLineEdit*>("nameEdit");
        ASSERT_NE(edit, nullptr);
        edit->clear();
        commit(edit, QString::fromUtf8(c.typed));
        QTest::keyClick(edit, Qt::Key(c.finish));
        EXPECT_FALSE(page->editingName()) << c.typed;
        EXPECT_EQ(page->childName(), QString::fromUtf8(c.kept)) << c.typed;
        // Set back for the next case.
        page->setChildName(QString::fromUtf8("小明"));
    }
}

// The name stamp with the keys alone: the ring goes to the name, Space opens the box, Enter keeps
// the name and closes it (and only that: the page must not take the Enter as well and open the box
// again), Left goes onto the canvas and Space prints the name there.
TEST_F(PaintingPageTest, NameStampWithKeyEventsOnly) {
    kit::Activity activity({"zlkfs_sehh_test", "少儿绘画", "shào ér huì huà"});
    auto* page = new zlkfs::PaintingPage(activity);
    activity.setPage(page);
    page->resize(kit::kStageSize);
    page->newPage();
    page->setTool(zlkfs::PaintingPage::Tool::Stamp);
    const QImage blank = page->canvas();
    // The ring shows on the brush, crosses the canvas's top row of ten squares, and reaches the name.
    for (int i = 0; i < 12; ++i) QTest::keyClick(page, Qt::Key_Right);
    QTest::keyClick(page, Qt::Key_Space);
    ASSERT_TRUE(page->editingName());
    auto* edit = page->findChild<QLineEdit*>("nameEdit");
    ASSERT_NE(edit, nullptr);
    commit(edit, QString::fromUtf8("小红"));
    QPointer<QWidget> box = page->findChild<QWidget*>("nameBox");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(!box || !box->isVisible()) << "the box still covers the page";
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->editingName()) << "Enter opened the box again";
    EXPECT_EQ(page->childName(), QString::fromUtf8("小红"));
    EXPECT_EQ(page->canvas(), blank);
    QTest::keyClick(page, Qt::Key_Left);
    QTest::keyClick(page, Qt::Key_Space);
    EXPECT_FALSE(page->editingName());
    EXPECT_NE(page->canvas(), blank) << "no name printed";
}
