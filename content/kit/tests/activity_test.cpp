// SPDX-License-Identifier: GPL-3.0-or-later
// The activity window and the widgets, driven by pointer and keys as a child would.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QElapsedTimer>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "kit/activity.h"
#include "kit/pictures.h"
#include "kit/style.h"
#include "kit/voice.h"
#include "kit/widgets.h"
#include "ui/idle_release.h"

namespace {

// Drives the kit's window and widgets with simulated clicks and key presses and checks what a
// child would see or cause. The press helper sends its clicks to the top-level window, so they
// land on whatever lies at that point. Tests of runActivity queue their step with whenShown first,
// because runActivity then blocks in its own event loop until the step closes the window. The
// ActivityTest cases share a fixture that gives each test its own data folder; the Widgets cases
// need none.
const kit::ActivityInfo kInfo{"kit_test", "认识动物", "rèn shi dòng wù"};

class ActivityTest : public ::testing::Test {
protected:
    // Runs before the test body, so the variable is set before an Activity exists. Each test gets
    // a new fixture object and with it an empty folder, so no saved stars or level carry over from
    // one test to the next.
    void SetUp() override { qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path())); }
    QTemporaryDir m_home;
};

// A null point, which for QPoint is (0, 0), means the widget's centre, so the top left corner
// itself cannot be asked for. The widget's window must have been shown first, since windowHandle()
// is null until the native window exists.
void press(QWidget* widget, QPoint at = {}) {
    if (at.isNull()) at = widget->rect().center();
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

template <typename T>
std::vector<T*> visibleChildren(QWidget* root) {
    std::vector<T*> found;
    // isVisibleTo asks whether the child would show if root did, so hidden children are left out
    // whatever the state of root's own parents.
    for (T* w : root->findChildren<T*>())
        if (w->isVisibleTo(root)) found.push_back(w);
    return found;
}

// Runs `step` on the activity window once the nested loop of runActivity is running.
void whenShown(std::function<void(kit::Activity&)> step) {
    // The timer fires only once an event loop runs, after whenShown has returned, so step is
    // captured by copy. What step itself holds by reference must live until runActivity returns.
    QTimer::singleShot(0, [step] {
        // runActivity makes its own Activity, so the step has to find it as the active modal
        // widget.
        auto* activity = qobject_cast<kit::Activity*>(QApplication::activeModalWidget());
        ASSERT_NE(activity, nullptr);
        step(*activity);
    });
}

TEST_F(ActivityTest, WindowShapeAndPlace) {
    kit::Activity a(kInfo);
    a.show();
    EXPECT_EQ(a.size(), QSize(kit::kWindowWidth, kit::kWindowHeight));
    EXPECT_TRUE(a.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(a.windowTitle(), QStringLiteral("认识动物"));
    // Rounded corners: the very corner pixel is cut away, the middle of each edge is not.
    EXPECT_FALSE(a.mask().contains(QPoint(0, 0)));
    EXPECT_FALSE(a.mask().contains(QPoint(kit::kWindowWidth - 1, kit::kWindowHeight - 1)));
    EXPECT_TRUE(a.mask().contains(QPoint(kit::kWindowWidth / 2, 0)));
    EXPECT_TRUE(a.mask().contains(QPoint(0, kit::kWindowHeight / 2)));
    const QRect screen = a.screen()->geometry();
    // Two pixels of slack, as QRect::center() rounds to whole pixels.
    EXPECT_LE(std::abs(a.geometry().center().x() - screen.center().x()), 2);
    EXPECT_LE(std::abs(a.geometry().center().y() - screen.center().y()), 2);
}

TEST_F(ActivityTest, PagesAreSwappedAndTheOldOneIsDeleted) {
    kit::Activity a(kInfo);
    // A QPointer turns null when its object is deleted, which lets the test look at the page
    // afterwards without touching freed memory.
    QPointer<QWidget> first = new QWidget;
    a.setPage(first);
    EXPECT_EQ(first->size(), kit::kStageSize);
    EXPECT_EQ(first->mapTo(&a, QPoint(0, 0)), QPoint(0, kit::kHeaderHeight));
    a.setPage(new QWidget);
    // No event loop runs here, so a page given to deleteLater() would stay alive; this carries out
    // the pending deletions at once.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

TEST_F(ActivityTest, EscapeAndTheExitButtonClose) {
    {
        kit::Activity a(kInfo);
        a.show();
        QTest::keyClick(&a, Qt::Key_Escape);
        EXPECT_FALSE(a.isVisible());
    }
    kit::Activity a(kInfo);
    a.show();
    // The exit button is the rightmost round button of the header, at the same place in every activity.
    QWidget* exit = a.childAt(kit::kWindowWidth - 54, kit::kHeaderHeight / 2);
    ASSERT_NE(exit, nullptr);
    press(exit);
    EXPECT_FALSE(a.isVisible());
}

TEST_F(ActivityTest, BackArrowShowsOnlyWithAnAction) {
    kit::Activity a(kInfo);
    a.show();
    // Whatever is at the arrow's place without an action, possibly nothing; the arrow must be a
    // different widget.
    QWidget* before = a.childAt(kit::kWindowWidth - 130, kit::kHeaderHeight / 2);
    int backs = 0;
    a.setBackAction([&] { ++backs; });
    QWidget* back = a.childAt(kit::kWindowWidth - 130, kit::kHeaderHeight / 2);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(back, before);
    press(back);
    EXPECT_EQ(backs, 1);
    // An empty action takes the arrow away again. It is hidden, not deleted, as the next line
    // still uses the pointer.
    a.setBackAction({});
    EXPECT_FALSE(back->isVisible());
}

TEST_F(ActivityTest, LevelAndStarsAreSaved) {
    {
        kit::Activity a(kInfo);
        a.setLevel(2);
        a.addStars(3);
    }
    // The first window is gone by now and this one has the same id, so level 2 and the 3 stars can
    // only come from what was saved.
    kit::Activity again(kInfo);
    EXPECT_EQ(again.progress().level(), 2);
    EXPECT_EQ(again.progress().stars(), 3);
}

TEST_F(ActivityTest, FailShowsTheMessageAndItsButtonReturns) {
    // Shows that the step really ran; without it the checks inside could be skipped unnoticed.
    bool ran = false;
    whenShown([&](kit::Activity& a) {
        ran = true;
        // The failure page has one button: back.
        auto buttons = visibleChildren<kit::PictureButton>(a.page());
        ASSERT_EQ(buttons.size(), 1u);
        press(buttons.front());
    });
    kit::runActivity(kInfo, [](kit::Activity& a) { a.fail(QStringLiteral("内容文件缺失：cards/x.json")); });
    EXPECT_TRUE(ran);
}

// The launcher lives on for hours between activities: what one drew is not kept after it closes.
// The next one draws its pictures anew, the same as before.
TEST_F(ActivityTest, ClosingGivesBackTheRenderedPictures) {
    QPixmap during;
    whenShown([&](kit::Activity& a) {
        during = kit::picture(QStringLiteral("bus"), 64, 1);
        EXPECT_EQ(kit::picture(QStringLiteral("bus"), 64, 1).cacheKey(), during.cacheKey())
            << "kept while open";
        a.reject();
    });
    kit::runActivity(kInfo, {});
    ASSERT_FALSE(during.isNull());
    const QPixmap after = kit::picture(QStringLiteral("bus"), 64, 1);
    EXPECT_NE(after.cacheKey(), during.cacheKey()) << "drawn anew after the close";
    EXPECT_EQ(after.toImage(), during.toImage());
}

// How many of this process's mappings are of a CJK font file.
int mappedCjkFonts() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return -1;
    return int(maps.readAll().count("NotoSansCJK"));
}

// The font engines an activity's text made keep their font files mapped, the CJK faces ~17 MB of
// touched pages: a while after it closes (with no activity opened meanwhile), they are let go, and
// made again by the next window that writes. While an activity is open they stay.
TEST_F(ActivityTest, ClosingLetsGoOfTheFontFiles) {
    int whileOpen = 0, releasedWhileOpen = 0;
    whenShown([&](kit::Activity& a) {
        // The header's title is drawn in the kit's CJK face, plain and bold.
        (void)a.grab();
        QImage text(200, 60, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&text);
        p.setFont(kit::style::font(40, true));
        p.drawText(text.rect(), QStringLiteral("小猫钓鱼"));
        p.end();
        whileOpen = mappedCjkFonts();
        kit::idle::releaseFonts();
        releasedWhileOpen = mappedCjkFonts();
        a.reject();
    });
    kit::runActivity(kInfo, {});
    ASSERT_GT(whileOpen, 0) << "the kit's CJK font is not installed";
    EXPECT_EQ(releasedWhileOpen, whileOpen);
    EXPECT_EQ(mappedCjkFonts(), whileOpen) << "kept for an activity opened at once";
    // What the wait after the close runs.
    kit::idle::releaseFonts();
    EXPECT_EQ(mappedCjkFonts(), 0);
}

bool espeakLoaded() {
    void* handle = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
}

// At the menu the synthesiser is unloaded (its tables and pages go with it), not while an activity
// is open; the next activity's window loads it again and its name is heard.
TEST_F(ActivityTest, AtTheMenuTheSynthesiserIsUnloaded) {
    bool loadedWhileOpen = false, releasedWhileOpen = false;
    whenShown([&](kit::Activity& a) {
        QSignalSpy finished(&kit::voice(), &kit::Voice::finished);
        EXPECT_TRUE(finished.wait(10000)) << "the activity's name is said";
        loadedWhileOpen = espeakLoaded();
        EXPECT_TRUE(kit::idle::releaseVoice());
        releasedWhileOpen = !espeakLoaded();
        a.reject();
    });
    kit::runActivity(kInfo, {});
    EXPECT_TRUE(loadedWhileOpen);
    EXPECT_FALSE(releasedWhileOpen);
    // What the wait after the close runs (again while the voice's worker is still at a synthesis).
    QElapsedTimer waited;
    waited.start();
    while (!kit::idle::releaseVoice() && waited.elapsed() < 10000) QTest::qWait(10);
    EXPECT_FALSE(espeakLoaded());

    int namesHeard = 0;
    whenShown([&](kit::Activity& a) {
        QSignalSpy started(&kit::voice(), &kit::Voice::started);
        QSignalSpy finished(&kit::voice(), &kit::Voice::finished);
        if (finished.wait(10000)) namesHeard = int(started.count());
        EXPECT_TRUE(espeakLoaded());
        a.reject();
    });
    kit::runActivity(kInfo, {});
    EXPECT_EQ(namesHeard, 1);
}

// Resident kB of the mappings of files whose path has `part` in it: of mappings the process may have
// written to (writable, or with copied pages: relocated constants), and of clean read-only ones.
std::pair<long, long> residentOf(const char* part) {
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly)) return {-1, -1};
    long written = 0, clean = 0;
    bool in = false, writable = false;
    long rss = 0;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            in = fields.size() >= 6 && fields[5].contains(part);
            writable = fields[1].contains('w');
        } else if (in && line.startsWith("Rss:")) {
            rss = fields.value(1).toLong();
        } else if (in && line.startsWith("Anonymous:")) {
            (writable || fields.value(1).toLong() > 0 ? written : clean) += rss;
        }
    }
    return {written, clean};
}

// At the menu the clean pages of code and constants the activities touched leave this process's
// resident memory (the picture renderer's alone are megabytes), and come back on their own: the
// next activity draws the same picture, and its window works.
TEST_F(ActivityTest, AtTheMenuTheirCodePagesLeaveResidentMemory) {
    QImage during;
    whenShown([&](kit::Activity& a) {
        during = kit::picture(QStringLiteral("bus"), 96, 1).toImage();
        a.reject();
    });
    kit::runActivity(kInfo, {});
    ASSERT_FALSE(during.isNull());
    const auto [written, clean] = residentOf("librsvg");
    ASSERT_GT(clean, 1000) << "the renderer's code was touched";
    const long released = kit::idle::releaseCodePages();
    EXPECT_GE(released, clean);
    const auto [writtenAfter, cleanAfter] = residentOf("librsvg");
    EXPECT_EQ(cleanAfter, 0);
    // What was written (its data, its relocated constants) stays where it was.
    EXPECT_EQ(writtenAfter, written);

    QImage again;
    QString title;
    whenShown([&](kit::Activity& a) {
        again = kit::picture(QStringLiteral("bus"), 96, 1).toImage();
        title = a.windowTitle();
        a.reject();
    });
    kit::runActivity(kInfo, {});
    EXPECT_EQ(again, during);
    EXPECT_EQ(title, QString::fromUtf8(kInfo.title));
    EXPECT_GT(residentOf("librsvg").second, 0) << "drawn with pages mapped again";
}

TEST_F(ActivityTest, RunActivityCatchesWhatSetupThrows) {
    bool shown = false;
    whenShown([&](kit::Activity& a) {
        shown = true;
        // The child sees a page with a way back, not a crash.
        EXPECT_NE(a.page(), nullptr);
        // Closes the window, which ends the nested loop and lets runActivity return.
        a.reject();
    });
    kit::runActivity(kInfo, [](kit::Activity&) { throw std::runtime_error("deck exploded"); });
    EXPECT_TRUE(shown);
}

TEST_F(ActivityTest, CelebrateEncourageAndRoundEnd) {
    kit::Activity a(kInfo);
    a.show();
    auto* page = new QWidget;
    auto* button = new kit::PictureButton("dog", "小狗", page);
    button->setGeometry(100, 100, 200, 200);
    a.setPage(page);
    const QPoint home = button->pos();
    a.celebrate(button);
    a.encourage(button);
    QTest::qWait(700);
    EXPECT_EQ(button->pos(), home);  // the wiggle ends where it started
    bool next = false;
    a.roundFinished(3, &a, [&] { next = true; });
    // The board lies over the stage; touching it moves on.
    QTest::qWait(50);
    press(&a, QPoint(kit::kWindowWidth / 2, kit::kHeaderHeight + 60));
    EXPECT_TRUE(next);
}

// Closing the window while the page that owns the back arrow is still on it: the page goes with the
// window's children, after the window's own parts, and its going must not reach back into them.
TEST_F(ActivityTest, ClosingWithTheBackArrowsOwnerStillShownIsSafe) {
    auto* a = new kit::Activity(kInfo);
    a->show();
    auto* game = new QWidget;
    a->setPage(game);
    a->setBackAction([] {}, game);
    QPointer<QWidget> guard(game);
    delete a;
    EXPECT_TRUE(guard.isNull());
}

TEST_F(ActivityTest, TheRoundBoardNeverCallsAPageThatHasGone) {
    // Finish a round, press back while the stars board is up, touch the board: the page that finished
    // the round is gone and must not be called (it used to be, through a raw `this`).
    kit::Activity a(kInfo);
    a.show();
    auto* game = new QWidget;
    a.setPage(game);
    a.setBackAction([&a] { a.setPage(new QWidget); }, game);
    int calls = 0;
    bool ownerAlive = false;
    QPointer<QWidget> guard(game);
    a.roundFinished(3, game, [&] {
        ++calls;
        ownerAlive = !guard.isNull();
    });
    a.setBackAction([&a] { a.setPage(new QWidget); }, game);
    QTest::qWait(50);
    // The back arrow: to the left of the exit button in the header.
    press(&a, QPoint(kit::kWindowWidth - 14 - 4 - 68 - 10 - 34, kit::kHeaderHeight / 2));
    QTest::qWait(50);  // the old page is deleted once control is back in the loop
    EXPECT_TRUE(guard.isNull());
    press(&a, QPoint(kit::kWindowWidth / 2, kit::kHeaderHeight + 60));
    QTest::qWait(50);
    EXPECT_EQ(calls, 0);
    // The back arrow went away with the page that set it.
    EXPECT_FALSE(ownerAlive);

    // Still there: the board calls it as before.
    auto* second = new QWidget;
    a.setPage(second);
    a.roundFinished(2, second, [&] { ++calls; });
    QTest::qWait(50);
    press(&a, QPoint(kit::kWindowWidth / 2, kit::kHeaderHeight + 60));
    EXPECT_EQ(calls, 1);
}

TEST_F(ActivityTest, ABackArrowGoesAwayWithItsOwner) {
    kit::Activity a(kInfo);
    a.show();
    auto* game = new QWidget;
    a.setPage(game);
    bool called = false;
    a.setBackAction([&] { called = true; }, game);
    const auto arrows = [&] {
        int shown = 0;
        for (QWidget* w : a.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible() && w->width() == 68) ++shown;
        return shown;
    };
    EXPECT_EQ(arrows(), 3);  // listen, back, exit
    delete game;
    EXPECT_EQ(arrows(), 2);
    press(&a, QPoint(kit::kWindowWidth - 14 - 4 - 68 - 10 - 34, kit::kHeaderHeight / 2));
    EXPECT_FALSE(called);
}

// Handlers that throw, each from another kind of event: a click, a timer, a key.
class Thrower : public QWidget {
public:
    using QWidget::QWidget;
    int pressed = 0;

protected:
    void mousePressEvent(QMouseEvent*) override {
        ++pressed;
        throw std::runtime_error("the card fell off");
    }
    void keyPressEvent(QKeyEvent*) override { throw 42; }
};

TEST_F(ActivityTest, AHandlerThatThrowsShowsTheFailurePage) {
    enum class From { Click, Button, Timer, Key };
    for (From from : {From::Click, From::Button, From::Timer, From::Key}) {
        SCOPED_TRACE(int(from));
        bool shown = false;
        whenShown([&](kit::Activity& a) {
            QWidget* before = a.page();
            auto* thrower = qobject_cast<QWidget*>(before);
            ASSERT_NE(thrower, nullptr);
            switch (from) {
                case From::Click:
                    press(thrower, QPoint(60, 60));
                    break;
                case From::Button:
                    press(visibleChildren<kit::PictureButton>(thrower).front());
                    break;
                case From::Timer:
                    QTest::qWait(120);
                    break;
                case From::Key:
                    // Through the window, as a real key comes (the widget form calls notify() itself).
                    a.activateWindow();
                    thrower->setFocus();
                    QTest::keyClick(a.windowHandle(), Qt::Key_A);
                    break;
            }
            QTest::qWait(50);
            // The failure page took the stage: one button, back; it closes the activity.
            EXPECT_NE(a.page(), before);
            auto buttons = visibleChildren<kit::PictureButton>(a.page());
            ASSERT_EQ(buttons.size(), 1u);
            shown = true;
            press(buttons.front());
        });
        kit::runActivity(kInfo, [from](kit::Activity& a) {
            auto* page = new Thrower;
            page->setFocusPolicy(Qt::StrongFocus);
            auto* button = new kit::PictureButton(QString(), QStringLiteral("狗"), page);
            button->setGeometry(300, 200, 200, 150);
            QObject::connect(button, &kit::PictureButton::clicked, page,
                             [] { throw std::logic_error("no such dog"); });
            if (from == From::Timer) QTimer::singleShot(20, page, [] { throw std::runtime_error("late"); });
            a.setPage(page);
        });
        EXPECT_TRUE(shown);
    }
}

TEST_F(ActivityTest, AWrongAnswerAndALevelUpAreSpoken) {
    kit::Activity a(kInfo);
    a.show();
    kit::Voice& v = kit::voice();
    v.stop();
    a.encourage();
    EXPECT_TRUE(v.speaking());  // a kind hint
    v.stop();
    a.setLevel(a.progress().level());
    EXPECT_FALSE(v.speaking());  // the same level: nothing to announce
    a.setLevel(a.progress().level() + 1);
    EXPECT_TRUE(v.speaking());
    v.stop();
    a.setLevel(1);
    EXPECT_FALSE(v.speaking());  // going down is never announced
}

TEST_F(ActivityTest, ARoundShowsItsProgressAsDots) {
    kit::Activity a(kInfo);
    a.show();
    a.setPage(new QWidget);
    const auto header = [&] { return a.grab(QRect(0, 0, kit::kWindowWidth, kit::kHeaderHeight)).toImage(); };
    const QImage none = header();
    a.showRound(3, 10);
    const QImage three = header();
    a.showRound(4, 10);
    const QImage four = header();
    // Dots appear, and answering one more question changes them; no dots again for 0 questions.
    EXPECT_NE(none, three);
    EXPECT_NE(three, four);
    a.showRound(0, 0);
    EXPECT_EQ(header(), none);
}

TEST(Widgets, ChoiceGridLaysOutBigSeparateTargets) {
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        kit::ChoiceGrid grid;
        grid.resize(820, 430);
        std::vector<kit::ChoiceGrid::Choice> choices(n);
        for (auto& c : choices) c.caption = "x";
        grid.setChoices(choices);
        ASSERT_EQ(grid.count(), n);
        for (int i = 0; i < n; ++i) {
            const QRect r = grid.button(i)->geometry();
            EXPECT_GE(r.width(), 64);
            EXPECT_GE(r.height(), 64);
            EXPECT_TRUE(grid.rect().contains(r));
            // Compares each pair once: 15 pairs for six buttons. Buttons whose edges merely touch
            // do not count as intersecting.
            for (int j = 0; j < i; ++j) EXPECT_FALSE(r.intersects(grid.button(j)->geometry()));
        }
    }
}

TEST(Widgets, ChoiceGridReportsThePressedChoice) {
    kit::ChoiceGrid grid;
    grid.resize(820, 430);
    grid.setChoices(std::vector<kit::ChoiceGrid::Choice>(4));
    grid.show();
    QSignalSpy spy(&grid, &kit::ChoiceGrid::chosen);
    press(grid.button(2));
    ASSERT_EQ(spy.count(), 1);
    // Choices count from 0, so button 2 is the third of the four.
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
}

// The text goes "1", "10", stays "10" at the 5, then "1" after delete and "17" after the 7. With
// the keys sorted, digit d from 1 to 9 is at index d - 1.
TEST(Widgets, NumberPadTypesDeletesAndEnters) {
    kit::NumberPad pad;
    pad.resize(300, 400);
    pad.setMaxDigits(2);
    pad.show();
    QSignalSpy entered(&pad, &kit::NumberPad::entered);
    auto keys = pad.findChildren<kit::PictureButton*>();
    ASSERT_EQ(keys.size(), 12);
    // Keys in reading order: 1–9, then delete, 0, OK.
    std::sort(keys.begin(), keys.end(),
              [](QWidget* a, QWidget* b) { return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x(); });
    press(keys[0]);   // 1
    press(keys[10]);  // 0
    press(keys[4]);   // 5: beyond two digits, ignored
    EXPECT_EQ(pad.text(), "10");
    press(keys[9]);  // delete
    press(keys[6]);  // 7
    press(keys[11]);
    ASSERT_EQ(entered.count(), 1);
    EXPECT_EQ(entered.at(0).at(0).toInt(), 17);
    pad.clear();
    press(keys[11]);  // OK on nothing does nothing
    EXPECT_EQ(entered.count(), 1);
}

}  // namespace

namespace {

// An activity shown and active, with a page of `n` choices, as a child meets it.
struct KeyboardActivity {
    explicit KeyboardActivity(int n, bool withBack) : a(kInfo) {
        auto* page = new QWidget;
        grid = new kit::ChoiceGrid(page);
        grid->setGeometry(QRect(QPoint(0, 0), kit::kStageSize));
        std::vector<kit::ChoiceGrid::Choice> choices(n);
        for (int i = 0; i < n; ++i) choices[i].caption = QString::number(i + 1);
        grid->setChoices(choices);
        a.setPage(page);
        if (withBack) a.setBackAction([this] { ++backs; });
        a.show();
        a.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&a));
    }
    // The header's round buttons by where they sit: listen at the left, back and exit at the right.
    QWidget* listen() { return a.childAt(14 + 34, kit::kHeaderHeight / 2); }
    QWidget* back() { return a.childAt(kit::kWindowWidth - 130, kit::kHeaderHeight / 2); }
    QWidget* exit() { return a.childAt(kit::kWindowWidth - 54, kit::kHeaderHeight / 2); }
    kit::Activity a;
    kit::ChoiceGrid* grid = nullptr;
    int backs = 0;
};

}  // namespace

TEST_F(ActivityTest, TabGoesThroughTheChoicesThenTheHeadersButtons) {
    for (const bool withBack : {false, true}) {
        SCOPED_TRACE(withBack ? "with a back arrow" : "without a back arrow");
        KeyboardActivity k(3, withBack);
        ASSERT_NE(k.listen(), nullptr);
        ASSERT_NE(k.exit(), nullptr);
        // The window's first key moves among the choices: the keyboard's place starts on the page.
        EXPECT_EQ(QApplication::focusWidget(), k.grid->button(0));
        std::vector<QWidget*> expected = {k.grid->button(1), k.grid->button(2), k.listen()};
        if (withBack) expected.push_back(k.back());
        expected.push_back(k.exit());
        expected.push_back(k.grid->button(0));  // and round again
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), expected[i]) << "after " << i + 1 << " Tab presses";
        }
        // Backwards from the first choice: the header's last button.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), k.exit());
    }
}

TEST_F(ActivityTest, SpaceAndEnterPressTheHeadersButtons) {
    struct Case {
        const char* button;
        Qt::Key key;
    };
    const Case cases[] = {
        {"back", Qt::Key_Space}, {"back", Qt::Key_Return}, {"exit", Qt::Key_Space}, {"exit", Qt::Key_Enter}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.key));
        KeyboardActivity k(2, true);
        QWidget* target = std::string(c.button) == "back" ? k.back() : k.exit();
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, c.key);
        if (std::string(c.button) == "back") {
            EXPECT_EQ(k.backs, 1);
            EXPECT_TRUE(k.a.isVisible());
        } else {
            EXPECT_EQ(k.backs, 0);
            EXPECT_FALSE(k.a.isVisible());
        }
    }
}

TEST_F(ActivityTest, TheHeadersButtonsAreNamedPushButtonsThatCanBePressed) {
    KeyboardActivity k(2, true);
    const struct {
        QWidget* button;
        QString name;
    } cases[] = {{k.listen(), QStringLiteral("再听一遍")},
                 {k.back(), QStringLiteral("返回")},
                 {k.exit(), QStringLiteral("退出")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_NE(c.button, nullptr);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), c.name);
        QAccessibleActionInterface* actions = face->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // The press comes from the event loop, so the tool's call is answered first.
    QAccessible::queryAccessibleInterface(k.back())->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    EXPECT_EQ(k.backs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(k.backs, 1);
}

TEST_F(ActivityTest, AnActivityWithoutLevelsShowsNoLevel) {
    // The header's text colour: the level's "第N关" and the star count are written in it.
    const auto inked = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == kit::style::kInk;
        return n;
    };
    kit::ActivityInfo levelled = kInfo;
    levelled.id = "kit_test_levelled";
    kit::ActivityInfo unlevelled = kInfo;
    unlevelled.id = "kit_test_unlevelled";
    unlevelled.hasLevels = false;
    const auto header = [](kit::Activity& a) {
        return a.grab(QRect(0, 0, kit::kWindowWidth, kit::kHeaderHeight)).toImage();
    };
    kit::Activity withLevels(levelled);
    kit::Activity without(unlevelled);
    withLevels.show();
    without.show();
    const QImage levelOne = header(withLevels);
    const QImage none = header(without);
    // The level is written where there are levels, and only there (the stars are in both).
    EXPECT_GT(inked(levelOne), 2 * inked(none));
    EXPECT_GT(inked(none), 0) << "the star count is still shown";
    withLevels.setLevel(2);
    without.setLevel(2);
    EXPECT_NE(header(withLevels), levelOne);
    EXPECT_EQ(header(without), none) << "a level shown for an activity without levels";
}

// An activity of several games shows the level of the game being played, not the highest of them: a
// child starting 听声音 at level 1 is not told "第5关" because the picture game got there.
TEST_F(ActivityTest, TheHeaderShowsTheLevelOfTheGameBeingPlayed) {
    const auto header = [](kit::Activity& a) {
        return a.grab(QRect(0, 0, kit::kWindowWidth, kit::kHeaderHeight)).toImage();
    };
    kit::ActivityInfo games = kInfo;
    games.id = "kit_test_games";
    QImage levelOne;
    {
        kit::Activity fresh(games);
        fresh.show();
        levelOne = header(fresh);
    }
    kit::Progress whole(QString::fromUtf8(games.id));
    whole.setLevel(5);
    ASSERT_TRUE(whole.save());
    // A game first opened takes the activity's old level; this one has been played back to level 1.
    kit::Progress played(QString::fromUtf8(games.id), QStringLiteral("听声音"));
    played.setLevel(1);
    ASSERT_TRUE(played.save());
    ASSERT_EQ(kit::Progress(QString::fromUtf8(games.id), QStringLiteral("听声音")).level(), 1);
    kit::Activity a(games);
    a.show();
    const QImage levelFive = header(a);
    EXPECT_NE(levelFive, levelOne);
    a.setGame(QStringLiteral("听声音"));
    EXPECT_EQ(header(a), levelOne) << "the header shows the highest game's level";
    // The game's own level rising shows once the header is refreshed (as a round's end does).
    played.setLevel(5);
    ASSERT_TRUE(played.save());
    a.refreshHeader();
    EXPECT_EQ(header(a), levelFive);
    a.setGame(QString());
    EXPECT_EQ(header(a), levelFive);
}

// Ruby text: a long syllable over one character reaches over the room its short neighbours leave, so
// the characters stay evenly spaced (the header's "认识形状" was drawn "认识形 状"); syllables that are
// both long still push their characters apart far enough not to touch.
TEST(Ruby, CharactersStayEvenlySpacedUnderALongSyllable) {
    QImage image(900, 200, QImage::Format_ARGB32);
    QPainter p(&image);
    const struct {
        const char* hanzi;
        const char* pinyin;
        bool even;  // the gaps between characters (nearly) alike
    } cases[] = {{"认识形状", "rèn shi xíng zhuàng", true},
                 {"形状", "xíng zhuàng", true},
                 {"天天", "tiān tiān", true},
                 {"床窗", "chuáng chuāng", false}};
    for (int size : {36, 46}) {
        const QFontMetricsF py(kit::style::latinFont(std::max(8, size * 2 / 5)));
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.hanzi << " at " << size);
            const QStringList syllables = QString::fromUtf8(c.pinyin).split(' ');
            const auto cells =
                kit::style::drawRuby(p, QPointF(10, 10), QString::fromUtf8(c.hanzi), syllables, size);
            ASSERT_EQ(cells.size(), size_t(syllables.size()));
            qreal least = 1e9, most = 0;
            for (size_t i = 1; i < cells.size(); ++i) {
                const qreal gap = cells[i].left() - cells[i - 1].right();
                least = std::min(least, gap);
                most = std::max(most, gap);
                EXPECT_GT(gap, 0) << "characters touch";
                // The syllables, centred over their characters, never touch.
                const qreal apart = cells[i].center().x() - cells[i - 1].center().x();
                EXPECT_GT(apart, (py.horizontalAdvance(syllables[int(i)]) +
                                  py.horizontalAdvance(syllables[int(i - 1)])) /
                                     2)
                    << "syllables touch";
            }
            // Alike within a 24th of a character (the long syllable's own neighbour may take a
            // little more); before, "状" stood a sixth of a character further off than the others.
            if (c.even) EXPECT_LE(most - least, size / 24.0) << "gaps " << least << " to " << most;
            // The layout's size holds what is drawn: the first syllable's left and the last one's right.
            const QSizeF need = kit::style::rubySize(QString::fromUtf8(c.hanzi), syllables, size);
            EXPECT_GE(cells.front().center().x() - py.horizontalAdvance(syllables.front()) / 2, 10 - 0.5);
            EXPECT_LE(cells.back().center().x() + py.horizontalAdvance(syllables.back()) / 2,
                      10 + need.width() + 0.5);
        }
    }
}
