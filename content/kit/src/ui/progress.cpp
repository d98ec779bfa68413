// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/progress.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace kit {
namespace {

// Only letters, digits, '_' and '-' reach the file name, so an id can never point elsewhere.
QString safeName(const QString& id) {
    QString name;
    for (const QChar c : id) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'_' || c == u'-';
        name += plain ? c : QChar(u'_');
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

bool writeAll(int fd, const QByteArray& bytes) {
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        at += n;
        left -= n;
    }
    return true;
}

}  // namespace

Progress::Progress(const QString& activityId) : m_id(activityId) {
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly)) return;
    // Anything unexpected (truncated, garbage, wrong types) is a fresh start, never an error.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(1 << 20), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return;
    const QJsonObject root = doc.object();
    const int level = root.value(QStringLiteral("level")).toInt(1);
    const int stars = root.value(QStringLiteral("stars")).toInt(0);
    m_level = std::clamp(level, 1, 1000);
    m_stars = std::clamp(stars, 0, 1000000);
    m_extra = root.value(QStringLiteral("extra")).toObject();
}

void Progress::setLevel(int level) { m_level = std::clamp(level, 1, 1000); }

void Progress::addStars(int stars) { m_stars = std::clamp(m_stars + stars, 0, 1000000); }

QString Progress::directory() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/kalindo/progress");
}

QString Progress::path() const {
    return directory() + QLatin1Char('/') + safeName(m_id) + QStringLiteral(".json");
}

bool Progress::save() const {
    const QString dir = directory();
    if (!QDir().mkpath(dir)) return false;
    QJsonObject root;
    root.insert(QStringLiteral("level"), m_level);
    root.insert(QStringLiteral("stars"), m_stars);
    root.insert(QStringLiteral("extra"), m_extra);
    const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);

    // The new content goes to a temporary file in the same folder, reaches the disk, and only then
    // replaces the old file by a rename; the folder is synced so the rename itself survives a power cut.
    // Until the rename, readers see the old file whole.
    const QByteArray target = QFile::encodeName(path());
    const QByteArray temp = target + ".tmp-" + QByteArray::number(static_cast<qlonglong>(::getpid()));
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.constData(), target.constData()) != 0) {
        ::unlink(temp.constData());
        return false;
    }
    const int dirFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace kit
