// GIF, JPEG, BMP, ICO, CUR and TIFF through Qt's image readers, read from memory. The declared size is
// checked before any pixel buffer exists, and the reader's own allocation limit backs that up for files
// that do not declare one honestly.

#include <algorithm>
#include <cstring>

#include <dlfcn.h>

#include <QIODevice>
#include <QImageReader>
#include <QLoggingCategory>

#include "platform/picture_decoders.h"

namespace platform::picture_detail {

namespace {

// Enough for one picture of kMaxPicturePixels at four bytes per pixel, in megabytes.
constexpr int kAllocationLimitMb = static_cast<int>(kMaxPicturePixels * 4 / (1024 * 1024)) + 1;
// An animation stops growing after this many frames (or once its frames hold kMaxPicturePixels).
constexpr int kMaxFrames = 4096;
// Like web browsers, treat delays too short to be meant as "the usual speed".
constexpr int kShortestDelayMs = 20;
constexpr int kUsualDelayMs = 100;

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

bool declaredSizeAllowed(const QImageReader& reader) {
    const QSize size = reader.size();
    return !size.isValid() || pictureSizeAllowed(size.width(), size.height());
}

bool imageAllowed(const QImage& image) {
    return !image.isNull() && pictureSizeAllowed(image.width(), image.height());
}

QImage premultiplied(const QImage& image) {
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Every frame of a GIF (Qt composes each one over the previous as the file's disposal says), or the one
// picture of the other formats.
std::shared_ptr<DecodedPicture> readFrames(QImageReader& reader, PictureFormat format) {
    const int maxFrames = format == PictureFormat::Gif ? kMaxFrames : 1;
    auto decoded = std::make_shared<DecodedPicture>();
    std::vector<int> delays;
    long long pixels = 0;
    while (static_cast<int>(decoded->frames.size()) < maxFrames) {
        if (!declaredSizeAllowed(reader)) break;
        QImage frame;
        if (!reader.read(&frame) || !imageAllowed(frame)) break;
        pixels += static_cast<long long>(frame.width()) * frame.height();
        if (pixels > kMaxPicturePixels && !decoded->frames.empty()) break;
        decoded->frames.push_back(premultiplied(frame));
        const int delay = reader.nextImageDelay();
        delays.push_back(delay < kShortestDelayMs ? kUsualDelayMs : delay);
    }
    if (decoded->frames.empty()) return nullptr;
    if (decoded->animated()) decoded->frameDelaysMs = std::move(delays);
    return decoded;
}

// The largest image of an icon or cursor directory (the first of equal ones).
std::shared_ptr<DecodedPicture> readLargestImage(QImageReader& reader) {
    QImage best;
    const int count = std::max(reader.imageCount(), 1);
    for (int index = 0; index < count; ++index) {
        if (index > 0 && !reader.jumpToImage(index)) break;
        if (!declaredSizeAllowed(reader)) continue;
        QImage image;
        if (!reader.read(&image) || !imageAllowed(image)) continue;
        if (best.isNull() || static_cast<long long>(image.width()) * image.height() >
                                 static_cast<long long>(best.width()) * best.height()) {
            best = image;
        }
    }
    if (best.isNull()) return nullptr;
    auto decoded = std::make_shared<DecodedPicture>();
    decoded->frames.push_back(premultiplied(best));
    return decoded;
}

// Whether every image an icon or cursor directory lists lies inside the file; Qt's reader would
// otherwise try to seek past the end.
bool iconDirectoryInside(Bytes bytes) {
    if (bytes.size() < 6) return false;
    const std::size_t count = bytes[4] | (bytes[5] << 8);
    if (count == 0 || bytes.size() < 6 + 16 * count) return false;
    const auto little32 = [&](std::size_t at) {
        return std::uint64_t(bytes[at]) | std::uint64_t(bytes[at + 1]) << 8 |
               std::uint64_t(bytes[at + 2]) << 16 | std::uint64_t(bytes[at + 3]) << 24;
    };
    for (std::size_t entry = 0; entry < count; ++entry) {
        const std::size_t at = 6 + 16 * entry;
        if (little32(at + 12) + little32(at + 8) > bytes.size()) return false;
    }
    return true;
}

std::shared_ptr<DecodedPicture> readOne(Bytes bytes, PictureFormat format, const char* name) {
    const bool iconLike = format == PictureFormat::Ico || format == PictureFormat::Cur;
    if (iconLike && !iconDirectoryInside(bytes)) return nullptr;
    MemoryDevice device(bytes);
    if (!device.open(QIODevice::ReadOnly)) return nullptr;
    QImageReader reader(&device, name);
    reader.setAutoTransform(false);
    if (!reader.canRead()) return nullptr;
    if (format == PictureFormat::Tiff) silenceTiffLibrary();
    if (iconLike) return readLargestImage(reader);
    return readFrames(reader, format);
}

}  // namespace

std::shared_ptr<DecodedPicture> decodeWithImageReader(Bytes bytes, PictureFormat format) {
    const char* name = readerFormat(format);
    if (!name) return nullptr;
    static const bool prepared = [] {
        // Qt's limit is one global for every reader of the program; it only has to be at least ours.
        QImageReader::setAllocationLimit(std::max(QImageReader::allocationLimit(), kAllocationLimitMb));
        // Undecodable pictures are not reported; keep the readers' complaints out of the output too.
        previousFilter = QLoggingCategory::installFilter(silenceImageReaders);
        return true;
    }();
    (void)prepared;
    if (auto decoded = readOne(bytes, format, name)) return decoded;
    if (format != PictureFormat::Cur || bytes.size() < 4) return nullptr;

    // A cursor directory differs from an icon directory only in its type field and in what two fields
    // of each entry mean (the hot spot instead of planes and bit count), which the pixels never need.
    ByteVector asIcon(bytes.begin(), bytes.end());
    asIcon[2] = 1;
    return readOne(asIcon, PictureFormat::Ico, "ico");
}

}  // namespace platform::picture_detail
