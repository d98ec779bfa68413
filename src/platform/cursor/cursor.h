// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>

#include "platform/bytes.h"
#include "platform/window/handles.h"

class QWidget;

namespace platform {

// One parsed animated-cursor file (RIFF "ACON").
struct AnimatedCursorData {
    struct Frame {
        QImage image;
        QPoint hotspot;
    };
    std::vector<Frame> frames;
    std::vector<int> sequence;      // frame index per step
    std::vector<int> ratesJiffies;  // display time per step, 1/60 s
};

// Parses an animated-cursor file. Any malformed input (truncated chunks, sizes past the end, zero
// frames, absurd counts or dimensions, bad sequence indexes) gives nullopt; never reads out of bounds.
std::optional<AnimatedCursorData> parseAnimatedCursor(Bytes bytes);

// A loaded cursor. Handles are reference-counted by the platform; 0 is none.
using CursorHandle = std::uint32_t;

// Loads an animated cursor file; 0 when it is missing or not such a file. Loading the same unchanged
// file again reuses what was parsed before (no re-read, no re-decode).
CursorHandle loadAnimatedCursor(const std::string& path);
// Releasing 0 does nothing.
void releaseCursor(CursorHandle cursor);
// What a live handle shows (frames, hotspots, sequence, rates); null for 0 or a released handle.
std::shared_ptr<const AnimatedCursorData> cursorData(CursorHandle cursor);

// The cursor shared by every AnimationBox and PictureBox of the program that has no cursor of its own,
// animated at the file's rates. With 0 those controls keep whatever shape the pointer last had. The
// control handle names one such control (the class is shared, as on the window system). Setting the
// cursor that is already set changes nothing.
void setSharedControlCursor(NativeHandle control, CursorHandle cursor);

// AnimationBox and PictureBox register themselves here so that the shared cursor reaches them.
void addSharedCursorControl(QWidget* control);
void removeSharedCursorControl(QWidget* control);

}  // namespace platform
