// SPDX-License-Identifier: GPL-3.0-or-later
// The colouring pages as shipped: every outline named in our page table is in the data folder, and
// each has a closed inside: paint poured around the picture leaves a good part of it unpainted.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>

#include "floodfill.h"

TEST(ColouringPages, EveryPageHasAClosedInside) {
    const QString data = qEnvironmentVariable("KALINDO_DATA_DIR");
    QFile table(data + "/zlkfs/pages.json");
    ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << table.fileName().toStdString();
    const QJsonArray pages = QJsonDocument::fromJson(table.readAll()).object().value("pages").toArray();
    EXPECT_GE(pages.size(), 24);
    for (const QJsonValue& v : pages) {
        const QString picture = v.toObject().value("picture").toString();
        SCOPED_TRACE(picture.toStdString());
        QSvgRenderer svg(data + "/openmoji/" + picture + ".svg");
        ASSERT_TRUE(svg.isValid());
        QImage art(540, 540, QImage::Format_ARGB32_Premultiplied);
        art.fill(Qt::transparent);
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        svg.setViewBox(QRectF(0, 0, 72, 72));
        svg.render(&p, QRectF(0, 0, 540, 540));
        p.end();
        const QImage lines = zlkfs::fill::lineMask(art);
        // The page closes openings up to about a unit of the outline's 72-unit box, as the game does.
        const QImage outside = zlkfs::fill::region(lines, QPoint(1, 1), zlkfs::fill::gapFor(540));
        ASSERT_FALSE(outside.isNull());
        int free = 0, painted = 0;
        for (int y = 0; y < 540; ++y)
            for (int x = 0; x < 540; ++x) {
                free += !lines.constScanLine(y)[x];
                painted += outside.constScanLine(y)[x] != 0;
            }
        EXPECT_GT(free - painted, 540 * 540 * 3 / 100) << "paint around the picture runs into it";
    }
}
