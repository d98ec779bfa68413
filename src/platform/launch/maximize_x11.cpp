// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/launch/maximize_x11.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace platform {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
constexpr int kPolls = 100;  // ten seconds: a viewer reading a large file can take a while to show up

// What the watch needs from the X server; every reply is freed before the next request.
class Display {
public:
    Display() : m_connection(xcb_connect(nullptr, &m_screenNumber)) {}
    ~Display() { xcb_disconnect(m_connection); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool usable() {
        if (xcb_connection_has_error(m_connection)) return false;
        auto it = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
        for (int i = 0; i < m_screenNumber && it.rem; ++i) xcb_screen_next(&it);
        if (!it.rem) return false;
        m_root = it.data->root;
        m_clientList = atom("_NET_CLIENT_LIST");
        m_pid = atom("_NET_WM_PID");
        m_state = atom("_NET_WM_STATE");
        m_vertical = atom("_NET_WM_STATE_MAXIMIZED_VERT");
        m_horizontal = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
        return m_clientList && m_pid && m_state && m_vertical && m_horizontal;
    }

    // The managed top-level windows, as the window manager lists them; empty without a window manager.
    std::vector<xcb_window_t> clients() {
        return cardinals<xcb_window_t>(m_root, m_clientList, XCB_ATOM_WINDOW);
    }

    bool isMaximized(xcb_window_t window) {
        auto states = cardinals<xcb_atom_t>(window, m_state, XCB_ATOM_ATOM);
        auto has = [&](xcb_atom_t wanted) {
            return std::find(states.begin(), states.end(), wanted) != states.end();
        };
        return has(m_vertical) && has(m_horizontal);
    }

    pid_t pidOf(xcb_window_t window) {
        auto values = cardinals<std::uint32_t>(window, m_pid, XCB_ATOM_CARDINAL);
        return values.empty() ? 0 : static_cast<pid_t>(values.front());
    }

    // The request of the window-manager conventions: a client message to the root window, action 1 (add),
    // both maximised states, source 1 (an application).
    void maximize(xcb_window_t window) {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = m_state;
        event.data.data32[0] = 1;
        event.data.data32[1] = m_vertical;
        event.data.data32[2] = m_horizontal;
        event.data.data32[3] = 1;
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char* name) {
        auto cookie = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // Every 32-bit property value (windows, atoms, cardinals) is four bytes on the wire.
    template <typename T>
    std::vector<T> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
        static_assert(sizeof(T) == 4);
        auto cookie = xcb_get_property(m_connection, 0, window, property, type, 0, 4096);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply || reply->format != 32) return {};
        auto count = static_cast<std::size_t>(xcb_get_property_value_length(reply.get())) / 4;
        std::vector<T> values(count);
        if (count) std::memcpy(values.data(), xcb_get_property_value(reply.get()), count * sizeof(T));
        return values;
    }

    int m_screenNumber = 0;
    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_clientList = XCB_ATOM_NONE, m_pid = XCB_ATOM_NONE, m_state = XCB_ATOM_NONE;
    xcb_atom_t m_vertical = XCB_ATOM_NONE, m_horizontal = XCB_ATOM_NONE;
};

// A viewer may replace its first window by another one, or set its own size just after mapping it,
// undoing a maximise that came too early. So the watch goes on until the viewer's windows have all
// stayed maximised for a few checks in a row, asking again for any that is not.
void watch(pid_t pid) {
    Display display;
    if (!display.usable()) return;
    constexpr int kChecksToHold = 3;
    int held = 0;
    for (int poll = 0; poll < kPolls && held < kChecksToHold; ++poll) {
        bool seen = false;
        bool allMaximized = true;
        for (xcb_window_t window : display.clients()) {
            if (display.pidOf(window) != pid) continue;
            seen = true;
            if (!display.isMaximized(window)) {
                allMaximized = false;
                display.maximize(window);
            }
        }
        held = seen && allMaximized ? held + 1 : 0;
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace

void maximizeWindowsOf(pid_t pid) {
    const char* x11 = std::getenv("DISPLAY");
    if (pid <= 0 || !x11 || !*x11) return;
    try {
        std::thread(watch, pid).detach();
    } catch (...) {
        // No thread to spare: the viewer keeps the size it chose.
    }
}

}  // namespace platform
