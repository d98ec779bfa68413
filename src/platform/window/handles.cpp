// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/handles.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include "platform/window/scaled_host.h"

namespace platform {

namespace {

struct Registry {
    std::unordered_map<NativeHandle, QPointer<QWidget>> widgets;
    NativeHandle next = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

// The horizontal inset of a rounded corner on pixel row `row` (counted from the corner's own edge):
// the pixel centre must lie inside the corner ellipse.
int cornerInset(int row, double radiusX, double radiusY) {
    const double dy = radiusY - (row + 0.5);
    if (dy <= 0) return 0;
    const double ratio = dy / radiusY;
    const double dx = radiusX * std::sqrt(std::max(0.0, 1.0 - ratio * ratio));
    return static_cast<int>(std::lround(radiusX - dx));
}

}  // namespace

NativeHandle registerHandle(QWidget* widget) {
    if (!widget) return 0;
    auto& r = registry();
    NativeHandle handle = r.next++;
    if (r.next == 0) r.next = 1;
    r.widgets[handle] = widget;
    return handle;
}

void unregisterHandle(NativeHandle handle) { registry().widgets.erase(handle); }

QWidget* widgetForHandle(NativeHandle handle) {
    auto& widgets = registry().widgets;
    auto it = widgets.find(handle);
    if (it == widgets.end()) return nullptr;
    if (!it->second) {
        widgets.erase(it);
        return nullptr;
    }
    return it->second.data();
}

ScreenRect windowRect(NativeHandle handle) {
    QWidget* widget = widgetForHandle(handle);
    if (!widget) return {};
    const QRect frame = widget->isWindow() ? presenterOf(widget)->frameGeometry()
                                           : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    return {frame.left(), frame.top(), frame.right(), frame.bottom()};
}

void setRoundRectShape(NativeHandle handle, int left, int top, int right, int bottom, int ellipseWidth,
                       int ellipseHeight) {
    QWidget* widget = widgetForHandle(handle);
    if (!widget || right <= left || bottom <= top) return;
    const int height = bottom - top;
    const int width = right - left;
    const double radiusX = std::min(ellipseWidth, width) / 2.0;
    const double radiusY = std::min(ellipseHeight, height) / 2.0;

    // Rows are collected into runs of equal span so that the region stays a handful of rectangles.
    QRegion region;
    int runStart = 0;
    int runInset = -1;
    auto flush = [&](int end) {
        if (runInset >= 0 && end > runStart && width - 2 * runInset > 0) {
            region += QRect(left + runInset, top + runStart, width - 2 * runInset, end - runStart);
        }
    };
    for (int row = 0; row < height; ++row) {
        const int fromEdge = std::min(row, height - 1 - row);
        const int inset = radiusX > 0 && radiusY > 0 ? cornerInset(fromEdge, radiusX, radiusY) : 0;
        if (inset != runInset) {
            flush(row);
            runStart = row;
            runInset = inset;
        }
    }
    flush(height);
    widget->setMask(region);
    widget->update();
}

}  // namespace platform
