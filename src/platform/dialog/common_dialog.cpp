// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/common_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

// "label|pattern|label|pattern" to Qt's name filters. Qt reads the patterns of a name filter from its
// last parentheses, separated by spaces; patterns are written separated by ';'. A label that already
// ends with exactly its patterns in parentheses ("JPGE(*.jpg)") is shown as written.
QStringList nameFiltersFrom(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString label = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns = patterns.simplified();
        if (patterns.isEmpty()) continue;
        const QString suffix = QLatin1Char('(') + patterns + QLatin1Char(')');
        if (label.endsWith(suffix)) {
            filters << label;
        } else if (label.isEmpty()) {
            filters << suffix;
        } else {
            filters << label + QLatin1Char(' ') + suffix;
        }
    }
    return filters;
}

// Restores the process's current directory when the dialog is done, whatever happened inside.
class CurrentDirectoryKeeper {
public:
    CurrentDirectoryKeeper() : m_saved(QDir::currentPath()) {}
    ~CurrentDirectoryKeeper() {
        if (QDir::currentPath() != m_saved) QDir::setCurrent(m_saved);
    }
    CurrentDirectoryKeeper(const CurrentDirectoryKeeper&) = delete;
    CurrentDirectoryKeeper& operator=(const CurrentDirectoryKeeper&) = delete;

private:
    QString m_saved;
};

}  // namespace

namespace {

QString startFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir()) return pictures;
    return QDir::homePath();
}

}  // namespace

struct CommonDialog::Impl {
    QString title;
    QStringList nameFilters;
    std::string fileName;
};

CommonDialog::CommonDialog() : d(std::make_unique<Impl>()) {}

CommonDialog::~CommonDialog() = default;

void CommonDialog::setTitle(const std::string& title) { d->title = QString::fromStdString(title); }

void CommonDialog::setFilter(const std::string& filter) { d->nameFilters = nameFiltersFrom(filter); }

bool CommonDialog::showOpen() {
    const CurrentDirectoryKeeper keeper;

    // Qt's own dialog rather than the desktop's: it looks and behaves the same on every desktop, and a
    // path can always be typed into it. Placed over the active window of the program, modal to all.
    QFileDialog dialog(QApplication::activeWindow(), d->title);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Opening a picture has nothing to create, rename or delete in the folders it browses.
    dialog.setOption(QFileDialog::ReadOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowModality(Qt::ApplicationModal);
    if (!d->nameFilters.isEmpty()) {
        dialog.setNameFilters(d->nameFilters);
        dialog.selectNameFilter(d->nameFilters.front());
    }
    // A name chosen before opens the dialog in its folder with the name filled in; otherwise it opens
    // where a family keeps its photos (the Pictures folder, else the home folder), never in the
    // program's own folder.
    if (!d->fileName.empty()) {
        dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(d->fileName)));
    } else {
        dialog.setDirectory(startFolder());
    }

    if (dialog.exec() != QDialog::Accepted) return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return false;
    d->fileName = QFile::encodeName(QFileInfo(chosen.front()).absoluteFilePath()).toStdString();
    return true;
}

const std::string& CommonDialog::fileName() const { return d->fileName; }

}  // namespace platform
