// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Content data files in the run directory's data/ folder, built from our tables and from the pinned
// third-party packages (content/data/). Nothing is read before an activity opens.
#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <optional>

namespace kit::data {

// The data folder: $KALINDO_DATA_DIR if set, else data/ beside the kit library, else (installed) the
// data/ of the shared side files the build named (share/kalindo/data beside lib/kalindo).
QString directory();
QString path(const QString& name);

// The largest data file read: far above any we ship (the picture pack is under 10 MB).
inline constexpr qint64 kMaxBytes = qint64{64} << 20;

// The file's bytes, or nullopt with `error` set to the message the activity shows:
// "内容文件缺失：<name>" (missing) or "内容文件损坏：<name>" (unreadable, not a regular file, or over
// kMaxBytes).
std::optional<QByteArray> read(const QString& name, QString* error);
// Same, parsed as JSON (an object or array at the top); a parse error is "内容文件损坏：<name>".
std::optional<QJsonDocument> readJson(const QString& name, QString* error);

}  // namespace kit::data
