// SPDX-License-Identifier: GPL-3.0-or-later
#include <QStandardPaths>

#include "activity_info.h"
#include "painter.h"

KALINDO_ENTRY(zlkfs_sehh) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        auto* page = new zlkfs::PaintingPage(a);
        page->keepDrawingIn(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                            QStringLiteral("/kalindo/painting/unfinished.png"));
        a.setPage(page);
    });
}
