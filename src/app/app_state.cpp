// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_state.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app/fatal.h"

AppState App;
void (*AppStateTraceHook)(const char* event) = nullptr;

void WriteTestLog(const char* event) {
#ifdef KALINDO_TEST_LOG
    if (const char* log = std::getenv("KALINDO_TEST_LOG"); log && *log) {
        if (std::FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "%s\n", event);
            std::fclose(f);
        }
    }
#else
    (void)event;
#endif
}

namespace {

void trace(const char* event) {
    if (AppStateTraceHook) AppStateTraceHook(event);
    WriteTestLog(event);
}

template <typename T>
T* allocateZeroed(std::size_t count, const char* event) {
    T* block = new (std::nothrow) T[count]();
    if (!block) {
        char message[64];
        std::snprintf(message, sizeof message, "分配 %d 字节内存失败!", static_cast<int>(count * sizeof(T)));
        ReportFatalError(0, message);
    }
    trace(event);
    return block;
}

template <typename T>
void release(T*& block, const char* event) {
    delete[] block;
    block = nullptr;
    trace(event);
}

}  // namespace

ItemRect& ItemRectAt(int index) { return *App.itemRects.at(index); }
std::int32_t& HoverFlag(int index) { return App.hoverFlags[index]; }

void InitAppState() {
    for (int i = 1; i <= kItemRectCount; ++i)
        App.itemRects[i] = allocateZeroed<ItemRect>(1, "alloc ItemRect");
    App.hoverFlags = allocateZeroed<std::int32_t>(kHoverFlagCount + 1, "alloc HoverFlags");
    App.trayRecord = allocateZeroed<TrayRecord>(1, "alloc TrayRecord");
    App.trayRecord->tip = allocateZeroed<char>(kTrayTipBytes, "alloc TrayRecord tip");
    App.trayRecord->balloonText =
        allocateZeroed<char>(kTrayBalloonTextBytes, "alloc TrayRecord balloon text");
    App.trayRecord->balloonTitle =
        allocateZeroed<char>(kTrayBalloonTitleBytes, "alloc TrayRecord balloon title");
}

void ReleaseAppState() {
    if (App.mutedMarker) release(App.mutedMarker, "free MutedMarker");
    for (int i = 1; i <= kItemRectCount; ++i) release(App.itemRects[i], "free ItemRect");
    release(App.hoverFlags, "free HoverFlags");
    if (App.trayRecord) {
        release(App.trayRecord->tip, "free TrayRecord tip");
        release(App.trayRecord->balloonText, "free TrayRecord balloon text");
        release(App.trayRecord->balloonTitle, "free TrayRecord balloon title");
        release(App.trayRecord, "free TrayRecord");
    }
    trace("ReleaseAppState");
}
