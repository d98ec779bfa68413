// SPDX-License-Identifier: GPL-3.0-or-later
#include "painter.h"

namespace zlkfs {
namespace {
const kit::ActivityInfo kInfo{"zlkfs_sehh", "少儿绘画", "shào ér huì huà"};
}
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_sehh) {
    kit::runActivity(zlkfs::kInfo, [](kit::Activity& a) { a.setPage(new zlkfs::PaintingPage(a)); });
}
