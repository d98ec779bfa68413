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
// `stem`; an existing file is never overwritten, and a name that is taken in any way (a file, a link,
// a dangling link planted there) is passed over: the file is created new, never through a link. The
// picture itself is not touched.
Saved save(const QImage& picture, const QString& folder, const QString& stem);
// Replaces the picture at `path` with `picture` as PNG, whole or not at all: written to a new file
// beside it (never through a link, never over a file already there), synced, then renamed over `path`.
// A link planted at `path` is replaced itself, never written through, and a reader never meets half a
// picture. False when it could not be written; the file at `path` is then as it was.
bool replacePicture(const QImage& picture, const QString& path);
// The PNG pictures in `folder`, newest first (full paths): regular files only, never links, FIFOs or
// devices (a FIFO would hold the reader for ever, a link would show a file from elsewhere).
QStringList savedPictures(const QString& folder);

// The largest picture file opened, and the largest side it may have: the gallery and the canvas never
// unpack a planted giant.
inline constexpr qint64 kMaxPictureFileBytes = 32 << 20;
inline constexpr int kMaxPictureSide = 4096;
// Reads a saved picture through the bounded reader (regular files only, never blocking), scaled to fit
// `fit` when it is valid (a thumbnail, decoded small); null when it is not a picture within the caps.
// Safe on any thread.
QImage loadPicture(const QString& path, QSize fit = QSize());

}  // namespace zlkfs::painting
