// SPDX-License-Identifier: GPL-3.0-or-later
// Noto pictures from data/noto/pictures.dat (built from the pinned package, see content/data/noto/):
// the file is opened through the one bounded reader and kept open, its header and index read by the
// first activity window's read-ahead (ui/warmup.h) or else the first time a picture is asked for; each
// picture's SVG is read from it and unpacked when it is drawn. Only the index stays in memory: the
// drawings are 9 MB the launcher would otherwise hold for its whole life, and the few an activity
// shows come from the page cache in microseconds. The index is read with no lock held, so a GUI thread
// asking for a picture never waits on the disk behind the mutex for it.
// librsvg draws them, because Qt's own SVG renderer gets their clip paths wrong.
// GLib's headers use "signals" as a name, which Qt defines as a keyword: they come first.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include "kit/pictures.h"

#include <QCache>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

#include "kit/data.h"
#include "pictures/warm.h"
#include "platform/files/bounded_read.h"

namespace kit {

namespace {

// Enough for a whole deck of cards at twice the scale; older pictures give way beyond it.
constexpr int kCacheBytes = 32 * 1024 * 1024;

struct Entry {
    qint64 offset = 0;
    qint64 length = 0;
};

// An unpacked picture is never larger than this (the largest is under 100 KB): an entry whose size
// header asks for more is damaged, and qUncompress would otherwise try to allocate what it says.
constexpr quint32 kMaxUnpackedBytes = 4 * 1024 * 1024;

struct Library {
    QMutex mutex;
    bool loaded = false;
    pictures::State state = pictures::State::Missing;
    std::unique_ptr<platform::BoundedFile> pack;  // read a drawing at a time
    qint64 bodiesAt = 0;
    int width = 128, height = 128;
    QHash<QString, Entry> index;
    QStringList names;
    QCache<QString, QPixmap> pixmaps{kCacheBytes};
};

Library& library() {
    static Library* lib = new Library;
    return *lib;
}

// Opens the pack and reads its header and index into `lib` (no lock needed: `lib` is not yet shared). A
// damaged file leaves the index empty: every name is then unknown.
platform::ReadResult parse(Library& lib) {
    lib.pack = std::make_unique<platform::BoundedFile>();
    const platform::ReadResult result = lib.pack->open(data::path(QStringLiteral("noto/pictures.dat")));
    if (result != platform::ReadResult::Read) return result;
    const qint64 packSize = lib.pack->size();
    if (packSize > data::kMaxBytes) return platform::ReadResult::Refused;
    const QByteArray head = lib.pack->read(0, 257);
    const qsizetype eol = head.indexOf('\n');
    if (eol < 0 || eol > 256) return result;
    const QList<QByteArray> header = head.left(eol).trimmed().split(' ');
    if (header.size() != 5 || header[0] != "KALINDO-PICTURES" || header[1] != "1") return result;
    bool ok = false;
    const qint64 indexBytes = header[4].toLongLong(&ok);
    lib.width = header[2].toInt();
    lib.height = header[3].toInt();
    if (!ok || indexBytes <= 0 || lib.width <= 0 || lib.height <= 0) return result;
    if (indexBytes > packSize - (eol + 1)) return result;
    const QByteArray index = lib.pack->read(eol + 1, indexBytes);
    if (index.size() != indexBytes) return result;
    lib.bodiesAt = eol + 1 + indexBytes;
    const qint64 bodiesSize = packSize - lib.bodiesAt;
    for (const QByteArray& line : index.split('\n')) {
        const QList<QByteArray> parts = line.split('\t');
        if (parts.size() != 3) continue;
        Entry e{parts[1].toLongLong(), parts[2].toLongLong()};
        if (e.offset < 0 || e.length <= 4 || e.offset + e.length > bodiesSize) continue;
        lib.index.insert(QString::fromUtf8(parts[0]), e);
    }
    lib.names = lib.index.keys();
    lib.names.sort();
    return result;
}

// Locks the mutex itself, and reads the file with it released.
void load(Library& lib, QMutexLocker<QMutex>& lock) {
    if (lib.loaded) return;
    lock.unlock();
    Library fresh;
    const platform::ReadResult result = parse(fresh);
    lock.relock();
    // Another thread may have loaded it meanwhile: the first one stays.
    if (lib.loaded) return;
    lib.loaded = true;
    lib.state = result == platform::ReadResult::Missing ? pictures::State::Missing
                : fresh.index.isEmpty()                 ? pictures::State::Damaged
                                                        : pictures::State::Ready;
    lib.pack = std::move(fresh.pack);
    lib.bodiesAt = fresh.bodiesAt;
    lib.width = fresh.width;
    lib.height = fresh.height;
    lib.index = fresh.index;
    lib.names = fresh.names;
}

// With the mutex held: the picture as a complete SVG document, or empty.
QByteArray svgFor(Library& lib, const QString& name) {
    const auto it = lib.index.constFind(name);
    if (it == lib.index.constEnd()) return {};
    // Bounds checked when the index was read; a pack cut in place since then reads short, and draws
    // nothing.
    const QByteArray packed = lib.pack->read(lib.bodiesAt + it->offset, it->length);
    if (packed.size() != it->length) return {};
    // qUncompress believes the size in the entry's first four bytes (big-endian).
    const auto* head = reinterpret_cast<const uchar*>(packed.constData());
    const quint32 unpacked =
        (quint32(head[0]) << 24) | (quint32(head[1]) << 16) | (quint32(head[2]) << 8) | head[3];
    if (unpacked == 0 || unpacked > kMaxUnpackedBytes) return {};
    const QByteArray body = qUncompress(packed);
    if (body.isEmpty()) return {};
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
           "viewBox=\"0 0 " +
           QByteArray::number(lib.width) + ' ' + QByteArray::number(lib.height) + "\">" + body + "</svg>";
}

QImage render(const QByteArray& svg, int pixels) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.constData()),
                                                   gsize(svg.size()), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return {};
    }
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Cairo's ARGB32 is the same premultiplied native-endian layout as Qt's, so it draws straight in.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(image.bits(), CAIRO_FORMAT_ARGB32, pixels,
                                                                   pixels, int(image.bytesPerLine()));
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(pixels), double(pixels)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    if (error) g_error_free(error);
    return drawn ? image : QImage();
}

}  // namespace

void pictures::warm() {
    Library& lib = library();
    QMutexLocker lock(&lib.mutex);
    load(lib, lock);
    if (lib.names.isEmpty()) return;
    // Drawn into an image only: a pixmap may only be made on the GUI thread.
    render(svgFor(lib, lib.names.first()), 8);
}

void pictures::trim() {
    Library& lib = library();
    QMutexLocker lock(&lib.mutex);
    lib.pixmaps.clear();
}

pictures::State pictures::state() {
    Library& lib = library();
    QMutexLocker lock(&lib.mutex);
    load(lib, lock);
    return lib.state;
}

QString pictures::problem() {
    switch (state()) {
        case State::Ready:
            return {};
        case State::Missing:
            return QStringLiteral("内容文件缺失：noto/pictures.dat");
        case State::Damaged:
            break;
    }
    return QStringLiteral("内容文件损坏：noto/pictures.dat");
}

bool hasPicture(const QString& name) {
    Library& lib = library();
    QMutexLocker lock(&lib.mutex);
    load(lib, lock);
    return lib.index.contains(name);
}

QStringList pictureNames() {
    Library& lib = library();
    QMutexLocker lock(&lib.mutex);
    load(lib, lock);
    return lib.names;
}

QPixmap picture(const QString& name, int logicalSize, qreal dpr) {
    if (logicalSize <= 0) return {};
    if (dpr <= 0) dpr = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    const int pixels = qMax(1, qRound(logicalSize * dpr));
    const QString key =
        name + QLatin1Char('@') + QString::number(pixels) + QLatin1Char('/') + QString::number(dpr);
    Library& lib = library();
    QMutexLocker lock(&lib.mutex);
    if (const QPixmap* cached = lib.pixmaps.object(key)) return *cached;
    load(lib, lock);
    const QByteArray svg = svgFor(lib, name);
    if (svg.isEmpty()) return {};
    const QImage image = render(svg, pixels);
    if (image.isNull()) return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(dpr);
    lib.pixmaps.insert(key, new QPixmap(pixmap), int(qMin<qint64>(kCacheBytes, qint64(pixels) * pixels * 4)));
    return pixmap;
}

}  // namespace kit
