// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include <QCoreApplication>
#include <QTimer>

#include "platform/window/core_internal.h"
#include "platform/window/window.h"

namespace platform {

namespace {

std::unordered_map<NativeHandle, WindowProc>& procedures() {
    static std::unordered_map<NativeHandle, WindowProc> table;
    return table;
}

struct TimerSlot {
    QTimer* timer = nullptr;
    TimerProc procedure = nullptr;
};

std::map<std::pair<NativeHandle, std::uintptr_t>, TimerSlot>& timers() {
    static std::map<std::pair<NativeHandle, std::uintptr_t>, TimerSlot> table;
    return table;
}

// Milliseconds since an arbitrary start, wrapping like the window system's tick count.
std::uint32_t tickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A timer may be stopped from inside its own procedure, so its object is only ever deleted later.
void retire(QTimer* timer) {
    timer->stop();
    timer->disconnect();
    timer->deleteLater();
}

}  // namespace

namespace core {

void installDefaultWindowProc(NativeHandle window) { procedures()[window] = defaultWindowProc; }

void forgetWindow(NativeHandle window) {
    procedures().erase(window);
    auto& table = timers();
    for (auto it = table.begin(); it != table.end();) {
        if (it->first.first == window) {
            retire(it->second.timer);
            it = table.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace core

WindowProc setWindowProc(NativeHandle window, WindowProc procedure) {
    auto& table = procedures();
    auto it = table.find(window);
    if (it == table.end() || !procedure) return nullptr;
    return std::exchange(it->second, procedure);
}

std::intptr_t callWindowProc(WindowProc procedure, NativeHandle window, std::uint32_t message,
                             std::uintptr_t wParam, std::intptr_t lParam) {
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

std::intptr_t sendMessage(NativeHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    auto& table = procedures();
    auto it = table.find(window);
    if (it == table.end()) return 0;
    return it->second(window, message, wParam, lParam);
}

void postMessage(NativeHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [=] { sendMessage(window, message, wParam, lParam); },
        Qt::QueuedConnection);
}

std::uint32_t registerWindowMessage(const char* text) {
    if (!text || !*text) return 0;
    // Names compare without regard to ASCII case, as the window system does for registered names.
    std::string key(text);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    static std::unordered_map<std::string, std::uint32_t> numbers;
    static std::uint32_t next = 0xC000;
    if (auto it = numbers.find(key); it != numbers.end()) return it->second;
    if (next > 0xFFFF) return 0;
    numbers.emplace(std::move(key), next);
    return next++;
}

bool setTimer(NativeHandle window, std::uintptr_t id, std::uint32_t periodMs, TimerProc procedure) {
    if (!widgetForHandle(window)) return false;
    auto& slot = timers()[{window, id}];
    slot.procedure = procedure;
    if (!slot.timer) {
        slot.timer = new QTimer(QCoreApplication::instance());
        QObject::connect(slot.timer, &QTimer::timeout, [window, id] {
            auto& table = timers();
            auto it = table.find({window, id});
            if (it == table.end()) return;
            if (it->second.procedure) {
                it->second.procedure(window, kMessageTimer, id, tickCount());
            } else {
                sendMessage(window, kMessageTimer, id, 0);
            }
        });
    }
    slot.timer->start(static_cast<int>(std::min<std::uint32_t>(periodMs, 0x7FFFFFFF)));
    return true;
}

bool killTimer(NativeHandle window, std::uintptr_t id) {
    auto& table = timers();
    auto it = table.find({window, id});
    if (it == table.end()) return false;
    retire(it->second.timer);
    table.erase(it);
    return true;
}

}  // namespace platform
