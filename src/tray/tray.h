#pragma once

#include <cstdint>
#include <string>

#include "platform/bytes.h"
#include "platform/handles.h"

// Handlers of the main window's minimize hot spot and of the notification-area icon.
void OnMinimizeLabelPressed();
void OnMinimizeLabelPointerMoved();
void OnTrayMouse(std::int32_t mouseMessage);
