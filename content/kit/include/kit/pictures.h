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

namespace pictures {
// Whether the picture file could be used, for the message an activity shows when a picture is null.
enum class State { Ready, Missing, Damaged };
State state();
// "" when ready, else "内容文件缺失：noto/pictures.dat" or "内容文件损坏：noto/pictures.dat".
QString problem();
}  // namespace pictures

}  // namespace kit
