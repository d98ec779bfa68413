// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

// Writers for the picture files the program embeds. Each creates the folder if needed, returns
// false on failure and names the file and the cause on stderr.
namespace gen {

// PNG, 8-bit RGBA (colour type 6), not interlaced, whatever the image's own format.
bool writePng(const QImage& image, const QString& path);

// Baseline JPEG with three components (alpha, if any, is flattened onto white).
bool writeJpeg(const QImage& image, const QString& path, int quality = 90);

// Writes raw bytes; used by the GIF, ICO, CUR and ANI writers.
bool writeBytes(const QByteArray& bytes, const QString& path);

// The repository root the generator writes into: argv[1] when given, else the root configured
// at build time. Paths below it are joined with "/".
QString outputRoot(int argc, char** argv);

}  // namespace gen
