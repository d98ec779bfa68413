// SPDX-License-Identifier: GPL-3.0-or-later
#include "activity_info.h"
#include "painter.h"

KALINDO_ENTRY(zlkfs_sehh) {
    kit::runActivity(kInfo, [](kit::Activity& a) { a.setPage(new zlkfs::PaintingPage(a)); });
}
