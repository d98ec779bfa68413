// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/image_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <cstdio>

#ifndef ARTWORK_ROOT
#define ARTWORK_ROOT "."
#endif

namespace gen {

namespace {

bool makeFolderFor(const QString& path) {
    QDir dir = QFileInfo(path).absoluteDir();
    if (dir.exists() || dir.mkpath(QStringLiteral("."))) return true;
    std::fprintf(stderr, "Failed creating the folder of %s\n", qPrintable(path));
    return false;
}

bool writeWith(QImageWriter& writer, const QImage& image, const QString& path) {
    if (!makeFolderFor(path)) return false;
    writer.setFileName(path);
    if (writer.write(image)) return true;
    std::fprintf(stderr, "Failed writing %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

}  // namespace

bool writePng(const QImage& image, const QString& path) {
    QImageWriter writer;
    writer.setFormat("png");
    // Qt writes colour type 6 for ARGB32 images. For PNG its "quality" runs the other way round:
    // 0 asks zlib for its strongest compression, which keeps the program small.
    writer.setQuality(0);
    return writeWith(writer, image.convertToFormat(QImage::Format_ARGB32), path);
}

bool writeJpeg(const QImage& image, const QString& path, int quality) {
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, image);
    }
    QImageWriter writer;
    writer.setFormat("jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    return writeWith(writer, flat, path);
}

bool writeBytes(const QByteArray& bytes, const QString& path) {
    if (!makeFolderFor(path)) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "Failed writing %s: %s\n", qPrintable(path), qPrintable(file.errorString()));
        return false;
    }
    return true;
}

QString outputRoot(int argc, char** argv) {
    if (argc > 1) return QString::fromLocal8Bit(argv[1]);
    return QString::fromUtf8(ARTWORK_ROOT);
}

}  // namespace gen
