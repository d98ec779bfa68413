// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/progress.h"

#include "platform/files/atomic_write.h"
#include "platform/files/bounded_read.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>
#include <algorithm>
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

}  // namespace

Progress::Progress(const QString& activityId) : m_id(activityId) {
    // The one bounded reader: a FIFO in place of the file cannot hold the GUI thread. Anything unexpected
    // (not a regular file, over 1 MB, truncated, garbage, wrong types) is a fresh start, never an error.
    platform::ReadResult result = platform::ReadResult::Refused;
    const QByteArray bytes = platform::readBounded(path(), 1 << 20, true, &result);
    if (result != platform::ReadResult::Read) return;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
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

    // Readers see the old file whole until the new one has reached the disk (atomic_write.h). The
    // progress file is 0644 at most, as it always was.
    return platform::replaceFileWhole(QFile::encodeName(path()).toStdString(), bytes.constData(),
                                      static_cast<std::size_t>(bytes.size()), 0644);
}

}  // namespace kit
