// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures by name from the Noto emoji set (e.g. "dog-face", "red-apple", "bus"), rendered at run time
// with a renderer that handles clip paths, at the device pixel ratio asked for, and cached.
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace kit {

bool hasPicture(const QString& name);
// A square pixmap of `logicalSize` logical pixels, devicePixelRatio set to `dpr` (0: the
// application's). A null pixmap when the name is unknown or the data file is missing.
QPixmap picture(const QString& name, int logicalSize, qreal dpr = 0);
QStringList pictureNames();

}  // namespace kit
