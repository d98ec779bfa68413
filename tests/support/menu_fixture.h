// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The real main menu, offscreen, in a run directory of the test's own: the system-wide settings folder
// stands in an empty folder there, sounds go to a recording output, and the global state is made and
// released around each test as the program does.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include <QImage>

#include "app/app_state.h"
#include "app/preferences.h"
#include "app/windows.h"
#include "media/catalogue.h"
#include "platform/picture/animation_box.h"
#include "platform/sound/recording_sound_output.h"
#include "platform/window/program.h"
#include "platform/window/window.h"
#include "support/test_support.h"

namespace testsupport {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_runDir = makeTempDir();
        platform::setRunDirectoryForTests(m_runDir);
        SetSystemConfigDirectoryForTests(m_runDir + "/etc-kalindo");
        auto recorder = std::make_unique<platform::RecordingSoundOutput>();
        m_sound = recorder.get();
        platform::installSoundOutput(std::move(recorder));
        App = AppState{};
        InitAppState();
    }
    void TearDown() override {
        if (MainWindow) MainWindow->requestClose();
        processEventsFor(30);
        ReleaseAppState();
    }
    void loadMenu() {
        ASSERT_TRUE(LoadMainWindow());
        processEventsFor(30);
    }
    // The rendered pixels of a sprite's rectangle.
    QImage spritePixels(std::int32_t id) const {
        const QRect r(MenuScene->spriteLeft(id), MenuScene->spriteTop(id), MenuScene->spriteWidth(id),
                      MenuScene->spriteHeight(id));
        return MenuScene->grab(r).toImage();
    }
    // How many times a wave with exactly these bytes was played.
    int wavesPlayed(platform::Bytes wave) const {
        int n = 0;
        for (const auto& e : m_sound->events) {
            n += e.kind == platform::RecordingSoundOutput::Event::Kind::Wave &&
                 e.bytes == platform::ByteVector(wave.begin(), wave.end());
        }
        return n;
    }
    int clickSounds() const { return wavesPlayed(media::sound_click); }
    int hoverSounds() const { return wavesPlayed(media::sound_hover); }

    std::string m_runDir;
    platform::RecordingSoundOutput* m_sound = nullptr;
};

}  // namespace testsupport
