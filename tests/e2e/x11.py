# SPDX-License-Identifier: GPL-3.0-or-later
"""A small X11 protocol client: just what the end-to-end tests need and the command-line tools lack.

xdotool and friends start a process per question, which is too slow to catch a window that lives for a
few milliseconds (the splash) or to time the first paint. This client speaks the core protocol over
the server's Unix socket: it watches top-level windows being created, mapped and destroyed (with a
time stamp for each), grabs the screen's pixels, and asks a window to close the way a window manager
does (WM_DELETE_WINDOW).
"""

import socket
import struct
import threading
import time

# Core protocol numbers.
_CHANGE_WINDOW_ATTRIBUTES = 2
_DESTROY_WINDOW = 4
_GET_GEOMETRY = 14
_INTERN_ATOM = 16
_SEND_EVENT = 25
_GET_IMAGE = 73
_CW_EVENT_MASK = 0x800
_SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
_Z_PIXMAP = 2

CREATE_NOTIFY = 16
DESTROY_NOTIFY = 17
UNMAP_NOTIFY = 18
MAP_NOTIFY = 19
REPARENT_NOTIFY = 21
CONFIGURE_NOTIFY = 22
_CLIENT_MESSAGE = 33


class XError(Exception):
    pass


def _pad(n):
    return (4 - n % 4) % 4


class Connection:
    """One synchronous connection: every request that has a reply waits for it."""

    def __init__(self, display, timeout=10.0):
        number = int(str(display).lstrip(":").split(".")[0])
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(timeout)
        self.sock.connect(f"/tmp/.X11-unix/X{number}")
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            reason = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
            raise XError(f"X server refused the connection: {reason[: head[1]].decode(errors='replace')}")
        data = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        vendor_len = struct.unpack_from("<H", data, 16)[0]
        formats = data[21]
        screen = 32 + vendor_len + _pad(vendor_len) + 8 * formats
        self.root = struct.unpack_from("<I", data, screen)[0]
        self.width, self.height = struct.unpack_from("<HH", data, screen + 20)
        self._sequence = 0
        self._events = []
        self._atoms = {}

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass

    def _read(self, n):
        chunks = []
        while n > 0:
            chunk = self.sock.recv(min(n, 1 << 20))
            if not chunk:
                raise XError("X server closed the connection")
            chunks.append(chunk)
            n -= len(chunk)
        return b"".join(chunks)

    def _send(self, opcode, data1, body):
        length = (4 + len(body)) // 4
        self.sock.sendall(struct.pack("<BBH", opcode, data1, length) + body)
        self._sequence = (self._sequence + 1) & 0xFFFF
        return self._sequence

    def _reply(self, sequence):
        """Reads until the reply to `sequence`; events met on the way are kept for next_event."""
        while True:
            packet = self._read(32)
            code = packet[0]
            if code == 0:
                error_seq = struct.unpack_from("<H", packet, 2)[0]
                if error_seq == sequence:
                    raise XError(f"X error {packet[1]} for request {packet[10]}")
                continue
            if code == 1:
                extra = struct.unpack_from("<I", packet, 4)[0] * 4
                payload = packet + (self._read(extra) if extra else b"")
                if struct.unpack_from("<H", packet, 2)[0] == sequence:
                    return payload
                continue
            self._events.append((time.monotonic(), packet))

    def sync(self):
        """Round trip: every earlier request has been handled when this returns."""
        self._reply(self._send(_GET_GEOMETRY, 0, struct.pack("<I", self.root)))

    def next_event(self):
        if self._events:
            return self._events.pop(0)
        packet = self._read(32)
        return time.monotonic(), packet

    def select_substructure(self, window=None):
        window = self.root if window is None else window
        self._send(_CHANGE_WINDOW_ATTRIBUTES, 0, struct.pack("<III", window, _CW_EVENT_MASK, _SUBSTRUCTURE_NOTIFY_MASK))
        self.sync()

    def atom(self, name):
        if name not in self._atoms:
            raw = name.encode()
            body = struct.pack("<HH", len(raw), 0) + raw + b"\0" * _pad(len(raw))
            reply = self._reply(self._send(_INTERN_ATOM, 0, body))
            self._atoms[name] = struct.unpack_from("<I", reply, 8)[0]
        return self._atoms[name]

    def geometry(self, window):
        """(x, y, width, height) relative to the parent window."""
        reply = self._reply(self._send(_GET_GEOMETRY, 0, struct.pack("<I", window)))
        x, y, w, h = struct.unpack_from("<hhHH", reply, 12)
        return x, y, w, h

    def grab_raw(self, x=0, y=0, width=None, height=None, window=None):
        """Pixels of a rectangle of the root window (or `window`) as the server sends them: 32-bit
        little-endian B, G, R, unused. Cheapest for telling whether something changed."""
        width = self.width if width is None else width
        height = self.height if height is None else height
        drawable = self.root if window is None else window
        body = struct.pack("<IhhHHI", drawable, x, y, width, height, 0xFFFFFFFF)
        reply = self._reply(self._send(_GET_IMAGE, _Z_PIXMAP, body))
        depth = reply[1]
        if depth not in (24, 32):
            raise XError(f"unsupported screen depth {depth}")
        return reply[32 : 32 + width * height * 4]

    def grab(self, x=0, y=0, width=None, height=None, window=None):
        """Pixels of a rectangle of the root window (or `window`) as packed RGB bytes."""
        width = self.width if width is None else width
        height = self.height if height is None else height
        raw = self.grab_raw(x, y, width, height, window)
        # 24-bit visuals travel as 32-bit little-endian pixels: B, G, R, unused.
        rgb = bytearray(width * height * 3)
        rgb[0::3] = raw[2::4]
        rgb[1::3] = raw[1::4]
        rgb[2::3] = raw[0::4]
        return bytes(rgb)

    def send_delete_window(self, window):
        """What a window manager sends when the user closes a window."""
        data = struct.pack("<II", self.atom("WM_DELETE_WINDOW"), 0) + b"\0" * 12
        event = struct.pack("<BBHII", _CLIENT_MESSAGE, 32, 0, window, self.atom("WM_PROTOCOLS")) + data
        self._send(_SEND_EVENT, 0, struct.pack("<II", window, 0) + event)
        self.sync()

    def destroy_window(self, window):
        """Destroys another client's window, as a misbehaving tool or window manager might."""
        self._send(_DESTROY_WINDOW, 0, struct.pack("<I", window))
        self.sync()


class WindowEvent:
    __slots__ = ("time", "kind", "window", "x", "y", "width", "height", "override")

    def __init__(self, time_, kind, window, x=0, y=0, width=0, height=0, override=False):
        self.time = time_
        self.kind = kind
        self.window = window
        self.x, self.y, self.width, self.height = x, y, width, height
        self.override = override

    def __repr__(self):
        names = {CREATE_NOTIFY: "create", DESTROY_NOTIFY: "destroy", UNMAP_NOTIFY: "unmap", MAP_NOTIFY: "map",
                 REPARENT_NOTIFY: "reparent", CONFIGURE_NOTIFY: "configure"}
        return (f"<{names.get(self.kind, self.kind)} 0x{self.window:x} {self.width}x{self.height}"
                f"+{self.x}+{self.y} at {self.time:.3f}>")


class TopLevelWatcher:
    """Records, with time stamps, every top-level window of the screen being created, configured, mapped,
    unmapped and destroyed, from the moment it starts. A thread of its own reads the events, so nothing
    that happens between two polls of a test is missed."""

    def __init__(self, display):
        self._conn = Connection(display, timeout=None)
        self._conn.select_substructure()
        self._lock = threading.Lock()
        self._changed = threading.Condition(self._lock)
        self.events = []
        self._sizes = {}
        self._stop = False
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while not self._stop:
            try:
                stamp, packet = self._conn.next_event()
            except (OSError, XError):
                return
            kind = packet[0] & 0x7F
            event = None
            if kind == CREATE_NOTIFY:
                window, x, y, w, h, _border, override = struct.unpack_from("<IhhHHHB", packet, 8)
                event = WindowEvent(stamp, kind, window, x, y, w, h, bool(override))
            elif kind == CONFIGURE_NOTIFY:
                window, _above, x, y, w, h, _border, override = struct.unpack_from("<IIhhHHHB", packet, 8)
                event = WindowEvent(stamp, kind, window, x, y, w, h, bool(override))
            elif kind in (MAP_NOTIFY, UNMAP_NOTIFY, DESTROY_NOTIFY):
                window = struct.unpack_from("<I", packet, 8)[0]
                event = WindowEvent(stamp, kind, window)
            elif kind == REPARENT_NOTIFY:
                window, _parent, x, y = struct.unpack_from("<IIhh", packet, 8)
                event = WindowEvent(stamp, kind, window, x, y)
            if event is None:
                continue
            with self._lock:
                if kind in (CREATE_NOTIFY, CONFIGURE_NOTIFY):
                    self._sizes[event.window] = (event.x, event.y, event.width, event.height)
                elif event.window in self._sizes:
                    event.x, event.y, event.width, event.height = self._sizes[event.window]
                self.events.append(event)
                self._changed.notify_all()

    def close(self):
        self._stop = True
        self._conn.close()

    def snapshot(self):
        with self._lock:
            return list(self.events)

    def wait_for(self, predicate, timeout):
        """The first recorded event for which predicate(event) holds, waiting up to `timeout` seconds."""
        deadline = time.monotonic() + timeout
        with self._lock:
            seen = 0
            while True:
                for event in self.events[seen:]:
                    if predicate(event):
                        return event
                seen = len(self.events)
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self._changed.wait(left)

    def mapped_now(self):
        """Windows mapped at this moment: {window: (x, y, width, height)}."""
        state = {}
        with self._lock:
            for event in self.events:
                if event.kind == MAP_NOTIFY:
                    state[event.window] = (event.x, event.y, event.width, event.height)
                elif event.kind in (UNMAP_NOTIFY, DESTROY_NOTIFY):
                    state.pop(event.window, None)
                elif event.kind == CONFIGURE_NOTIFY and event.window in state:
                    state[event.window] = (event.x, event.y, event.width, event.height)
        return state
