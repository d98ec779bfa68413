// SPDX-License-Identifier: GPL-3.0-or-later
// The shared button's caption: a long one goes onto two lines (at a space, Chinese between characters)
// at a size a child reads before it is made smaller, never below the readable floor, and what is drawn
// stays inside the button's face at scale 1 and 2.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "kit/style.h"
#include "kit/widgets.h"

namespace {

// The buttons of the song lists (four columns, three rows on the stage) and a small word tile.
constexpr QSize kListButton{173, 159};
constexpr QSize kTile{200, 100};

TEST(WidgetsCaption, ALongCaptionWrapsBeforeItShrinks) {
    const struct {
        const char* name;
        const char* picture;  // "" : a caption alone
        const char* caption;
        QSize size;
        QStringList lines;  // empty: one line, the caption whole
        int minPx;          // at least this size
    } cases[] = {
        // clang-format off
        {"a short title on one line",          "dog-face",        "小猫",                          kListButton, {}, 20},
        {"an English title at a space",        "star",            "Twinkle Twinkle Little Star",   kListButton, {"Twinkle Twinkle", "Little Star"}, 16},
        {"two lines at the first size, not one smaller", "bridge-at-night", "London Bridge",       kListButton, {"London", "Bridge"}, 20},
        {"Chinese between characters",         "tiger-face",      "两只老虎爱跳舞爱唱歌",          kListButton, {"两只老虎爱", "跳舞爱唱歌"}, 18},
        {"Chinese at its comma",               "",                "小兔子乖乖，把门开开",          kTile,       {"小兔子乖乖，", "把门开开"}, 18},
        {"a caption alone wraps too",          "",                "Head Shoulders Knees and Toes", kTile,       {"Head Shoulders", "Knees and Toes"}, 16},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::PictureButton button(QString::fromUtf8(c.picture), QString::fromUtf8(c.caption));
        button.resize(c.size);
        const kit::PictureButton::CaptionLayout layout = button.captionLayout();
        EXPECT_TRUE(layout.fits);
        EXPECT_GE(layout.pixelSize, c.minPx);
        EXPECT_EQ(layout.lines, c.lines.isEmpty() ? QStringList{QString::fromUtf8(c.caption)} : c.lines);
    }
}

TEST(WidgetsCaption, NeverBelowTheReadableFloor) {
    // Far too long for any size: the floor still, the lines cut short, and the check says so.
    kit::PictureButton button(
        QStringLiteral("star"),
        QStringLiteral("Supercalifragilisticexpialidocious Antidisestablishmentarianism"));
    button.resize(kListButton);
    const auto layout = button.captionLayout();
    EXPECT_FALSE(layout.fits);
    EXPECT_EQ(layout.pixelSize, kit::PictureButton::kMinCaptionPx);
    ASSERT_FALSE(layout.lines.isEmpty());
    const QFontMetricsF fm(kit::style::font(layout.pixelSize, true));
    for (const QString& line : layout.lines) {
        EXPECT_TRUE(line.endsWith(QChar(0x2026))) << line.toStdString();
        EXPECT_LE(fm.horizontalAdvance(line), kListButton.width() - 30 + 1);
    }
    // A caption of one word with no space to break at shrinks on its line, and fits.
    kit::PictureButton word(QString(), QStringLiteral("Abracadabra"));
    word.resize(kTile);
    EXPECT_TRUE(word.captionLayout().fits);
    EXPECT_EQ(word.captionLayout().lines.size(), 1);
}

// Two lines drawn leave no ink outside the face (nor over the picture's half), at scale 1 and 2.
TEST(WidgetsCaption, TwoLinesStayInsideTheFace) {
    for (const qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        kit::PictureButton button(QString(), QStringLiteral("Twinkle Twinkle Little Star"));
        button.setColor(Qt::white);
        button.resize(kListButton);
        ASSERT_EQ(button.captionLayout().lines.size(), 2);
        QImage image(kListButton * scale, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        button.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        // The face is white; the caption is the only dark ink. Find its rows and columns.
        int top = image.height(), bottom = -1, left = image.width(), right = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 250 || c.lightness() > 100) continue;
                top = std::min(top, y), bottom = std::max(bottom, y);
                left = std::min(left, x), right = std::max(right, x);
            }
        }
        ASSERT_GE(bottom, 0) << "no caption drawn";
        const QRectF face = QRectF(QPointF(5, 5), QSizeF(kListButton) - QSizeF(10, 13));
        EXPECT_GE(left, face.left() * scale);
        EXPECT_LE(right, face.right() * scale);
        EXPECT_GE(top, face.top() * scale);
        EXPECT_LE(bottom, face.bottom() * scale);
        // Two lines of ink: the caption is taller than one line's letters.
        EXPECT_GT(bottom - top, 1.6 * button.captionLayout().pixelSize * scale);
    }
}

}  // namespace
