// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/data.h"

#include <dlfcn.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/files/bounded_read.h"

namespace kit::data {
namespace {

QString kitLibraryFolder() {
    // The kit library itself knows where it was loaded from; the data folder ships beside it.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&kitLibraryFolder), &info) && info.dli_fname)
        return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    return QDir::currentPath();
}

}  // namespace

QString directory() {
    const QString fromEnv = qEnvironmentVariable("KALINDO_DATA_DIR");
    if (!fromEnv.isEmpty()) return fromEnv;
    static const QString folder = [] {
        const QString beside = kitLibraryFolder() + QStringLiteral("/data");
#ifdef KALINDO_SIDE_FILES_DIR
        // An installation keeps the data with the shared side files, not beside the libraries.
        if (!QFileInfo(beside).isDir()) {
            const QString configured = QStringLiteral(KALINDO_SIDE_FILES_DIR);
            const QString installed = QDir::cleanPath(
                (QDir::isAbsolutePath(configured) ? configured
                                                  : kitLibraryFolder() + QLatin1Char('/') + configured) +
                QStringLiteral("/data"));
            if (QFileInfo(installed).isDir()) return installed;
        }
#endif
        return beside;
    }();
    return folder;
}

QString path(const QString& name) { return directory() + QLatin1Char('/') + name; }

std::optional<QByteArray> read(const QString& name, QString* error) {
    // Through the one bounded reader: a FIFO or a device in place of a data file is refused at once
    // instead of holding the GUI thread, and no file is read without end.
    platform::ReadResult result = platform::ReadResult::Refused;
    QByteArray bytes = platform::readBounded(path(name), kMaxBytes, true, &result);
    if (result == platform::ReadResult::Read) return bytes;
    if (error)
        *error = (result == platform::ReadResult::Missing ? QStringLiteral("内容文件缺失：")
                                                          : QStringLiteral("内容文件损坏：")) +
                 name;
    return std::nullopt;
}

std::optional<QJsonDocument> readJson(const QString& name, QString* error) {
    auto bytes = read(name, error);
    if (!bytes) return std::nullopt;
    QJsonParseError parseError{};
    QJsonDocument doc = QJsonDocument::fromJson(*bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || doc.isNull()) {
        if (error) *error = QStringLiteral("内容文件损坏：") + name;
        return std::nullopt;
    }
    return doc;
}

}  // namespace kit::data
