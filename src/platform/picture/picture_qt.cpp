// SPDX-License-Identifier: GPL-3.0-or-later
// GIF, JPEG, BMP, ICO, CUR and TIFF through Qt's image readers, read from memory. The declared size is
// checked before any pixel buffer exists, and the reader's own allocation limit backs that up for files
// that do not declare one honestly.

#include <algorithm>
#include <cstring>

#include <dlfcn.h>

#include <QIODevice>
#include <QImageReader>
#include <QLoggingCategory>

#include "platform/picture/picture_decoders.h"

namespace platform::picture_detail {

namespace {

// Enough for one picture of kMaxPicturePixels at four bytes per pixel, in megabytes: the readers that
// cannot scale while decoding hold the whole picture once.
constexpr int kAllocationLimitMb = static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;
// Like web browsers, treat delays too short to be meant as "the usual speed".
constexpr int kShortestDelayMs = 20;
constexpr int kUsualDelayMs = 100;
// An icon or cursor file lists its pictures in a directory; real ones list a few dozen at most. A
// longer directory is refused, and of the listed pictures only the best few are ever decoded.
constexpr std::size_t kMaxIconEntries = 256;
constexpr int kMaxIconDecodes = 3;

// A read-only view of the bytes for the readers. Unlike QBuffer it does not complain when a damaged file
// makes a reader seek past the end; the read there simply gives nothing.
class MemoryDevice : public QIODevice {
public:
    explicit MemoryDevice(Bytes bytes) : m_bytes(bytes) {}
    bool isSequential() const override { return false; }
    qint64 size() const override { return static_cast<qint64>(m_bytes.size()); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 at = pos();
        if (at < 0 || at >= size() || maxSize <= 0) return 0;
        const qint64 count = std::min(maxSize, size() - at);
        std::memcpy(data, m_bytes.data() + at, static_cast<std::size_t>(count));
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    Bytes m_bytes;
};

QLoggingCategory::CategoryFilter previousFilter = nullptr;

void silenceImageReaders(QLoggingCategory* category) {
    if (previousFilter) previousFilter(category);
    const char* name = category->categoryName();
    if (std::strncmp(name, "qt.gui.imageio", 14) == 0 || std::strncmp(name, "qt.imageformats", 15) == 0) {
        category->setEnabled(QtWarningMsg, false);
        category->setEnabled(QtInfoMsg, false);
        category->setEnabled(QtDebugMsg, false);
    }
}

// Qt's TIFF plugin leaves libtiff printing its own complaints to stderr. Once the plugin has loaded the
// library, its handlers are switched off; the library is looked up, never loaded, from here.
void silenceTiffLibrary() {
    static bool done = false;
    if (done) return;
    void* library = dlopen("libtiff.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!library) return;
    using SetHandler = void* (*)(void*);
    for (const char* name : {"TIFFSetWarningHandler", "TIFFSetErrorHandler"}) {
        if (auto set = reinterpret_cast<SetHandler>(dlsym(library, name))) set(nullptr);
    }
    dlclose(library);
    done = true;
}

const char* readerFormat(PictureFormat format) {
    switch (format) {
        case PictureFormat::Gif:
            return "gif";
        case PictureFormat::Jpeg:
            return "jpeg";
        case PictureFormat::Bmp:
            return "bmp";
        case PictureFormat::Ico:
            return "ico";
        case PictureFormat::Cur:
            return "cur";
        case PictureFormat::Tiff:
            return "tiff";
        default:
            return nullptr;
    }
}

long long maxPixelsFor(PictureFormat format) {
    return format == PictureFormat::Jpeg ? kMaxJpegPixels : kMaxPicturePixels;
}

bool declaredSizeAllowed(const QImageReader& reader, PictureFormat format) {
    const QSize size = reader.size();
    return !size.isValid() || pictureSizeAllowed(size.width(), size.height(), maxPixelsFor(format));
}

QImage premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Asks the reader for the picture already brought down to the shown box. JPEG's decoder does most of
// that work while decoding; the other readers scale what they decoded.
void readScaledDown(QImageReader& reader) {
    const QSize declared = reader.size();
    if (!declared.isValid()) return;
    const QSize target = shownSize(declared);
    if (target != declared) reader.setScaledSize(target);
}

// One frame from the reader, within the size bounds and no larger than the shown box.
QImage readFrame(QImageReader& reader, PictureFormat format) {
    if (!declaredSizeAllowed(reader, format)) return {};
    readScaledDown(reader);
    QImage frame;
    if (!reader.read(&frame) || frame.isNull()) return {};
    if (!pictureSizeAllowed(frame.width(), frame.height(), maxPixelsFor(format))) return {};
    return premultiplied(toShownSize(frame));
}

int delayOf(const QImageReader& reader) {
    const int delay = reader.nextImageDelay();
    return delay < kShortestDelayMs ? kUsualDelayMs : delay;
}

std::unique_ptr<QImageReader> openReader(QIODevice& device, const char* name) {
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly)) return nullptr;
    auto reader = std::make_unique<QImageReader>(&device, name);
    reader->setAutoTransform(false);
    if (!reader->canRead()) return nullptr;
    return reader;
}

// The first frame; for an animation also what its later frames are decoded from.
std::shared_ptr<DecodedPicture> readFirstFrame(Bytes bytes, PictureFormat format, const char* name) {
    MemoryDevice device(bytes);
    auto reader = openReader(device, name);
    if (!reader) return nullptr;
    if (format == PictureFormat::Tiff) silenceTiffLibrary();
    const int count = format == PictureFormat::Gif ? reader->imageCount() : 1;
    QImage first = readFrame(*reader, format);
    if (first.isNull()) return nullptr;
    auto decoded = std::make_shared<DecodedPicture>();
    decoded->frames.push_back(std::move(first));
    if (count > 1) {
        decoded->frameDelaysMs.push_back(delayOf(*reader));
        decoded->frameCount = count;
        decoded->source = std::make_shared<const ByteVector>(bytes.begin(), bytes.end());
    }
    return decoded;
}

std::uint32_t little32(Bytes bytes, std::size_t at) {
    return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
           std::uint32_t(bytes[at + 3]) << 24;
}

struct IconEntry {
    std::size_t index;
    long long pixels;  // as the directory declares them (0 stands for 256)
    std::size_t offset;
    std::size_t size;
};

// The directory's entries, best first: the largest declared picture, the first of equal ones. Empty
// when the directory is damaged, too long, or lists a picture outside the file.
std::vector<IconEntry> iconEntries(Bytes bytes) {
    if (bytes.size() < 6) return {};
    const std::size_t count = bytes[4] | (bytes[5] << 8);
    if (count == 0 || count > kMaxIconEntries || bytes.size() < 6 + 16 * count) return {};
    std::vector<IconEntry> entries;
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t at = 6 + 16 * index;
        const long long width = bytes[at] ? bytes[at] : 256;
        const long long height = bytes[at + 1] ? bytes[at + 1] : 256;
        const std::uint64_t size = little32(bytes, at + 8);
        const std::uint64_t offset = little32(bytes, at + 12);
        if (size == 0 || offset + size > bytes.size()) return {};
        entries.push_back(
            {index, width * height, static_cast<std::size_t>(offset), static_cast<std::size_t>(size)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const IconEntry& a, const IconEntry& b) { return a.pixels > b.pixels; });
    return entries;
}

// One entry as a file of its own: a directory of one entry (of `type`: 1 icon, 2 cursor), then the
// entry's data.
ByteVector singleEntryFile(Bytes bytes, const IconEntry& entry, std::uint8_t type) {
    ByteVector out(22 + entry.size);
    out[2] = type;
    out[4] = 1;
    std::memcpy(out.data() + 6, bytes.data() + 6 + 16 * entry.index, 16);
    out[6 + 12] = 22;
    out[6 + 13] = out[6 + 14] = out[6 + 15] = 0;
    std::memcpy(out.data() + 22, bytes.data() + entry.offset, entry.size);
    return out;
}

// The best picture of an icon or cursor directory, chosen from the directory before anything is
// decoded; a damaged best entry leaves its place to the next, a few times at most.
std::shared_ptr<DecodedPicture> readBestIconEntry(Bytes bytes, PictureFormat format) {
    int decodes = 0;
    for (const IconEntry& entry : iconEntries(bytes)) {
        if (decodes++ == kMaxIconDecodes) break;
        const Bytes data = bytes.subspan(entry.offset, entry.size);
        std::shared_ptr<DecodedPicture> decoded;
        if (detectPictureFormat(data) == PictureFormat::Png) {
            decoded = decodePng(data);
        } else {
            if (format == PictureFormat::Cur)
                decoded = readFirstFrame(singleEntryFile(bytes, entry, 2), format, "cur");
            // A cursor directory differs from an icon directory only in its type field and in what two
            // fields of each entry mean (the hot spot instead of planes and bit count), which the
            // pixels never need.
            if (!decoded)
                decoded = readFirstFrame(singleEntryFile(bytes, entry, 1), PictureFormat::Ico, "ico");
        }
        if (decoded) return decoded;
    }
    return nullptr;
}

}  // namespace

void prepareReaders() {
    static const bool prepared = [] {
        // Qt's limit is one global for every reader of the program; it only has to be at least ours.
        QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), kAllocationLimitMb));
        // Undecodable pictures are not reported; keep the readers' complaints out of the output too.
        previousFilter = QLoggingCategory::installFilter(silenceImageReaders);
        return true;
    }();
    (void)prepared;
}

std::shared_ptr<DecodedPicture> decodeWithImageReader(Bytes bytes, PictureFormat format) {
    const char* name = readerFormat(format);
    if (!name) return nullptr;
    prepareReaders();
    if (format == PictureFormat::Ico || format == PictureFormat::Cur) return readBestIconEntry(bytes, format);
    return readFirstFrame(bytes, format, name);
}

}  // namespace platform::picture_detail

namespace platform {

struct FramePlayer::Impl {
    std::shared_ptr<const DecodedPicture> picture;
    std::unique_ptr<picture_detail::MemoryDevice> device;
    std::unique_ptr<QImageReader> reader;
    QImage current;  // null while the first frame is shown
    int delay = 100;
    std::size_t index = 0;

    void rewind() {
        current = QImage();
        index = 0;
        delay = picture->frameDelaysMs.empty() ? 100 : picture->frameDelaysMs.front();
        reader.reset();
        device.reset();
        if (!picture->animated()) return;
        device = std::make_unique<picture_detail::MemoryDevice>(Bytes(*picture->source));
        reader = picture_detail::openReader(*device, "gif");
        // The first frame is already decoded; the reader moves past it.
        if (reader && picture_detail::readFrame(*reader, PictureFormat::Gif).isNull()) reader.reset();
    }
};

FramePlayer::FramePlayer(std::shared_ptr<const DecodedPicture> picture) : d(std::make_unique<Impl>()) {
    d->picture = std::move(picture);
    d->rewind();
}

FramePlayer::~FramePlayer() = default;

const QImage& FramePlayer::image() const {
    return d->current.isNull() ? d->picture->frames.front() : d->current;
}

int FramePlayer::delayMs() const { return d->delay; }

std::size_t FramePlayer::index() const { return d->index; }

void FramePlayer::advance() {
    if (!d->reader) return;
    QImage next = picture_detail::readFrame(*d->reader, PictureFormat::Gif);
    // Past the last frame (or at a damaged one): back to the first.
    if (next.isNull() || next.size() != d->picture->frames.front().size()) {
        d->rewind();
        return;
    }
    d->current = std::move(next);
    d->delay = picture_detail::delayOf(*d->reader);
    ++d->index;
}

}  // namespace platform
