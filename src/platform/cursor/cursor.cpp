// SPDX-License-Identifier: GPL-3.0-or-later
// Loaded cursors and the one cursor shared by every drawing surface and picture box of the program.
//
// The hover handler loads, releases and sets a cursor on every pointer event, often switching to the
// default cursor and straight back to the glow cursor within one event. So loading an unchanged file
// costs a stat, and the shared cursor is applied once the handler has returned: only a real change
// reaches the controls, and an animation already running is not restarted.
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include <QCoreApplication>
#include <QCursor>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/cursor/cursor.h"

namespace platform {

namespace {

// Real animated cursors are a few kilobytes to a few hundred; anything far larger is not one.
constexpr std::streamsize kMaxCursorFileSize = 16 * 1024 * 1024;
constexpr std::size_t kMaxCachedFiles = 16;

struct LoadedCursor {
    std::shared_ptr<const AnimatedCursorData> data;
    std::vector<QCursor> frameCursors;  // built on first show: a pixmap needs the GUI
    CursorHandle handle = 0;            // the live handle naming this cursor, 0 when none

    const QCursor& cursorForStep(std::size_t step) {
        if (frameCursors.empty()) {
            for (const AnimatedCursorData::Frame& frame : data->frames) {
                frameCursors.emplace_back(QPixmap::fromImage(frame.image), frame.hotspot.x(),
                                          frame.hotspot.y());
            }
        }
        return frameCursors[static_cast<std::size_t>(data->sequence[step])];
    }
};

struct FileStamp {
    off_t size = 0;
    timespec modified{};
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const FileStamp& other) const {
        return size == other.size && modified.tv_sec == other.modified.tv_sec &&
               modified.tv_nsec == other.modified.tv_nsec && device == other.device && inode == other.inode;
    }
};

struct CachedFile {
    FileStamp stamp;
    std::shared_ptr<LoadedCursor> cursor;  // null: the file is not a usable cursor
};

struct HandleEntry {
    std::shared_ptr<LoadedCursor> cursor;
    int references = 0;
};

struct CursorRegistry {
    std::unordered_map<std::string, CachedFile> files;
    std::unordered_map<CursorHandle, HandleEntry> handles;
    CursorHandle nextHandle = 1;
};

CursorRegistry& registry() {
    static CursorRegistry instance;
    return instance;
}

struct SharedCursor {
    std::vector<QPointer<QWidget>> controls;
    std::unordered_set<QWidget*> ownedByUs;  // controls whose current cursor we set
    std::shared_ptr<LoadedCursor> wanted;
    std::shared_ptr<LoadedCursor> shown;
    std::size_t step = 0;
    bool applyQueued = false;
    QTimer* timer = nullptr;
};

SharedCursor& shared() {
    static SharedCursor instance;
    return instance;
}

std::shared_ptr<LoadedCursor> readCursorFile(const std::string& path, std::streamsize size) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    ByteVector bytes(static_cast<std::size_t>(size));
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) return nullptr;
    std::optional<AnimatedCursorData> data = parseAnimatedCursor(bytes);
    if (!data) return nullptr;
    auto cursor = std::make_shared<LoadedCursor>();
    cursor->data = std::make_shared<const AnimatedCursorData>(std::move(*data));
    return cursor;
}

// A control with a cursor set by someone else (a label's hand) keeps it.
bool takesSharedCursor(const SharedCursor& state, QWidget* control) {
    return !control->testAttribute(Qt::WA_SetCursor) || state.ownedByUs.count(control) != 0;
}

void showStep(SharedCursor& state) {
    const QCursor& cursor = state.shown->cursorForStep(state.step);
    for (const QPointer<QWidget>& control : state.controls) {
        if (!control || !takesSharedCursor(state, control)) continue;
        control->setCursor(cursor);
        state.ownedByUs.insert(control);
    }
}

void scheduleNextStep(SharedCursor& state) {
    const std::vector<int>& rates = state.shown->data->ratesJiffies;
    if (state.shown->data->sequence.size() < 2) return;
    // Rates count jiffies of 1/60 s.
    state.timer->start(rates[state.step] * 1000 / 60);
}

void advanceAnimation() {
    SharedCursor& state = shared();
    if (!state.shown) return;
    state.step = (state.step + 1) % state.shown->data->sequence.size();
    showStep(state);
    scheduleNextStep(state);
}

void applySharedCursor() {
    SharedCursor& state = shared();
    state.applyQueued = false;
    if (state.wanted == state.shown) return;
    state.shown = state.wanted;
    state.step = 0;
    if (!state.timer) {
        state.timer = new QTimer();
        state.timer->setSingleShot(true);
        QObject::connect(state.timer, &QTimer::timeout, advanceAnimation);
    }
    state.timer->stop();
    if (state.shown) {
        showStep(state);
        scheduleNextStep(state);
        return;
    }
    // No cursor: the controls get none of their own from us and show what their parents show.
    for (const QPointer<QWidget>& control : state.controls) {
        if (control && state.ownedByUs.count(control) != 0) control->unsetCursor();
    }
    state.ownedByUs.clear();
}

}  // namespace

CursorHandle loadAnimatedCursor(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    if (info.st_size <= 0 || info.st_size > kMaxCursorFileSize) return 0;
    const FileStamp stamp{info.st_size, info.st_mtim, info.st_dev, info.st_ino};

    CursorRegistry& reg = registry();
    std::shared_ptr<LoadedCursor> cursor;
    auto cached = reg.files.find(path);
    if (cached != reg.files.end() && cached->second.stamp == stamp) {
        cursor = cached->second.cursor;
    } else {
        cursor = readCursorFile(path, info.st_size);
        if (cached == reg.files.end() && reg.files.size() >= kMaxCachedFiles) reg.files.clear();
        reg.files[path] = {stamp, cursor};
    }
    if (!cursor) return 0;

    if (cursor->handle != 0) {
        ++reg.handles[cursor->handle].references;
        return cursor->handle;
    }
    CursorHandle handle = reg.nextHandle++;
    if (handle == 0) handle = reg.nextHandle++;
    reg.handles[handle] = {cursor, 1};
    cursor->handle = handle;
    return handle;
}

void releaseCursor(CursorHandle cursor) {
    if (cursor == 0) return;
    CursorRegistry& reg = registry();
    auto entry = reg.handles.find(cursor);
    if (entry == reg.handles.end()) return;
    if (--entry->second.references > 0) return;
    entry->second.cursor->handle = 0;
    reg.handles.erase(entry);
}

std::shared_ptr<const AnimatedCursorData> cursorData(CursorHandle cursor) {
    const CursorRegistry& reg = registry();
    auto entry = reg.handles.find(cursor);
    return entry == reg.handles.end() ? nullptr : entry->second.cursor->data;
}

void setSharedControlCursor(NativeHandle control, CursorHandle cursor) {
    if (control == 0) return;
    std::shared_ptr<LoadedCursor> wanted;
    if (cursor != 0) {
        const CursorRegistry& reg = registry();
        auto entry = reg.handles.find(cursor);
        if (entry == reg.handles.end()) return;
        wanted = entry->second.cursor;
    }
    SharedCursor& state = shared();
    if (wanted == state.wanted) return;
    state.wanted = std::move(wanted);
    if (state.applyQueued || !QCoreApplication::instance()) return;
    state.applyQueued = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), applySharedCursor, Qt::QueuedConnection);
}

void addSharedCursorControl(QWidget* control) {
    if (!control) return;
    SharedCursor& state = shared();
    for (const QPointer<QWidget>& known : state.controls) {
        if (known == control) return;
    }
    state.controls.emplace_back(control);
    QObject::connect(control, &QObject::destroyed, [control] {
        SharedCursor& current = shared();
        current.ownedByUs.erase(control);
        std::erase_if(current.controls, [control](const QPointer<QWidget>& known) {
            return known.isNull() || known.data() == control;
        });
    });
    // A control that appears while a cursor is shared shows it at once, like any other of its kind.
    if (state.shown && takesSharedCursor(state, control)) {
        control->setCursor(state.shown->cursorForStep(state.step));
        state.ownedByUs.insert(control);
    }
}

void removeSharedCursorControl(QWidget* control) {
    SharedCursor& state = shared();
    state.ownedByUs.erase(control);
    std::erase_if(state.controls, [control](const QPointer<QWidget>& known) {
        return known.isNull() || known.data() == control;
    });
}

}  // namespace platform
