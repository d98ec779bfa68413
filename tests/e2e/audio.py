# SPDX-License-Identifier: GPL-3.0-or-later
"""What the program really played: SDL's disk audio driver writes the mixed output to a raw file.

The program opens its device at 44100 Hz, signed 16-bit samples in the machine's order (little-endian
here), two channels; the file holds exactly that stream from the moment the device opened. The driver
paces itself to real time (it waits one buffer's duration after each write), so the file's length is a
clock: a position in seconds taken while something happens marks where in the stream it was heard.
"""

import array
import bisect
import math
import os
import sys
import threading
import time

RATE = 44100
CHANNELS = 2
FRAME_BYTES = 2 * CHANNELS
BYTES_PER_SECOND = RATE * FRAME_BYTES

# Full scale is 32767; the mixer writes exact zeros when nothing plays.
SILENT_RMS = 30.0
LOUD_RMS = 200.0


class AudioCapture:
    def __init__(self, path):
        self.path = path
        self._clock = []
        self._clock_stop = None

    def position(self):
        """Seconds of audio written so far (0 before the device opened)."""
        try:
            return os.path.getsize(self.path) / BYTES_PER_SECOND
        except OSError:
            return 0.0

    def start_clock(self, interval=0.005):
        """Samples the file's length in the background, so that position_at() can tell where in the stream
        an event seen elsewhere (a window mapping, a screenshot) happened."""
        self._clock_stop = threading.Event()

        def run():
            while not self._clock_stop.is_set():
                self._clock.append((time.monotonic(), self.position()))
                self._clock_stop.wait(interval)

        threading.Thread(target=run, daemon=True).start()

    def stop_clock(self):
        if self._clock_stop:
            self._clock_stop.set()

    def position_at(self, moment):
        """The audio position (seconds) at a time.monotonic() moment while the clock ran."""
        clock = list(self._clock)
        if not clock:
            return self.position()
        i = bisect.bisect_left(clock, (moment, -1.0))
        if i >= len(clock):
            return clock[-1][1]
        return clock[i][1]

    def samples(self, start=0.0, end=None):
        """Mono (left and right averaged) samples between two positions in seconds."""
        first = max(0, int(start * RATE))
        try:
            with open(self.path, "rb") as f:
                f.seek(first * FRAME_BYTES)
                if end is None:
                    raw = f.read()
                else:
                    raw = f.read(max(0, int(end * RATE) - first) * FRAME_BYTES)
        except OSError:
            return array.array("h")
        raw = raw[: len(raw) - len(raw) % FRAME_BYTES]
        stereo = array.array("h")
        stereo.frombytes(raw)
        if sys.byteorder != "little":
            stereo.byteswap()
        left, right = stereo[0::2], stereo[1::2]
        return [(l + r) / 2 for l, r in zip(left, right)]

    def rms_envelope(self, start=0.0, end=None, window=0.1):
        """Root mean square loudness of consecutive windows of `window` seconds from `start`."""
        return envelope(self.samples(start, end), window)

    def rms(self, start, end):
        data = self.samples(start, end)
        if not data:
            return 0.0
        return math.sqrt(sum(s * s for s in data) / len(data))


def envelope(samples, window):
    """Root mean square loudness of consecutive windows of `window` seconds of mono samples."""
    size = max(1, int(window * RATE))
    result = []
    for i in range(0, len(samples) - size + 1, size):
        chunk = samples[i : i + size]
        result.append(math.sqrt(sum(s * s for s in chunk) / size))
    return result


def bursts(envelope, window, threshold=SILENT_RMS, min_gap=0.05):
    """Stretches of sound in an envelope: [(start_seconds, duration_seconds)], where sound means a window
    louder than `threshold`; quiet gaps shorter than `min_gap` do not split a burst."""
    found = []
    start = None
    last_loud = None
    for i, value in enumerate(envelope):
        if value > threshold:
            if start is None:
                start = i
            elif (i - last_loud - 1) * window >= min_gap:
                found.append((start * window, (last_loud - start + 1) * window))
                start = i
            last_loud = i
    if start is not None:
        found.append((start * window, (last_loud - start + 1) * window))
    return found


def correlation(a, b):
    """Pearson correlation of two equally long sequences (0 when either is flat)."""
    n = min(len(a), len(b))
    if n < 2:
        return 0.0
    a, b = a[:n], b[:n]
    mean_a, mean_b = sum(a) / n, sum(b) / n
    cov = sum((x - mean_a) * (y - mean_b) for x, y in zip(a, b))
    var_a = sum((x - mean_a) ** 2 for x in a)
    var_b = sum((y - mean_b) ** 2 for y in b)
    if var_a == 0 or var_b == 0:
        return 0.0
    return cov / math.sqrt(var_a * var_b)


def wav_envelope(path, window):
    """RMS envelope of a PCM WAV file (mono or the channels averaged) on the same scale as the capture,
    trimmed of the silence at both ends: the shape a played sound should leave in the capture."""
    import wave

    with wave.open(path, "rb") as wav:
        width, channels, frames = wav.getsampwidth(), wav.getnchannels(), wav.getnframes()
        raw = wav.readframes(frames)
        rate = wav.getframerate()
    if width == 1:
        values = [(b - 128) * 256 for b in raw]
    elif width == 2:
        data = array.array("h")
        data.frombytes(raw[: len(raw) - len(raw) % 2])
        if sys.byteorder != "little":
            data.byteswap()
        values = list(data)
    else:
        raise ValueError(f"{path}: {width * 8}-bit samples are not handled")
    mono = [sum(values[i : i + channels]) / channels for i in range(0, len(values), channels)]
    first = next((i for i, v in enumerate(mono) if v), 0)
    last = len(mono) - next((i for i, v in enumerate(reversed(mono)) if v), 0)
    mono = mono[first:last]
    size = max(1, int(window * rate))
    return [math.sqrt(sum(s * s for s in mono[i : i + size]) / len(mono[i : i + size]))
            for i in range(0, len(mono), size)]
