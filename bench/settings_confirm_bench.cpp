// SPDX-License-Identifier: GPL-3.0-or-later
// The settings window's confirm: the preview captured as a bitmap, the photo file replaced (written
// beside the old one, flushed to the disk, renamed over it) and read back into two frames. What the
// user waits for between pressing "确认" and seeing the new photo.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QElapsedTimer>

#include "platform/files/files.h"
#include "platform/window/program.h"
#include "settings/frame_photo.h"
#include "settings/settings_window.h"

namespace {

std::string TemporaryRunDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kalindo-bench-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    return mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
}

// A window of the real kind with a 1024x768 photo-like picture in the preview.
struct OpenSettings {
    OpenSettings() {
        CreateSettingsWindow()->load(platform::Modality::NotModal);
        QImage picture(1024, 768, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) picture.setPixel(x, y, qRgb(x / 4, y / 3, (x + y) / 7));
        }
        const std::string path = platform::runDirectory() + "/picture.bmp";
        picture.save(QString::fromStdString(path), "BMP");
        PathBox->setText(path);
        QApplication::processEvents();
    }
    // The next window may only be made once this one is gone: its destruction clears the globals.
    ~OpenSettings() {
        OnExitButtonClicked();
        QElapsedTimer waited;
        waited.start();
        while (SettingsWindow && waited.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

void BM_ConfirmUntilFileWrittenAndShown(benchmark::State& state) {
    OpenSettings settings;
    for (auto _ : state) OnConfirmButtonClicked();
    state.SetLabel("capture, replace xkt.bmp with fsync, read back twice");
}
BENCHMARK(BM_ConfirmUntilFileWrittenAndShown)->Unit(benchmark::kMillisecond);

// The parts of it: the capture alone, and the safe replacement of the file alone.
void BM_CapturePreview(benchmark::State& state) {
    OpenSettings settings;
    for (auto _ : state) benchmark::DoNotOptimize(PreviewBox->captureAsBitmapFile());
}
BENCHMARK(BM_CapturePreview)->Unit(benchmark::kMillisecond);

void BM_ReplacePhotoFile(benchmark::State& state) {
    OpenSettings settings;
    const platform::ByteVector bitmap = PreviewBox->captureAsBitmapFile();
    for (auto _ : state) benchmark::DoNotOptimize(platform::writeFileReplacing(FramePicturePath(), bitmap));
}
BENCHMARK(BM_ReplacePhotoFile)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::initialize(argc, argv);
    const std::string runDirectory = TemporaryRunDirectory();
    platform::setRunDirectoryForTests(runDirectory);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(runDirectory, ignored);
    return 0;
}
