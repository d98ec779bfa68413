// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "app/windows.h"
#include "media/catalogue.h"
#include "menu/kiosk.h"
#include "menu/menu.h"
#include "platform/files/files.h"
#include "platform/launch/shell.h"
#include "platform/sound/sound.h"
#include "platform/window/program.h"
#include "settings/settings_window.h"
#include "subjects/category_window.h"

namespace {

// The order in which a released sprite is compared with the items; the first equal id acts.
constexpr std::array<int, 10> kDispatchRows{0, 1, 2, 3, 4, 5, 6, 10, 9, 11};

void RunAction(const SceneRow& row) {
    if (KioskHoldsAction(row.action)) return;
    switch (row.action) {
        case MenuAction::Subject:
            OpenSubjectWindow(row.subject);
            break;
        case MenuAction::Settings:
            OpenSettingsWindow();
            break;
        case MenuAction::WebPage:
            OpenWebPage();
            break;
        case MenuAction::HelpFile:
            OpenHelpFile();
            break;
        case MenuAction::SwitchMusic:
            ToggleMusic();
            break;
        case MenuAction::None:
            break;
    }
}

bool MusicIsOn() { return App.mutedMarker == nullptr || App.mutedMarker[0] == '\0'; }

}  // namespace

void OnObjectLeftReleased(std::int32_t released, std::int32_t /*pressed*/) {
    if (released == App.SoundToggleId) ToggleMusic();
    for (int index : kDispatchRows) {
        const SceneRow& row = kSceneTable[index];
        if (released == App.*row.slot) {
            RunAction(row);
            return;
        }
    }
}

void SetMusicSwitch(bool on) {
    if (!on) {
        MenuScene->setSpritePicture(App.SoundToggleId, media::toggle_sound_off);
        MenuScene->setSpritePicture(App.SpeakerIndicatorId, media::speaker_off);
        static const char kOff[] = "开";
        delete[] App.mutedMarker;
        App.mutedMarker = new char[sizeof kOff];
        std::memcpy(App.mutedMarker, kOff, sizeof kOff);
        MainWindow->setMusicPlayCount(2);
    } else {
        MenuScene->setSpritePicture(App.SoundToggleId, media::toggle_sound_on);
        MenuScene->setSpritePicture(App.SpeakerIndicatorId, media::speaker_on);
        // At start-up no marker exists yet: the music has never been switched off.
        if (App.mutedMarker) App.mutedMarker[0] = '\0';
        MainWindow->setMusicPlayCount(0);
    }
}

void ToggleMusic() {
    SetMusicSwitch(!MusicIsOn());
    RememberMusicSwitch(MusicIsOn());
    platform::playSound(media::sound_click);
}

void OpenSubjectWindow(const char* title) { LoadCategoryWindowModal(title); }

void OpenSettingsWindow() { LoadSettingsWindowModal(); }

std::string WebLinkFile() {
    const std::string system = SystemConfigDirectory() + "/kaln.dat";
    return platform::fileExists(system) ? system : platform::sideFileDirectory() + "/kaln.dat";
}

void OpenWebPage() {
    const std::string address = platform::readIniValue(WebLinkFile(), "kaln", "kaln");
    platform::openWebAddress(address);
}

void OpenHelpFile() { platform::openWithAssociatedProgram(platform::sideFileDirectory() + "/bz.chm"); }
