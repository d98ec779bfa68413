// SPDX-License-Identifier: GPL-3.0-or-later
// The jigsaw and 图片九宫 pictures have detail in every piece: cut as the hardest puzzle cuts them
// (8 x 8 at the board's size), no piece is near-blank (the spread of its brightness) and no two pieces
// look nearly the same (their mean difference, pixel by pixel). The subject backgrounds these puzzles
// used to cut up, with their empty panels, fail both. KALINDO_SCENES_OUT=<dir> writes the pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <cmath>

#include "common.h"

namespace {

int argc = 1;
char name[] = "test";
char* argv[] = {name, nullptr};

struct Piece {
    std::vector<float> grey;  // 0..255, row by row
    double spread = 0;        // standard deviation of grey
};

std::vector<Piece> cut(const QImage& picture, int n) {
    std::vector<Piece> pieces;
    const int w = picture.width() / n, h = picture.height() / n;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            Piece piece;
            double sum = 0, sq = 0;
            for (int y = r * h; y < (r + 1) * h; ++y)
                for (int x = c * w; x < (c + 1) * w; ++x) {
                    const float g = float(qGray(picture.pixel(x, y)));
                    piece.grey.push_back(g);
                    sum += g;
                    sq += double(g) * g;
                }
            const double count = double(piece.grey.size());
            piece.spread = std::sqrt(std::max(0.0, sq / count - (sum / count) * (sum / count)));
            pieces.push_back(std::move(piece));
        }
    return pieces;
}

double difference(const Piece& a, const Piece& b) {
    double d = 0;
    for (size_t i = 0; i < a.grey.size(); ++i) d += std::abs(a.grey[i] - b.grey[i]);
    return d / double(a.grey.size());
}

// Thresholds: a piece of plain sky or of an empty panel has a spread of 0 to 4 and differs from its
// neighbour by 0 to 2 (the old pictures: 0.0 for both); pieces with a cloud, a flower, a window or a
// picture in them measure 12 and more, and differ by 6 and more.
constexpr double kMinSpread = 8.0;
constexpr double kMinDifference = 5.0;
constexpr int kHardest = 8;

TEST(JigsawScenes, EveryPieceOfTheHardestPuzzleHasDetailOfItsOwn) {
    if (!qApp) new QApplication(argc, argv);
    ASSERT_GE(zlkfs::jigsawPictureCount(), 8);
    const QString out = qEnvironmentVariable("KALINDO_SCENES_OUT");
    for (int i = 0; i < zlkfs::jigsawPictureCount(); ++i) {
        SCOPED_TRACE(zlkfs::jigsawPictureName(i).toStdString());
        QString error;
        const QImage picture = zlkfs::jigsawPicture(i, QSize(480, 360), &error);
        ASSERT_FALSE(picture.isNull()) << error.toStdString();
        if (!out.isEmpty()) picture.save(QDir(out).filePath(QStringLiteral("scene-%1.png").arg(i)));
        const auto pieces = cut(picture, kHardest);
        double flattest = 1e9, closest = 1e9;
        for (size_t a = 0; a < pieces.size(); ++a) {
            flattest = std::min(flattest, pieces[a].spread);
            EXPECT_GE(pieces[a].spread, kMinSpread) << "piece " << a << " is nearly blank";
            for (size_t b = a + 1; b < pieces.size(); ++b) {
                const double d = difference(pieces[a], pieces[b]);
                closest = std::min(closest, d);
                EXPECT_GE(d, kMinDifference) << "pieces " << a << " and " << b << " look the same";
            }
        }
        std::printf("%s: flattest piece %.1f, closest pair %.1f\n",
                    zlkfs::jigsawPictureName(i).toUtf8().constData(), flattest, closest);
    }
}

// The measure itself: a plain picture and one with a big empty panel fail, a busy one passes.
TEST(JigsawScenes, TheMeasureFindsBlankAndRepeatedPieces) {
    QImage flat(480, 360, QImage::Format_RGB32);
    flat.fill(QColor(0x8E, 0xD4, 0xF8));
    const auto plain = cut(flat, kHardest);
    EXPECT_LT(plain[0].spread, kMinSpread);
    EXPECT_LT(difference(plain[0], plain[9]), kMinDifference);
    QImage busy(480, 360, QImage::Format_RGB32);
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 480; ++x)
            busy.setPixel(x, y, qRgb((x * 7 + y * 3) % 256, (x * y) % 256, (x ^ y) % 256));
    const auto rich = cut(busy, kHardest);
    EXPECT_GE(rich[0].spread, kMinSpread);
    EXPECT_GE(difference(rich[0], rich[9]), kMinDifference);
}

// A picture set into a painted place must bring no ground of its own: one drawn on a square (Noto's
// shooting star sits on a dark blue tile) shows as a box in the sky.
bool hasNoGround(const QString& picture) {
    const QImage image = kit::picture(picture, 64, 1).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) return false;
    // The share of solid pixels along a square a tenth of the way in from the edge: a tile fills all
    // of it, a thing crosses it here and there.
    const int in = image.width() / 10, last = image.width() - 1 - in;
    int solid = 0, all = 0;
    for (int t = in; t <= last; ++t)
        for (const QPoint at : {QPoint(t, in), QPoint(t, last), QPoint(in, t), QPoint(last, t)}) {
            solid += qAlpha(image.pixel(at)) > 128 ? 1 : 0;
            ++all;
        }
    // Measured: the shooting star's tile 1.00; the roundest things set into the scenes (a bear, an
    // astronaut) 0.77 to 0.79.
    return solid < all * 9 / 10;
}

TEST(JigsawScenes, EveryPictureSetIntoASceneHasNoGroundOfItsOwn) {
    if (!qApp) new QApplication(argc, argv);
    ASSERT_EQ(kit::pictures::state(), kit::pictures::State::Ready) << kit::pictures::problem().toStdString();
    for (int i = 0; i < zlkfs::jigsawPictureCount(); ++i)
        for (const QString& part : zlkfs::jigsawPictureParts(i))
            EXPECT_TRUE(hasNoGround(part))
                << zlkfs::jigsawPictureName(i).toStdString() << ": " << part.toStdString();
}

TEST(JigsawScenes, TheGroundCheckSeesAPictureOnItsOwnTile) {
    if (!qApp) new QApplication(argc, argv);
    ASSERT_EQ(kit::pictures::state(), kit::pictures::State::Ready);
    // Drawn on a tile: the shooting star; things alone: a star, a comet, an owl.
    const std::pair<const char*, bool> cases[] = {
        {"shooting-star", false}, {"star", true}, {"comet", true}, {"owl", true}};
    for (const auto& [picture, clear] : cases)
        EXPECT_EQ(hasNoGround(QString::fromUtf8(picture)), clear) << picture;
}

}  // namespace
