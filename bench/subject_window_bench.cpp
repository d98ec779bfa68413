// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a subject window inside the program, without the window system's part: making the window
// from the template, the creation steps (background fetched from the resource library and decoded, the
// frame, the buttons' faces) and the first full paint, then closing it. The end-to-end figure, from the
// click on the main menu to the window on the screen, is measured by bench/subjects/run_subject_open.py.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "media/catalogue.h"
#include "modules/module_table.h"
#include "platform/sound/recording_sound_output.h"
#include "platform/window/program.h"
#include "subjects/category_window.h"

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Paints the whole window once into an image, as the first expose would.
void paintOnce(QImage& target) {
    QPainter painter(&target);
    CategoryWindow->render(&painter);
}

void BM_OpenSubjectWindow(benchmark::State& state) {
    const char* title = CategoryWindows[static_cast<std::size_t>(state.range(0))].title;
    QImage target(900, 675, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        platform::Window* window = CreateCategoryWindow(title);
        window->load(platform::Modality::NotModal);
        paintOnce(target);
        state.PauseTiming();
        window->requestClose();
        settle();
        state.ResumeTiming();
    }
    state.SetLabel(title);
}
BENCHMARK(BM_OpenSubjectWindow)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

// The parts, on the Chinese window: the background alone (fetch and decode), and a repaint of an open
// window (what every later expose costs).
void BM_FetchAndDecodeBackground(benchmark::State& state) {
    ModuleRow* row = ResourceRowFor("语文学习");
    platform::Window* window = CreateCategoryWindow("语文学习");
    for (auto _ : state) {
        const platform::ByteVector bytes = FetchResourceBlock(*row);
        CategoryScene->setBackgroundPicture(bytes);
    }
    delete window;
}
BENCHMARK(BM_FetchAndDecodeBackground)->Unit(benchmark::kMillisecond);

void BM_RepaintOpenWindow(benchmark::State& state) {
    platform::Window* window = CreateCategoryWindow("语文学习");
    window->load(platform::Modality::NotModal);
    QImage target(900, 675, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) paintOnce(target);
    window->requestClose();
    settle();
}
BENCHMARK(BM_RepaintOpenWindow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    platform::initialize(argc, argv);
    media::registerAssetsWithPlatform();
    platform::installSoundOutput(std::make_unique<platform::RecordingSoundOutput>());
    // The resource library is read from the run directory the build lays out.
    const std::string runDir =
        std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/../run";
    platform::setRunDirectoryForTests(std::filesystem::canonical(runDir).string());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ReleaseAllModules();
    platform::exitProcess(0);
}
