// SPDX-License-Identifier: GPL-3.0-or-later
#include "painting.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files/atomic_write.h"
#include "platform/files/bounded_read.h"

namespace zlkfs::painting {

void History::remember(const QImage& before) {
    m_undo.push_back(before);
    if (static_cast<int>(m_undo.size()) > m_limit) m_undo.erase(m_undo.begin());
    m_redo.clear();
}

bool History::undo(QImage& picture) {
    if (m_undo.empty()) return false;
    m_redo.push_back(picture);
    picture = m_undo.back();
    m_undo.pop_back();
    return true;
}

bool History::redo(QImage& picture) {
    if (m_redo.empty()) return false;
    m_undo.push_back(picture);
    picture = m_redo.back();
    m_redo.pop_back();
    return true;
}

void History::clear() {
    m_undo.clear();
    m_redo.clear();
}

namespace {

// The desktop's own file, read directly where the xdg-user-dir tool is not installed:
// XDG_PICTURES_DIR="$HOME/Pictures" in $XDG_CONFIG_HOME/user-dirs.dirs.
QString picturesFromUserDirs(const QString& home) {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = home + QStringLiteral("/.config");
    // Through the bounded reader: a FIFO planted in its place must not hold the activity.
    const QByteArray bytes =
        platform::readBounded(config + QStringLiteral("/user-dirs.dirs"), 64 * 1024, false);
    for (const QByteArray& raw : bytes.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (!line.startsWith(QStringLiteral("XDG_PICTURES_DIR="))) continue;
        QString value = line.mid(17);
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        if (value.startsWith(QStringLiteral("$HOME"))) value = home + value.mid(5);
        return QDir::isAbsolutePath(value) ? value : QString();
    }
    return {};
}

}  // namespace

QString picturesFolder() {
    const QString home = QDir::homePath();
    QString pictures;
    QProcess process;
    process.start(QStringLiteral("xdg-user-dir"), {QStringLiteral("PICTURES")});
    if (process.waitForStarted(3000) && process.waitForFinished(3000) &&
        process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        pictures = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
    if (pictures.isEmpty()) pictures = picturesFromUserDirs(home);
    // Without a PICTURES entry the tool answers with the home folder itself: not a pictures folder.
    if (pictures.isEmpty() || QDir(pictures) == QDir(home)) pictures = home + QStringLiteral("/Pictures");
    return QDir::cleanPath(pictures + QStringLiteral("/Kalindo"));
}

namespace {

// The picture as PNG bytes; empty when it cannot be encoded.
QByteArray pngOf(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return {};
    return png;
}

// Writes `bytes` into a new file at `local`, synced to the disk. O_EXCL fails on any name already
// there, a dangling link included, and O_NOFOLLOW makes sure no link is ever written through (a link
// planted in the folder would otherwise have the picture written wherever it points). On failure
// *openError is the open's errno, or 0 when the file was made but not written whole (it is then
// removed: never a half picture).
bool writeNewFile(const QByteArray& local, const QByteArray& bytes, int* openError) {
    *openError = 0;
    const int fd = ::open(local.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        *openError = errno;
        return false;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) break;
        done += wrote;
    }
    const bool synced = done == bytes.size() && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !synced) {
        ::unlink(local.constData());
        return false;
    }
    return true;
}

}  // namespace

Saved save(const QImage& picture, const QString& folder, const QString& stem) {
    Saved result;
    if (!QDir().mkpath(folder)) {
        result.message = QStringLiteral("图画没有保存：无法建立文件夹“%1”。图画还在画板上。").arg(folder);
        return result;
    }
    result.message = QStringLiteral("图画没有保存：文件夹“%1”不能写入。图画还在画板上。").arg(folder);
    const QByteArray png = pngOf(picture);
    if (png.isEmpty()) return result;
    const QString base = stem + QDateTime::currentDateTime().toString(QStringLiteral("-yyyyMMdd-HHmmss"));
    // A name already taken (or a link in its place) moves on to the next number.
    for (int n = 1; n < 1000; ++n) {
        const QString path = folder + QLatin1Char('/') + base +
                             (n == 1 ? QStringLiteral(".png") : QStringLiteral("-%1.png").arg(n));
        int openError = 0;
        if (writeNewFile(QFile::encodeName(path), png, &openError)) {
            result.ok = true;
            result.path = path;
            result.message.clear();
            return result;
        }
        if (openError != EEXIST && openError != ELOOP) break;
    }
    return result;
}

bool replacePicture(const QImage& picture, const QString& path) {
    const QByteArray png = pngOf(picture);
    if (png.isEmpty()) return false;
    const QByteArray target = QFile::encodeName(path);
    const QByteArray part = target + ".part";
    // A part left by a writer that was killed, or anything planted under its name, goes first: unlink
    // removes a link itself, and the new file insists on no link at all.
    ::unlink(part.constData());
    int openError = 0;
    if (!writeNewFile(part, png, &openError)) return false;
    // rename() replaces whatever has the name, a link included, and never follows it.
    if (::rename(part.constData(), target.constData()) != 0) {
        ::unlink(part.constData());
        return false;
    }
    platform::syncDirectoryOf(target.toStdString());
    return true;
}

QStringList savedPictures(const QString& folder) {
    QStringList out;
    const QFileInfoList files = QDir(folder).entryInfoList(
        {QStringLiteral("*.png")}, QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Time);
    for (const QFileInfo& f : files) {
        struct stat info;
        if (::lstat(QFile::encodeName(f.absoluteFilePath()).constData(), &info) == 0 && S_ISREG(info.st_mode))
            out << f.absoluteFilePath();
    }
    return out;
}

QImage loadPicture(const QString& path, QSize fit) {
    platform::ReadResult read = platform::ReadResult::Refused;
    QByteArray bytes = platform::readBounded(path, kMaxPictureFileBytes, true, &read);
    if (read != platform::ReadResult::Read) return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return {};
    if (fit.isValid() && (size.width() > fit.width() || size.height() > fit.height()))
        reader.setScaledSize(size.scaled(fit, Qt::KeepAspectRatio));
    return reader.read();
}

}  // namespace zlkfs::painting
