// SPDX-License-Identifier: GPL-3.0-or-later
// The cost of one pointer event over the real main menu: the handler refreshes eleven rectangles,
// applies the default cursor, tests ten items (setting each item's picture) and the sound switch.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <memory>

#include "app/app_state.h"
#include "app/windows.h"
#include "media/catalogue.h"
#include "menu/menu.h"
#include "platform/sound/recording_sound_output.h"
#include "platform/window/program.h"

namespace {

void settle() {
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

void BM_PointerMovedOutsideAllItems(benchmark::State& state) {
    for (auto _ : state) {
        OnScenePointerMoved(100, 300);
    }
    settle();
}
BENCHMARK(BM_PointerMovedOutsideAllItems);

void BM_PointerMovedInsideAnItem(benchmark::State& state) {
    OnScenePointerMoved(450, 120);
    for (auto _ : state) {
        OnScenePointerMoved(452, 121);
    }
    settle();
}
BENCHMARK(BM_PointerMovedInsideAnItem);

// Entering and leaving alternately: every event swaps a picture between normal and hot.
void BM_PointerEntersAndLeaves(benchmark::State& state) {
    bool inside = false;
    for (auto _ : state) {
        inside = !inside;
        OnScenePointerMoved(inside ? 450 : 100, inside ? 120 : 300);
    }
    settle();
}
BENCHMARK(BM_PointerEntersAndLeaves);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::initialize(argc, argv);
    media::registerAssetsWithPlatform();
    platform::installSoundOutput(std::make_unique<platform::RecordingSoundOutput>());
    InitAppState();
    LoadMainWindow();
    settle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::exitProcess(0);
}
