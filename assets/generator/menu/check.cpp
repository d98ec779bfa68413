// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/check.h"

#include <QImageReader>
#include <cstdio>
#include <cstdlib>

namespace menu {

bool readsBack(const QString& path, const QImage& expected, double tolerance) {
    QImageReader reader(path);
    QImage decoded = reader.read();
    if (decoded.isNull()) {
        std::fprintf(stderr, "Failed reading back %s: %s\n", qPrintable(path),
                     qPrintable(reader.errorString()));
        return false;
    }
    if (decoded.size() != expected.size()) {
        std::fprintf(stderr, "%s reads back as %dx%d, expected %dx%d\n", qPrintable(path), decoded.width(),
                     decoded.height(), expected.width(), expected.height());
        return false;
    }
    if (tolerance < 0) return true;
    const QImage a = decoded.convertToFormat(QImage::Format_ARGB32);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* ra = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* rb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            sum += std::abs(qRed(ra[x]) - qRed(rb[x])) + std::abs(qGreen(ra[x]) - qGreen(rb[x])) +
                   std::abs(qBlue(ra[x]) - qBlue(rb[x]));
    }
    const double mean = sum / (3.0 * a.width() * a.height());
    std::printf("%s: mean difference %.2f per channel\n", qPrintable(path), mean);
    if (mean <= tolerance) return true;
    std::fprintf(stderr, "%s differs from its source by %.2f per channel\n", qPrintable(path), mean);
    return false;
}

}  // namespace menu
