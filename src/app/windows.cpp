// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows.h"

#include <new>

#include "app/app_state.h"
#include "app/preferences.h"
#include "media/catalogue.h"
#include "menu/kiosk.h"
#include "menu/menu.h"
#include "platform/window/program.h"
#include "tray/tray.h"

using platform::TaskbarButton;

const platform::WindowDefinition kMainWindowDefinition{
    "Kalindo", 900, 675, TaskbarButton::Shown, platform::Stacking::Normal, 2};
const platform::WindowDefinition kSplashWindowDefinition{
    "Kalindo", 560, 350, TaskbarButton::Shown, platform::Stacking::AlwaysOnTop, 2};
const platform::WindowDefinition kSettingsWindowDefinition{
    "设置", 625, 418, TaskbarButton::Shown, platform::Stacking::Normal, 2};

platform::WindowDefinition CategoryWindowDefinition(const char* title) {
    return {title, 900, 675, TaskbarButton::Shown, platform::Stacking::Normal, 2};
}

platform::Window* MainWindow = nullptr;
platform::AnimationBox* MenuScene = nullptr;
platform::TransparentLabel* MainExitLabel = nullptr;
platform::TransparentLabel* MinimizeLabel = nullptr;
platform::Window* SplashWindow = nullptr;

namespace {

// Around the full-screen menu: the colours down the picture's left and right edges (sky to the
// horizon, then grass), so the picture seems to go on to the screen's edges.
const std::vector<platform::Window::BackdropStop> kMenuBackdrop{
    {0.00, 0x41A5F0},  {0.30, 0x86CBF9}, {0.52, 0xBBE7FF}, {0.775, 0xDCF4FF},
    {0.795, 0x76C355}, {0.89, 0x67BC47}, {1.00, 0x52A740},
};

void LoadSplashWindow() {
    SplashWindow = new platform::Window(kSplashWindowDefinition);
    auto* picture = new platform::PictureBox(SplashWindow, 0, 0, 560, 350, platform::Border::SingleLine,
                                             platform::PictureMode::NaturalSize);
    picture->setPicture(media::splash_picture);
    SplashWindow->setDestroyedHandler([] { SplashWindow = nullptr; });
    SplashWindow->load(platform::Modality::NotModal);
    // The splash is closed within the same handler that shows it; paint it now so that it is seen
    // while the scene is being built.
    SplashWindow->paintNow();
}

}  // namespace

bool LoadMainWindow() {
    MainWindow = new (std::nothrow) platform::Window(kMainWindowDefinition);
    if (!MainWindow) return false;
    platform::Window::setMainWindow(MainWindow);
    // The backdrop shows around the scene in full screen, and around the windows shown over the menu
    // where the compositor places windows.
    MainWindow->setBackdrop(kMenuBackdrop);
    if (Prefs.fullScreen) MainWindow->setFullScreen(true);
    MainWindow->setIconFromFile(media::program_icon);
    MainWindow->setBackgroundMusic(media::music_main);

    // Children from the bottom of the stacking order to the top: the scene, the exit label, the
    // minimize label.
    MenuScene = new platform::AnimationBox(MainWindow, 0, 0, 900, 675);
    MenuScene->setPointerMovedHandler(
        [](std::int32_t x, std::int32_t y, std::int32_t) { OnScenePointerMoved(x, y); });
    MenuScene->setPointerLeftHandler(OnScenePointerLeft);
    MenuScene->setObjectLeftPressedHandler(OnObjectLeftPressed);
    MenuScene->setObjectLeftReleasedHandler([](std::int32_t released, std::int32_t pressed) {
        OnGatedControlReleased();
        OnObjectLeftReleased(released, pressed);
    });

    MainExitLabel = new platform::TransparentLabel(MainWindow, 780, 2, 56, 44);
    MainExitLabel->setLeftPressedHandler([](int, int) { OnGatedControlPressed(GatedControl::Exit); });
    MainExitLabel->setLeftReleasedHandler([](int, int) { OnGatedControlReleased(); });
    MainExitLabel->setPointerMovedHandler([](int, int) { OnExitLabelPointerMoved(); });

    MinimizeLabel = new platform::TransparentLabel(MainWindow, 713, 8, 40, 40);
    MinimizeLabel->setLeftPressedHandler([](int, int) { OnGatedControlPressed(GatedControl::Minimize); });
    MinimizeLabel->setLeftReleasedHandler([](int, int) { OnGatedControlReleased(); });
    MinimizeLabel->setPointerMovedHandler([](int, int) { OnMinimizeLabelPointerMoved(); });

    MainWindow->setCreatedHandler(OnMainWindowCreated);
    MainWindow->setDestroyedHandler(OnMainWindowDestroyed);
    if (Prefs.kiosk) MainWindow->setCloseRequestHandler(OnMainWindowCloseRequested);
    MainWindow->load(platform::Modality::NotModal);
    return true;
}

void OnMainWindowCreated() {
    LoadSplashWindow();
    // Over the whole screen the window has no corners to round.
    if (!MainWindow->isFullScreenStage()) RoundWindowCorners(MainWindow->nativeHandle(), 58);
    BuildMenuScene();
    MenuScene->setBackgroundPicture(media::bg_main);
    SplashWindow->requestClose();
    SetMusicSwitch(MusicOnAtStart());
}

void OnMainWindowDestroyed() {
    platform::releaseCursor(App.currentCursor);
    App.currentCursor = 0;
    MenuScene = nullptr;
    MainExitLabel = nullptr;
    MinimizeLabel = nullptr;
    MainWindow = nullptr;
}

void OnExitLabelPressed() { platform::endProgram(0); }

void OnExitLabelPointerMoved() {
    platform::attachTooltip(MainExitLabel->nativeHandle(), "退出", platform::TooltipStyle::Plain, true);
}

void BringMainWindowForward() {
    if (!MainWindow) return;
    if (TraySavedProc) {
        // Hidden in the notification area: the same way back as a double click on the icon.
        OnTrayMouse(TrayMouseDoubleClick);
    } else if (MainWindow->windowPlacement() == 2) {
        MainWindow->setWindowPlacement(0);
    }
    platform::Window::raiseAll();
}

void RoundWindowCorners(platform::NativeHandle window, int diameter) {
    const platform::ScreenRect outer = platform::windowRect(window);
    const int w = outer.right - outer.left + 1;
    const int h = outer.bottom - outer.top + 1;
    platform::setRoundRectShape(window, 0, 0, w, h, diameter, diameter);
}
