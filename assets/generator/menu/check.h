// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Reads a written file back with Qt's own decoders, so a broken writer shows up while generating
// rather than as an empty sprite in the program.
namespace menu {

// True when `path` decodes to `expected`'s size; with `tolerance` >= 0 the decoded pixels must
// also stay within that mean absolute difference per channel (for the quantised GIF).
bool readsBack(const QString& path, const QImage& expected, double tolerance = -1);

}  // namespace menu
