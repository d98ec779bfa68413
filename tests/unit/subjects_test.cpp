// SPDX-License-Identifier: GPL-3.0-or-later
// The subject windows: the seven instances of the template, the creation steps and the frame rules,
// the English window's raised surface, fetching and binding of the background, the exit label, and a
// content button running a real module (one that returns at once, one with a window of its own).
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/catalogue.h"
#include "modules/module_table.h"
#include "platform/picture/picture.h"
#include "platform/sound/recording_sound_output.h"
#include "platform/window/program.h"
#include "subjects/category_window.h"
#include "support/test_support.h"
#include "unit/module_test_helpers.h"

namespace fs = std::filesystem;

namespace {

std::string BuildDir() {
    const char* dir = std::getenv("KALINDO_BUILD_DIR");
    return dir ? dir : "";
}
std::string ShippedRunDir() {
    const char* dir = std::getenv("KALINDO_RUN_DIR");
    return dir ? dir : "";
}

class SubjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReleaseAllModules();
        m_runDir = testsupport::makeTempDir();
        platform::setRunDirectoryForTests(m_runDir);
        m_marker = m_runDir + "/marker.txt";
        setenv("KALINDO_TEST_MARKER", m_marker.c_str(), 1);
        fs::copy_file(ShippedRunDir() + "/dtsj.dll", m_runDir + "/dtsj.dll");
        auto recorder = std::make_unique<platform::RecordingSoundOutput>();
        m_sound = recorder.get();
        platform::installSoundOutput(std::move(recorder));
    }
    void TearDown() override {
        if (CategoryWindow) CategoryWindow->requestClose();
        testsupport::processEventsFor(20);
        ReleaseAllModules();
        unsetenv("KALINDO_TEST_MARKER");
    }
    // Opens the subject window without the modal wait, so that the test can look at it.
    platform::Window* open(const char* title) {
        platform::Window* window = CreateCategoryWindow(title);
        if (!window) return nullptr;
        window->load(platform::Modality::NotModal);
        testsupport::processEventsFor(10);
        return window;
    }
    void close() {
        if (CategoryWindow) CategoryWindow->requestClose();
        testsupport::processEventsFor(10);
    }
    void placeModule(const std::string& file, const std::string& from = "") {
        fs::copy_file(BuildDir() + "/testmodules/" + (from.empty() ? file : from), m_runDir + "/" + file,
                      fs::copy_options::overwrite_existing);
    }
    std::string marker() const { return moduletest::ReadText(m_marker); }

    std::string m_runDir, m_marker;
    platform::RecordingSoundOutput* m_sound = nullptr;
};

// The seven windows as given: title, surface position, exit label, and the buttons in reading order
// with the library of the module each one runs ("" where the module's name is ours to choose).
struct Cell {
    const char* caption;
    const char* library;
};
struct Expected {
    const char* title;
    QPoint scene, exit;
    int firstRow;
    std::vector<Cell> buttons;
};
const std::vector<Expected> kWindows = {
    {"看图识物",
     {0, 0},
     {824, 168},
     272,
     {{"认识形状", "rsxz.dll"},
      {"认识颜色", "rsys.dll"},
      {"认识动物", "rsdw.dll"},
      {"认识鸟虫", "rsnc.dll"},
      {"认识水果", "rssg.dll"},
      {"认识蔬菜", "rssc.dll"},
      {"交通工具", "jtgj.dll"},
      {"认识人物", "rsrw.dll"}}},
    {"语文学习",
     {0, 0},
     {824, 170},
     272,
     {{"初学声母", "cxsm.dll"},
      {"初学韵母", "cxym.dll"},
      {"认识笔画", "rsbh.dll"},
      {"成语词典", ""},
      {"快乐拼音", "klpy.dll"},
      {"学汉字上", "xhzs.dll"},
      {"学汉字下", ""},
      {"趣味语文", "qwyw.dll"}}},
    {"数学学习",
     {0, 0},
     {824, 170},
     272,
     {{"认识数字", "rssz.dll"},
      {"识别数字", ""},
      {"加法口诀", "jfkj.dll"},
      {"乘法口诀", "cfkj.dll"},
      {"初级算数", "cjss.dll"},
      {"高级算数", ""},
      {"数学乐园", ""},
      {"趣味数学", "qwsx.dll"}}},
    {"英语学习",
     {0, -8},
     {823, 163},
     304,
     {{"英文字母", "ywzm.dll"}, {"学习音标", ""}, {"英语乐园", ""}, {"趣味英语", "qwyy.dll"}}},
    {"智力开发",
     {0, 0},
     {824, 171},
     232,
     {{"初级拼图", "cjpt.dll"},
      {"高级拼图", ""},
      {"打地鼠", "dds.dll"},
      {"连连看", "llk.dll"},
      {"少儿涂色", "sets.dll"},
      {"少儿绘画", "sehh.dll"},
      {"找出不同", "zcbt.dll"},
      {"超级方块", "cjfk.dll"},
      {"趣味九宫", "qwjg.dll"},
      {"益智游戏", "yzyx.dll"}}},
    {"经典诵读",
     {0, 0},
     {824, 170},
     304,
     {{"学唐诗", "xts.dll"}, {"百家姓", "bjx.dll"}, {"三字经", "szj.dll"}, {"弟子规", "dzg.dll"}}},
    {"娱乐综合",
     {0, 0},
     {824, 170},
     232,
     {{"中文儿歌", "zweg.dll"},
      {"英文儿歌", "yweg.dll"},
      {"幼儿谜语", "yemy.dll"},
      {"学绕口令", "xrkl.dll"},
      {"儿童折纸", "etzz.dll"},
      {"百科故事", "bkgs.dll"},
      {"成语故事", "cygs.dll"},
      {"经典故事", "jdgs.dll"},
      {"童话故事", "thgs.dll"},
      {"寓言故事", "yygs.dll"}}},
};

TEST_F(SubjectsTest, TheSevenWindowsAsBuilt) {
    const platform::ByteVector face(media::button_normal.begin(), media::button_normal.end());
    for (const Expected& w : kWindows) {
        SCOPED_TRACE(w.title);
        platform::Window* window = open(w.title);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->windowTitle().toStdString(), w.title);
        EXPECT_EQ(window->size(), QSize(900, 675));
        EXPECT_EQ(CategoryScene->geometry(), QRect(w.scene, QSize(900, 675)));
        EXPECT_EQ(CategoryExitLabel->geometry(), QRect(w.exit, QSize(48, 48)));
        EXPECT_EQ(CategoryExitLabel->cursor().shape(), Qt::PointingHandCursor);
        ASSERT_EQ(ContentButtons.size(), w.buttons.size());
        const std::string prefix = ContentRowForButton(w.title, w.buttons[0].caption)->entryName;
        for (std::size_t i = 0; i < w.buttons.size(); ++i) {
            const Cell& cell = w.buttons[i];
            SCOPED_TRACE(cell.caption);
            platform::SuperButton* button = ContentButtons[i];
            EXPECT_EQ(button->caption(), cell.caption);
            const QRect where(i % 2 ? 334 : 173, w.firstRow + static_cast<int>(i / 2) * 56, 120, 28);
            EXPECT_EQ(button->geometry(), where);
            EXPECT_EQ(window->childAt(where.center()), button) << "nothing lies over the button";
            EXPECT_TRUE(button->isVisible() && button->isButtonEnabled());

            // The row the button runs is the module table's row for this caption, in this window.
            const ModuleRow* byCaption = ContentRowForButton(w.title, cell.caption);
            ASSERT_NE(byCaption, nullptr);
            EXPECT_EQ(ContentRowFor(CategoryValues->buttons[i].libraryFile), byCaption);
            if (*cell.library) {
                EXPECT_STREQ(byCaption->libraryFile, cell.library);
            }
            EXPECT_EQ(std::string(byCaption->entryName).substr(0, 6), prefix.substr(0, 6));
        }
        EXPECT_EQ(window->childAt(w.exit + QPoint(24, 24)), CategoryExitLabel);
        close();
        EXPECT_EQ(CategoryWindow, nullptr);
        EXPECT_TRUE(ContentButtons.empty());
    }
}

TEST_F(SubjectsTest, EveryButtonGetsFacesAndCue) {
    open("智力开发");
    const QImage rest = ContentButtons[0]->grab().toImage();
    for (platform::SuperButton* button : ContentButtons) {
        SCOPED_TRACE(button->caption());
        // The face picture covers the button: the light bar's own edge, not the plain face colour.
        const QImage drawn = button->grab().toImage();
        EXPECT_NE(drawn.pixelColor(3, 14), ContentButtonStyle().faceOutside);
        EXPECT_EQ(drawn.pixelColor(3, 14), rest.pixelColor(3, 14));
        const int before = m_sound->countWaves();
        QTest::mouseMove(CategoryWindow->windowHandle(), button->geometry().center());
        QApplication::processEvents();
        EXPECT_TRUE(button->isHot());
        ASSERT_EQ(m_sound->countWaves(), before + 1);
        EXPECT_EQ(m_sound->events.back().bytes,
                  platform::ByteVector(media::sound_hover.begin(), media::sound_hover.end()));
        const QImage hot = button->grab().toImage();
        EXPECT_LT(hot.pixelColor(3, 14).lightness(), drawn.pixelColor(3, 14).lightness() - 60)
            << "the dark hot bar";
        QTest::mouseMove(CategoryWindow->windowHandle(), QPoint(20, 20));
    }
}

// Where the frame's overlay is opaque over the photo, and where it lets the photo through.
struct FramePoints {
    QPoint covered, open;
};
FramePoints FindFramePoints() {
    const auto overlay = platform::decodePicture(media::frame_overlay);
    FramePoints points{{-1, -1}, {-1, -1}};
    // Photo area relative to the overlay: (5,86) to (255,274).
    for (int y = 86; y < 274 && points.covered.x() < 0; ++y) {
        for (int x = 5; x < 255; ++x) {
            if (qAlpha(overlay->frames[0].pixel(x, y)) == 255) {
                points.covered = QPoint(586 + x, 200 + y);
                break;
            }
        }
    }
    if (qAlpha(overlay->frames[0].pixel(130, 180)) == 0) points.open = QPoint(586 + 130, 200 + 180);
    return points;
}

TEST_F(SubjectsTest, CreationStepsAndTheFrameRules) {
    const FramePoints frame = FindFramePoints();
    ASSERT_GE(frame.covered.x(), 0);
    ASSERT_GE(frame.open.x(), 0);
    struct Case {
        const char* what;
        std::function<void(const std::string&)> prepare;
        QSize photo;
    };
    const Case cases[] = {
        {"no photo file: the built-in photo", [](const std::string&) {}, {250, 188}},
        {"a photo file: its picture, fitted to the frame",
         [](const std::string& path) { fs::copy_file(testsupport::fixturePath("menu/3x2.bmp"), path); },
         {250, 188}},
        {"an empty photo file: no picture, no fallback",
         [](const std::string& path) { std::ofstream(path, std::ios::binary).flush(); },
         {0, 0}},
        {"a directory of that name: read as nothing",
         [](const std::string& path) { fs::create_directory(path); },
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string photo = m_runDir + "/xkt.bmp";
        fs::remove_all(photo);
        c.prepare(photo);
        open("语文学习");
        EXPECT_EQ(CategoryPhotoId, 1) << "the photo is the first sprite";
        EXPECT_EQ(CategoryOverlayId, 2) << "the overlay the second, drawn over it";
        EXPECT_EQ(
            QPoint(CategoryScene->spriteLeft(CategoryPhotoId), CategoryScene->spriteTop(CategoryPhotoId)),
            QPoint(591, 286));
        EXPECT_EQ(
            QSize(CategoryScene->spriteWidth(CategoryPhotoId), CategoryScene->spriteHeight(CategoryPhotoId)),
            c.photo);
        EXPECT_EQ(
            QRect(CategoryScene->spriteLeft(CategoryOverlayId), CategoryScene->spriteTop(CategoryOverlayId),
                  CategoryScene->spriteWidth(CategoryOverlayId),
                  CategoryScene->spriteHeight(CategoryOverlayId)),
            QRect(586, 200, 263, 282));
        EXPECT_EQ(CategoryScene->spriteAt(frame.covered.x(), frame.covered.y()), CategoryOverlayId);
        if (c.photo == QSize(250, 188))
            EXPECT_EQ(CategoryScene->spriteAt(frame.open.x(), frame.open.y()), CategoryPhotoId);
        else
            EXPECT_EQ(CategoryScene->spriteAt(frame.open.x(), frame.open.y()), 0);
        close();
    }
}

// Mean absolute difference of two equally sized areas, over all three channels.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            sum +=
                std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

TEST_F(SubjectsTest, EnglishBackgroundAndFrameSitEightPixelsHigher) {
    const QImage background = QImage(QString::fromStdString(std::string(KALINDO_SOURCE_DIR_FOR_TESTS) +
                                                            "/assets/subjects/英语.jpg"))
                                  .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(background.size(), QSize(900, 675));
    const QImage overlay = platform::decodePicture(media::frame_overlay)->frames[0];
    open("英语学习");
    const QImage shown = CategoryWindow->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // A patch of plain background in the top-left corner: the picture's rows 8 lower.
    const QRect patch(10, 10, 140, 120);
    const double raised = MeanDifference(shown.copy(patch), background.copy(patch.translated(0, 8)));
    const double inPlace = MeanDifference(shown.copy(patch), background.copy(patch));
    EXPECT_LT(raised, 6.0);
    EXPECT_GT(inPlace, raised + 1.0) << "the patch must tell the two apart";

    // The overlay's opaque top edge appears at window row 192, not 200.
    int opaqueColumn = -1;
    for (int x = 0; x < overlay.width() && opaqueColumn < 0; ++x)
        if (qAlpha(overlay.pixel(x, 100)) == 255) opaqueColumn = x;
    ASSERT_GE(opaqueColumn, 0);
    const QColor expected = QColor(overlay.pixel(opaqueColumn, 100));
    EXPECT_EQ(shown.pixelColor(586 + opaqueColumn, 192 + 100), expected);
    EXPECT_EQ(CategoryScene->mapTo(CategoryWindow, QPoint(591, 286)), QPoint(591, 278));

    // Buttons and exit label keep their places in the window.
    EXPECT_EQ(ContentButtons[0]->geometry().topLeft(), QPoint(173, 304));
    EXPECT_EQ(CategoryExitLabel->geometry().topLeft(), QPoint(823, 163));
    close();

    // The same picture spot in another window sits at its own place.
    open("语文学习");
    EXPECT_EQ(CategoryScene->mapTo(CategoryWindow, QPoint(591, 286)), QPoint(591, 286));
}

TEST_F(SubjectsTest, EachOpeningFetchesAgainAndTheRowBindsOnce) {
    // A stand-in resource library that counts its calls and changes colour with each one.
    fs::remove(m_runDir + "/dtsj.dll");
    placeModule("dtsj.dll", "counting/dtsj.dll");
    const std::string library = m_runDir + "/dtsj.dll";
    ModuleRow* row = ResourceRowFor("语文学习");
    ASSERT_NE(row, nullptr);

    open("语文学习");
    const QRgb first = CategoryScene->grab().toImage().pixel(20, 20);
    const platform::LibraryHandle handle = row->libraryHandle;
    ASSERT_NE(handle, nullptr);
    close();
    open("语文学习");
    const QRgb second = CategoryScene->grab().toImage().pixel(20, 20);
    close();

    EXPECT_EQ(moduletest::CountLines(marker(), "fetch 2"), 2) << marker();
    EXPECT_NE(first, second) << "the second opening shows the second fetch";
    EXPECT_EQ(row->libraryHandle, handle);
    EXPECT_EQ(ResourceRowFor("看图识物")->libraryHandle, nullptr) << "other subjects stay unbound";
    // One load for the one bound row: releasing it once unloads the library.
    ASSERT_TRUE(moduletest::IsMapped(library));
    ReleaseAllModules();
    EXPECT_FALSE(moduletest::IsMapped(library)) << "loaded more than once";
}

TEST_F(SubjectsTest, ObjectsWindowStartsWithItsInitialBackground) {
    // The initial picture is part of the window as made; the creation steps replace it with the subject's.
    platform::Window* window = CreateCategoryWindow("看图识物");
    ASSERT_NE(window, nullptr);
    const QImage initial = CategoryScene->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage expected =
        QImage::fromData(media::bg_objects_initial.data(), static_cast<int>(media::bg_objects_initial.size()))
            .convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(MeanDifference(initial.copy(0, 0, 200, 200), expected.copy(0, 0, 200, 200)), 3.0);
    window->load(platform::Modality::NotModal);
    testsupport::processEventsFor(10);
    const QImage subject = QImage(QString::fromStdString(std::string(KALINDO_SOURCE_DIR_FOR_TESTS) +
                                                         "/assets/subjects/识物.jpg"))
                               .convertToFormat(QImage::Format_RGB32);
    const QImage shown = CategoryScene->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(MeanDifference(shown.copy(0, 0, 200, 200), subject.copy(0, 0, 200, 200)), 3.0);
}

QLabel* VisibleTip(const QString& text) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* label = qobject_cast<QLabel*>(w);
        if (label && label->isVisible() && label->text() == text) return label;
    }
    return nullptr;
}

TEST_F(SubjectsTest, ExitLabelShowsItsTipAndClosesOnReleaseOverIt) {
    platform::Window* window = open("数学学习");
    const QPoint label = CategoryExitLabel->geometry().center();
    QTest::mouseMove(window->windowHandle(), label);
    QTest::mouseMove(window->windowHandle(), label + QPoint(3, 2));
    testsupport::processEventsFor(700);
    QLabel* tip = VisibleTip("退出");
    ASSERT_NE(tip, nullptr) << "the tip shows over the label";

    // Pressed on the label, released away from it: stays open.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, label);
    QTest::mouseMove(window->windowHandle(), QPoint(700, 600));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint(700, 600));
    testsupport::processEventsFor(20);
    ASSERT_NE(CategoryWindow, nullptr);
    // A right click does nothing either.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, label);
    testsupport::processEventsFor(20);
    ASSERT_NE(CategoryWindow, nullptr);

    // A release over the label closes the window. (QTest runs the event loop after a synthetic
    // release, so the queued close has already happened when it returns.)
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, label);
    testsupport::processEventsFor(20);
    EXPECT_EQ(CategoryWindow, nullptr);

    // The close is queued, not done inside the handler.
    open("数学学习");
    OnCategoryExitLabelReleased(5, 5);
    EXPECT_NE(CategoryWindow, nullptr) << "the close is queued, not done inside the handler";
    testsupport::processEventsFor(20);
    EXPECT_EQ(CategoryWindow, nullptr);
}

TEST_F(SubjectsTest, ModalLoadReturnsOnceTheExitLabelIsReleased) {
    bool sawWindow = false;
    QTimer::singleShot(50, [&] {
        sawWindow = CategoryWindow && CategoryWindow->isVisible();
        if (!CategoryWindow) return;
        const QPoint label = CategoryExitLabel->geometry().center();
        QTest::mouseClick(CategoryWindow->windowHandle(), Qt::LeftButton, {}, label);
    });
    // Safety net: a window left open after 5 s fails the test instead of hanging it.
    QTimer::singleShot(5000, [] {
        if (CategoryWindow) CategoryWindow->requestClose();
    });
    QElapsedTimer elapsed;
    elapsed.start();
    LoadCategoryWindowModal("经典诵读");
    EXPECT_TRUE(sawWindow);
    EXPECT_LT(elapsed.elapsed(), 4000);
    EXPECT_EQ(CategoryWindow, nullptr);
}

TEST_F(SubjectsTest, ButtonRunsItsModuleAndTheWindowWaits) {
    placeModule("cxsm.dll");
    placeModule("cxym.dll");
    platform::Window* window = open("语文学习");
    ModuleRow* row = ContentRowFor("cxsm.dll");
    EXPECT_EQ(row->libraryHandle, nullptr) << "nothing is bound before the press";

    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, ContentButtons[0]->geometry().center());
    EXPECT_EQ(marker(), "ywxxs_cxsm ran\n") << "the entry ran inside the click";
    EXPECT_NE(row->libraryHandle, nullptr);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, ContentButtons[0]->geometry().center());
    EXPECT_EQ(moduletest::CountLines(marker(), "ywxxs_cxsm ran"), 2);

    // A module with a window of its own: the click returns only after that window is closed, and the
    // program's events keep flowing meanwhile (a nested loop).
    std::vector<std::string> seenWhileRunning;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == "kalindo-testmodule-window" && w->isVisible()) {
                seenWhileRunning.push_back(marker());
                EXPECT_NE(CategoryWindow, nullptr) << "the subject window waits underneath";
                w->close();
            }
        }
    });
    poll.start(30);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, ContentButtons[1]->geometry().center());
    poll.stop();
    ASSERT_EQ(seenWhileRunning.size(), 1u);
    EXPECT_EQ(moduletest::CountLines(seenWhileRunning[0], "ywxxs_cxym started"), 1);
    EXPECT_EQ(moduletest::CountLines(seenWhileRunning[0], "ywxxs_cxym returned"), 0);
    EXPECT_EQ(moduletest::CountLines(marker(), "ywxxs_cxym returned"), 1);

    // The window is as it was: still open, its buttons enabled and answering.
    ASSERT_EQ(CategoryWindow, window);
    const int cues = m_sound->countWaves();
    QTest::mouseMove(window->windowHandle(), QPoint(20, 20));
    QTest::mouseMove(window->windowHandle(), ContentButtons[2]->geometry().center());
    QApplication::processEvents();
    EXPECT_TRUE(ContentButtons[2]->isHot());
    EXPECT_EQ(m_sound->countWaves(), cues + 1);
}

}  // namespace
