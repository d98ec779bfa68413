// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures: a set of names, people and hands among them (whose clip paths other renderers get
// wrong), renders at the size and pixel ratio asked for, with real drawing in it and no black blobs;
// an unknown name gives a null pixmap.
#include <gtest/gtest.h>
#include <QImage>
#include <QSet>

#include "kit/pictures.h"

namespace {

struct Coverage {
    double opaque = 0;  // share of pixels mostly covered
    double black = 0;   // share of the covered pixels that are near black
    int colours = 0;    // distinct colours (coarse)
};

Coverage coverage(const QPixmap& pixmap) {
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    Coverage c;
    int opaque = 0, black = 0;
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) < 200) continue;
            ++opaque;
            if (qRed(p) < 40 && qGreen(p) < 40 && qBlue(p) < 40) ++black;
            colours.insert(p & 0xF0F0F0);
        }
    }
    const int all = image.width() * image.height();
    c.opaque = all ? double(opaque) / all : 0;
    c.black = opaque ? double(black) / opaque : 0;
    c.colours = int(colours.size());
    return c;
}

TEST(Pictures, NamesRenderAsRealDrawings) {
    const char* names[] = {"dog-face",    "red-apple",      "bus",
                           "carrot",      "woman",          "man",
                           "baby",        "old-man",        "waving-hand",
                           "thumbs-up",   "clapping-hands", "person-raising-hand",
                           "firefighter", "woman-teacher",  "police-officer",
                           "tulip",       "cityscape",      "adult"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(kit::hasPicture(QString::fromLatin1(name)));
        for (const qreal dpr : {1.0, 2.0}) {
            const QPixmap pixmap = kit::picture(QString::fromLatin1(name), 96, dpr);
            ASSERT_FALSE(pixmap.isNull());
            EXPECT_EQ(pixmap.width(), qRound(96 * dpr));
            EXPECT_EQ(pixmap.height(), qRound(96 * dpr));
            EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), dpr);
            const Coverage c = coverage(pixmap);
            EXPECT_GT(c.opaque, 0.2);
            EXPECT_LT(c.black, 0.15);
            EXPECT_GE(c.colours, 3);
        }
    }
}

TEST(Pictures, UnknownNamesAndSizes) {
    EXPECT_FALSE(kit::hasPicture(QStringLiteral("no-such-picture")));
    EXPECT_TRUE(kit::picture(QStringLiteral("no-such-picture"), 64, 1).isNull());
    EXPECT_TRUE(kit::picture(QStringLiteral("dog-face"), 0, 1).isNull());
    EXPECT_TRUE(kit::picture(QString(), 64, 1).isNull());
    const QStringList all = kit::pictureNames();
    EXPECT_GT(all.size(), 3000);
    EXPECT_TRUE(all.contains(QStringLiteral("dog-face")));
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // The cache gives the same picture back; a different size is drawn anew.
    const QPixmap a = kit::picture(QStringLiteral("bus"), 64, 1);
    const QPixmap b = kit::picture(QStringLiteral("bus"), 64, 1);
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(kit::picture(QStringLiteral("bus"), 65, 1).width(), 65);
}

}  // namespace
