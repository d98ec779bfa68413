// SPDX-License-Identifier: GPL-3.0-or-later
// The main menu: the scene as built, hover feedback and the actions, on the real main window (Qt
// offscreen) with a recording sound output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/windows.h"
#include "media/catalogue.h"
#include "menu/menu.h"
#include "platform/sound/recording_sound_output.h"
#include "platform/window/program.h"
#include "support/menu_fixture.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {

class MenuTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Subject windows opened by the actions fetch their backgrounds from the resource library.
        if (const char* shipped = std::getenv("KALINDO_RUN_DIR"))
            fs::copy_file(std::string(shipped) + "/dtsj.dll", m_runDir + "/dtsj.dll");
    }
    void writeFile(const std::string& name, const std::string& content) {
        std::ofstream(m_runDir + "/" + name, std::ios::binary) << content;
    }
};

TEST_F(MenuTest, SceneHasFourteenSpritesInTableOrder) {
    loadMenu();
    struct Row {
        // A pointer to member names the field that holds an id, not the id itself, so the value is
        // read from App only when the row is checked.
        std::int32_t AppState::*slot;
        int left, top, width, height;
    };
    const Row rows[] = {
        {&AppState::ItemObjectsId, 408, 98, 198, 78},       {&AppState::ItemChineseId, 408, 190, 198, 78},
        {&AppState::ItemMathId, 408, 282, 198, 78},         {&AppState::ItemEnglishId, 472, 374, 198, 78},
        {&AppState::ItemClassicsId, 672, 414, 198, 78},     {&AppState::ItemPuzzlesId, 472, 466, 198, 78},
        {&AppState::ItemFunId, 672, 506, 198, 78},          {&AppState::MainFramePhotoId, 613, 152, 250, 188},
        {&AppState::MainFrameOverlayId, 608, 66, 263, 282}, {&AppState::ItemWebId, 30, 613, 145, 51},
        {&AppState::ItemSettingsId, 190, 613, 120, 42},     {&AppState::ItemHelpId, 320, 616, 130, 46},
        {&AppState::SpeakerIndicatorId, 780, 622, 40, 40},  {&AppState::SoundToggleId, 690, 618, 70, 30},
    };
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE("row " + std::to_string(i + 1));
        const std::int32_t id = App.*rows[i].slot;
        // Ids start at 1 and follow the table: the first row must have id 1 and the sound switch
        // in the last row id 14.
        EXPECT_EQ(id, i + 1);
        EXPECT_EQ(MenuScene->spriteLeft(id), rows[i].left);
        EXPECT_EQ(MenuScene->spriteTop(id), rows[i].top);
        EXPECT_EQ(MenuScene->spriteWidth(id), rows[i].width);
        EXPECT_EQ(MenuScene->spriteHeight(id), rows[i].height);
    }
    EXPECT_EQ(MainWindow->musicPlayCount(), 0) << "the music loops once the window is created";
}

// Only a missing path brings the default photo. A path that exists but holds no picture, such as
// the empty file or the directory, leaves a sprite of size 0 by 0.
TEST_F(MenuTest, FramePhotoComesFromTheFileOrTheDefault) {
    struct Case {
        const char* name;
        int kind;  // 0 no file, 1 a picture file, 2 an empty file, 3 a directory
        int width, height;
    };
    // A picture of any size is fitted to the 250x188 frame.
    const Case cases[] = {
        {"no file", 0, 250, 188}, {"picture", 1, 250, 188}, {"empty file", 2, 0, 0}, {"directory", 3, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The round before may have left a file or a directory under this name; remove_all handles
        // both and accepts that nothing is there.
        fs::remove_all(m_runDir + "/xkt.bmp");
        if (c.kind == 1) fs::copy_file(testsupport::fixturePath("menu/3x2.bmp"), m_runDir + "/xkt.bmp");
        if (c.kind == 2) writeFile("xkt.bmp", "");
        if (c.kind == 3) fs::create_directory(m_runDir + "/xkt.bmp");
        loadMenu();
        EXPECT_EQ(MenuScene->spriteWidth(App.MainFramePhotoId), c.width);
        EXPECT_EQ(MenuScene->spriteHeight(App.MainFramePhotoId), c.height);
        // The window is closed and its events are processed before the next round loads another
        // one, since every round goes through the same MainWindow and App.
        MainWindow->requestClose();
        testsupport::processEventsFor(30);
    }
}

TEST_F(MenuTest, HoverUsesTheStrictInsideTest) {
    loadMenu();
    struct Case {
        int x, y;
        bool inside;
    };
    // The 看图识物 item at (408, 98), 198x78.
    const Case cases[] = {{408, 98, false},  {409, 99, true},  {605, 175, true}, {606, 100, false},
                          {409, 176, false}, {500, 98, false}, {407, 120, false}};
    // An edge does not count as inside. The item spans 408 to 408 + 198 = 606 across and 98 to 98
    // + 78 = 176 down, so x must lie in 409..605 and y in 99..175. That is why (605, 175) hits
    // while (606, 100) and (409, 176) miss.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        OnScenePointerMoved(10, 10);  // reset: outside everything
        OnScenePointerMoved(c.x, c.y);
        EXPECT_EQ(HoverFlag(1), c.inside ? 1 : 0);
        // Right and bottom are left plus width and top plus height, not one less as QRect::right()
        // and bottom() would give.
        EXPECT_EQ(ItemRectAt(1).right, 606);
        EXPECT_EQ(ItemRectAt(1).bottom, 176);
    }
}

TEST_F(MenuTest, HoverLightsOncePerEntryAndMovesBetweenItems) {
    loadMenu();
    // Taken before the pointer enters, as the reference for both the hot picture and the return to
    // normal.
    const QImage normal = spritePixels(App.ItemObjectsId);
    OnScenePointerMoved(450, 120);
    EXPECT_NE(spritePixels(App.ItemObjectsId), normal) << "hot picture shown";
    OnScenePointerMoved(460, 130);
    OnScenePointerMoved(470, 140);
    EXPECT_EQ(hoverSounds(), 1) << "moving inside plays nothing more";

    // Straight from 看图识物 onto 语文学习 in one event.
    OnScenePointerMoved(450, 220);
    EXPECT_EQ(HoverFlag(1), 0);
    EXPECT_EQ(HoverFlag(2), 1);
    EXPECT_EQ(spritePixels(App.ItemObjectsId), normal) << "first item back to normal";
    EXPECT_EQ(hoverSounds(), 2);

    // Leave and re-enter plays again; a transparent corner of the item counts for hover.
    OnScenePointerMoved(100, 300);
    EXPECT_EQ(HoverFlag(2), 0);
    // One pixel inside the top left corner of the item at (408, 190), so the hit depends on the
    // rectangle and not on what is drawn there.
    OnScenePointerMoved(409, 191);
    EXPECT_EQ(HoverFlag(2), 1);
    EXPECT_EQ(hoverSounds(), 3);
}

// A jump from a lit item straight out through a cut-away top corner of the window (or onto the exit
// label) brings the surface no move, only a leave; the item must go out all the same.
TEST_F(MenuTest, LeavingTheSurfacePutsTheLitItemOut) {
    loadMenu();
    struct Case {
        const char* item;
        int x, y, flag;
        std::int32_t AppState::*slot;
    };
    const Case cases[] = {{"看图识物", 450, 120, 1, &AppState::ItemObjectsId},
                          {"语文学习", 450, 220, 2, &AppState::ItemChineseId}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QImage normal = spritePixels(App.*c.slot);
        const int soundsBefore = hoverSounds();
        OnScenePointerMoved(c.x, c.y);
        ASSERT_EQ(HoverFlag(c.flag), 1);
        ASSERT_NE(spritePixels(App.*c.slot), normal);

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(MenuScene, &leave);
        EXPECT_EQ(HoverFlag(c.flag), 0);
        EXPECT_EQ(spritePixels(App.*c.slot), normal) << "item back to normal";

        // Coming back in lights it again, with its sound.
        OnScenePointerMoved(c.x, c.y);
        EXPECT_EQ(HoverFlag(c.flag), 1);
        EXPECT_EQ(hoverSounds(), soundsBefore + 2);
        OnScenePointerMoved(100, 300);
    }
    // A leave with nothing lit changes nothing and plays nothing.
    const int sounds = hoverSounds();
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(MenuScene, &leave);
    EXPECT_EQ(hoverSounds(), sounds);
}

// Hover flags are not numbered like sprites: web, settings and help have flags 8, 10 and 11 but
// sprite ids 10, 11 and 12. Using a sprite id as a flag index would check the wrong item here.
TEST_F(MenuTest, SettingsAndHelpUseTheirOwnFlags) {
    loadMenu();
    OnScenePointerMoved(250, 630);  // settings item
    EXPECT_EQ(HoverFlag(10), 1);
    EXPECT_EQ(HoverFlag(9), 0);
    OnScenePointerMoved(380, 640);  // help item
    EXPECT_EQ(HoverFlag(11), 1);
    EXPECT_EQ(HoverFlag(10), 0);
    OnScenePointerMoved(100, 640);  // web item
    EXPECT_EQ(HoverFlag(8), 1);
    EXPECT_EQ(hoverSounds(), 3);
}

TEST_F(MenuTest, CursorIsGlowOverItemsAndTheSwitchOnly) {
    // With only the default cursor file present, the glow cursor loads as none: so "no cursor"
    // tells that the glow cursor was applied last.
    fs::create_directories(m_runDir + "/ani");
    const std::string source = std::string(KALINDO_SOURCE_DIR_FOR_TESTS) + "/dist/ani/七彩.ani";
    ASSERT_TRUE(fs::exists(source));
    fs::copy_file(source, m_runDir + "/ani/七彩.ani");
    loadMenu();
    struct Case {
        const char* where;
        int x, y;
        bool glow;
        int sounds;
    };
    const Case cases[] = {
        {"background", 100, 300, false, 0},  {"item", 450, 120, true, 1},
        {"sound switch", 720, 630, true, 0}, {"speaker", 800, 640, false, 0},
        {"frame photo", 700, 250, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Starting from the background makes the next move a fresh entry, and the sound count is
        // taken after this reset so that only that move is measured.
        OnScenePointerMoved(100, 300);
        const int before = hoverSounds();
        OnScenePointerMoved(c.x, c.y);
        EXPECT_EQ(App.currentCursor == 0, c.glow);
        EXPECT_EQ(hoverSounds() - before, c.sounds);
    }
    // The last case left the pointer on the frame photo, so this is the switch as it looks without
    // the pointer over it.
    const QImage toggle = spritePixels(App.SoundToggleId);
    OnScenePointerMoved(720, 630);
    EXPECT_EQ(spritePixels(App.SoundToggleId), toggle) << "hovering the switch changes no picture";
}

// Finds the modal window that an action opened, remembers its title and closes it.
class ModalWatcher {
public:
    // Looks for windows from a timer, which also fires in a nested event loop. An action that
    // returns only once its window is closed can therefore still finish. The watcher must exist
    // before the action is started.
    ModalWatcher() {
        // The lambda holds this without a context object. That works because the timer is a
        // member: it is destroyed with the watcher and cannot fire afterwards.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<platform::Window*>(w);
                // The insertion comes last, so only windows that pass the other conditions are
                // remembered. It also fails for a window already seen, so one that is still
                // visible at the next tick is neither listed nor closed twice.
                if (window && window != MainWindow && window->isVisible() && window != SplashWindow &&
                    m_seen.insert(window).second) {
                    m_titles.push_back(window->windowTitle().toStdString());
                    // Read before the close is requested, while the window is certain to be open.
                    m_mainEnabledWhileOpen = MainWindow->isEnabled();
                    window->requestClose();
                }
            }
        });
        // The period is shorter than the 30 ms of event processing after a release, so a window
        // that opens without blocking is still noticed in that time.
        m_timer.start(20);
    }
    std::vector<std::string> m_titles;
    // Starts as true so that only an open window seen by the timer can make it false.
    bool m_mainEnabledWhileOpen = true;

private:
    QTimer m_timer;
    // The pointers are only compared, never followed, so an entry may outlive its window.
    std::set<QWidget*> m_seen;
};

TEST_F(MenuTest, ReleaseDispatchesByTheReleasedSpriteAlone) {
    loadMenu();
    struct Case {
        std::int32_t AppState::*released;
        std::int32_t AppState::*pressed;
        const char* title;  // modal window expected, or null
    };
    const Case cases[] = {
        {&AppState::ItemObjectsId, &AppState::ItemObjectsId, "看图识物"},
        {&AppState::ItemChineseId, &AppState::ItemChineseId, "语文学习"},
        {&AppState::ItemMathId, &AppState::ItemMathId, "数学学习"},
        {&AppState::ItemEnglishId, &AppState::ItemEnglishId, "英语学习"},
        {&AppState::ItemClassicsId, &AppState::ItemClassicsId, "经典诵读"},
        {&AppState::ItemPuzzlesId, &AppState::ItemPuzzlesId, "智力开发"},
        {&AppState::ItemFunId, &AppState::ItemFunId, "娱乐综合"},
        {&AppState::ItemSettingsId, &AppState::ItemSettingsId, "设置"},
        {&AppState::ItemMathId, &AppState::ItemObjectsId, "数学学习"},  // pressed on one, released on another
        {&AppState::SpeakerIndicatorId, &AppState::SpeakerIndicatorId, nullptr},
        {&AppState::MainFramePhotoId, &AppState::MainFramePhotoId, nullptr},
        {&AppState::MainFrameOverlayId, &AppState::ItemObjectsId, nullptr},
    };
    for (const Case& c : cases) {
        // A new watcher for each case starts with no titles, so a count of one means that this
        // release opened exactly one window.
        ModalWatcher watcher;
        const int sounds = static_cast<int>(m_sound->events.size());
        OnObjectLeftReleased(App.*c.released, App.*c.pressed);
        testsupport::processEventsFor(30);
        SCOPED_TRACE(c.title ? c.title : "nothing");
        if (c.title) {
            ASSERT_EQ(watcher.m_titles.size(), 1u);
            EXPECT_EQ(watcher.m_titles[0], c.title);
            EXPECT_FALSE(watcher.m_mainEnabledWhileOpen) << "the main window takes no input meanwhile";
        } else {
            EXPECT_TRUE(watcher.m_titles.empty());
        }
        EXPECT_TRUE(MainWindow->isEnabled());
        EXPECT_EQ(static_cast<int>(m_sound->events.size()), sounds)
            << "actions other than the switch play nothing";
        // The marker is null until the switch is first used, so this shows that none of these
        // releases touched the music.
        EXPECT_EQ(App.mutedMarker, nullptr);
    }
    ModalWatcher watcher;
    // Sprite ids start at 1, so 0 stands for a release over no sprite.
    OnObjectLeftReleased(0, -1);
    testsupport::processEventsFor(30);
    EXPECT_TRUE(watcher.m_titles.empty());
}

TEST_F(MenuTest, TheSwitchStopsAndRestartsTheMusic) {
    loadMenu();
    using Kind = platform::RecordingSoundOutput::Event::Kind;
    const QImage toggleOn = spritePixels(App.SoundToggleId);
    const QImage speakerOn = spritePixels(App.SpeakerIndicatorId);
    // Drops what was recorded while loading, so that front and back below are the first and last
    // events of the switch itself.
    m_sound->events.clear();

    OnObjectLeftReleased(App.SoundToggleId, App.SoundToggleId);
    ASSERT_NE(App.mutedMarker, nullptr);
    EXPECT_STREQ(App.mutedMarker, "开");
    // The count is 2 while the music is off and returns to 0 when it is on again, the value it
    // also has after loading.
    EXPECT_EQ(MainWindow->musicPlayCount(), 2);
    EXPECT_NE(spritePixels(App.SoundToggleId), toggleOn);
    EXPECT_NE(spritePixels(App.SpeakerIndicatorId), speakerOn);
    ASSERT_FALSE(m_sound->events.empty());
    EXPECT_EQ(m_sound->events.front().kind, Kind::StopMusic);
    EXPECT_EQ(m_sound->events.back().kind, Kind::Wave) << "the click comes after the music stopped";
    EXPECT_EQ(clickSounds(), 1);
    for (const auto& e : m_sound->events) EXPECT_NE(e.kind, Kind::Music);

    m_sound->events.clear();
    OnObjectLeftReleased(App.SoundToggleId, App.SoundToggleId);
    EXPECT_STREQ(App.mutedMarker, "") << "empty again: music on";
    EXPECT_EQ(MainWindow->musicPlayCount(), 0);
    EXPECT_EQ(spritePixels(App.SoundToggleId), toggleOn);
    EXPECT_EQ(spritePixels(App.SpeakerIndicatorId), speakerOn);
    // Must be fatal: with fewer than two events the unsigned index below would wrap round to a
    // huge number.
    ASSERT_GE(m_sound->events.size(), 2u);
    // When switching on, the music starts before the click is played, so the start is the last
    // event but one.
    const auto& restart = m_sound->events[m_sound->events.size() - 2];
    EXPECT_EQ(restart.kind, Kind::Music);
    EXPECT_EQ(restart.loops, -1) << "loops without end";
    EXPECT_EQ(restart.bytes, platform::ByteVector(media::music_main.begin(), media::music_main.end()));
    EXPECT_EQ(clickSounds(), 1);

    // Hover sounds still play while the music is off.
    OnObjectLeftReleased(App.SoundToggleId, App.SoundToggleId);
    OnScenePointerMoved(450, 120);
    EXPECT_EQ(hoverSounds(), 1);
}

TEST_F(MenuTest, WebItemHandsTheAddressToTheBrowserAsOneArgument) {
    loadMenu();
    const std::string log = m_runDir + "/browser.log";
    const std::string browser = m_runDir + "/browser.sh";
    // The script writes each argument in brackets on a line of its own, so an address split at its
    // space would show up as two lines. The final "done" tells the test that the log is complete,
    // even when there was no argument.
    std::ofstream(browser) << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << log
                           << "'; done\n"
                           << "echo done >> '" << log << "'\n";
    fs::permissions(browser, fs::perms::owner_all);
    setenv("BROWSER", browser.c_str(), 1);
    const std::string system = m_runDir + "/etc-kalindo";
    fs::create_directory(system);
    struct Case {
        const char* name;
        std::string file;
        std::string systemFile;  // empty: no kaln.dat in the override folder
        std::string expected;
    };
    // The override folder wins by having the file at all, not by having the key: a file there
    // without the key gives no address, and the one in the run directory is not consulted. Without
    // an address the browser is still started, with no argument, so the log holds only "done".
    const Case cases[] = {
        {"address", "[kaln]\nkaln=https://example.org/a b;$(touch x)\n", "",
         "[https://example.org/a b;$(touch x)]\ndone\n"},
        {"no key", "[kaln]\nother=1\n", "", "done\n"},
        {"no file", "", "", "done\n"},
        {"system override wins", "[kaln]\nkaln=https://beside.example/\n",
         "[kaln]\nkaln=https://system.example/\n", "[https://system.example/]\ndone\n"},
        {"system override without the key", "[kaln]\nkaln=https://beside.example/\n", "[kaln]\nother=1\n",
         "done\n"},
        {"system override alone", "", "[kaln]\nkaln=https://system.example/\n",
         "[https://system.example/]\ndone\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and both settings files go before each case, since an old "done" would end the
        // wait at once and an old override would hide the file under test.
        fs::remove(log);
        fs::remove(m_runDir + "/kaln.dat");
        fs::remove(system + "/kaln.dat");
        if (!c.file.empty()) writeFile("kaln.dat", c.file);
        if (!c.systemFile.empty()) std::ofstream(system + "/kaln.dat") << c.systemFile;
        OnObjectLeftReleased(App.ItemWebId, App.ItemWebId);
        std::string got;
        // The browser is a separate process and may finish after the release returns, so the log
        // is read again every 20 ms, up to 100 times or about two seconds. Events are processed
        // meanwhile.
        for (int i = 0; i < 100 && got.find("done") == std::string::npos; ++i) {
            testsupport::processEventsFor(20);
            std::ifstream in(log);
            got.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_FALSE(fs::exists(m_runDir + "/x")) << "no shell ran";
    }
    // The environment belongs to the whole process, so the variable would otherwise still point
    // later tests at this script.
    unsetenv("BROWSER");
}

}  // namespace
