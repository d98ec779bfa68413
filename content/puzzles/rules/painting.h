// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The painting's memory and its files: undo and redo of whole pictures, and the child's saved
// pictures in the user's pictures folder (xdg-user-dir PICTURES, then "Kalindo").
#include <QImage>
#include <QString>
#include <QStringList>
#include <vector>

namespace zlkfs::painting {

// Undo and redo as snapshots of the whole picture: simple, and a few dozen fit easily in memory.
class History {
public:
    explicit History(int limit = 40) : m_limit(limit) {}
    // Call before a change, with the picture as it was.
    void remember(const QImage& before);
    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    // Swap `picture` with the remembered one; false (unchanged) when there is none.
    bool undo(QImage& picture);
    bool redo(QImage& picture);
    void clear();

private:
    int m_limit;
    std::vector<QImage> m_undo, m_redo;
};

// The user's pictures folder as the desktop names it, with "Kalindo" appended:
// `xdg-user-dir PICTURES` (run directly, fixed arguments), or without that tool the PICTURES entry of
// user-dirs.dirs, else ~/Pictures.
QString picturesFolder();

struct Saved {
    bool ok = false;
    QString path;     // the file written
    QString message;  // for the parent when it failed, plain words
};

// Writes `picture` as PNG into `folder` (created when missing) under a new name starting with
// `stem`; an existing file is never overwritten. The picture itself is not touched.
Saved save(const QImage& picture, const QString& folder, const QString& stem);
// The PNG pictures in `folder`, newest first (full paths).
QStringList savedPictures(const QString& folder);

}  // namespace zlkfs::painting
