// SPDX-License-Identifier: GPL-3.0-or-later
// The hover handler sets ten item pictures on every pointer event, nearly always the ones already shown.
// These measure that path on a surface built like the main menu, and what a real change costs.

#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include "platform/picture/animation_box.h"
#include "platform/picture/picture.h"

namespace {

using platform::AnimationBox;
using platform::ByteVector;

// A 198x78 RGBA item picture with transparent corners, like the menu items.
ByteVector makeItemPng(QRgb colour) {
    QImage image(198, 78, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor::fromRgba(colour));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 197, 77), 20, 20);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return ByteVector(png.begin(), png.end());
}

// Ten normal and ten hot pictures, kept for the whole run and declared immutable like embedded assets.
struct Assets {
    std::array<ByteVector, 10> normal;
    std::array<ByteVector, 10> hot;
    Assets() {
        for (int i = 0; i < 10; ++i) {
            normal[i] = makeItemPng(qRgba(40 * i, 120, 200, 255));
            hot[i] = makeItemPng(qRgba(40 * i, 220, 90, 255));
            platform::registerImmutableRange(normal[i]);
            platform::registerImmutableRange(hot[i]);
        }
    }
};

const Assets& assets() {
    static const Assets instance;
    return instance;
}

struct MenuSurface {
    std::unique_ptr<AnimationBox> box = std::make_unique<AnimationBox>(nullptr, 0, 0, 900, 675);
    std::array<std::int32_t, 10> ids{};
    MenuSurface() {
        for (int i = 0; i < 10; ++i) {
            ids[i] = box->createSprite(20 + (i % 4) * 210, 20 + (i / 4) * 100);
            box->setSpritePicture(ids[i], assets().normal[i]);
        }
        box->show();
        QApplication::processEvents();
    }
};

void BM_TenUnchangedImmutablePictures(benchmark::State& state) {
    MenuSurface surface;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) surface.box->setSpritePicture(surface.ids[i], assets().normal[i]);
    }
    state.SetLabel("one hover event, nothing changes");
}
BENCHMARK(BM_TenUnchangedImmutablePictures);

// Entering or leaving an item: one picture swaps to its other (already decoded) face, nine stay; then the
// partial repaint that follows.
void BM_OneItemTurnsHotWithRepaint(benchmark::State& state) {
    MenuSurface surface;
    bool hot = false;
    for (auto _ : state) {
        hot = !hot;
        for (int i = 0; i < 10; ++i) {
            const ByteVector& picture = (i == 3 && hot) ? assets().hot[i] : assets().normal[i];
            surface.box->setSpritePicture(surface.ids[i], picture);
        }
        QApplication::processEvents();  // paints just the two updated areas
    }
}
BENCHMARK(BM_OneItemTurnsHotWithRepaint)->Unit(benchmark::kMicrosecond);

// The same picture from bytes that are not immutable is decoded every time.
void BM_DecodeItemPngUncached(benchmark::State& state) {
    const ByteVector copy = assets().normal[0];
    for (auto _ : state) benchmark::DoNotOptimize(platform::decodePicture(copy));
}
BENCHMARK(BM_DecodeItemPngUncached)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
