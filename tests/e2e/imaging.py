# SPDX-License-Identifier: GPL-3.0-or-later
"""Screenshots as plain RGB pixel arrays: read pixels, crop, compare, save for a human to look at."""

import os
import subprocess


class Image:
    def __init__(self, width, height, rgb):
        if len(rgb) != width * height * 3:
            raise ValueError(f"{width}x{height} image needs {width * height * 3} bytes, got {len(rgb)}")
        self.width = width
        self.height = height
        self.rgb = bytes(rgb)

    def pixel(self, x, y):
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise IndexError(f"pixel ({x}, {y}) outside a {self.width}x{self.height} image")
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i : i + 3])

    def crop(self, x, y, width, height):
        if x < 0 or y < 0 or x + width > self.width or y + height > self.height:
            raise IndexError(f"crop {width}x{height}+{x}+{y} outside a {self.width}x{self.height} image")
        rows = []
        for row in range(y, y + height):
            start = (row * self.width + x) * 3
            rows.append(self.rgb[start : start + width * 3])
        return Image(width, height, b"".join(rows))

    def differing_pixels(self, other):
        """How many pixels differ between two images of the same size."""
        if (self.width, self.height) != (other.width, other.height):
            raise ValueError("images of different sizes")
        if self.rgb == other.rgb:
            return 0
        a, b = self.rgb, other.rgb
        count = 0
        for i in range(0, len(a), 3):
            if a[i : i + 3] != b[i : i + 3]:
                count += 1
        return count

    def count_colour(self, colour):
        target = bytes(colour)
        count = 0
        a = self.rgb
        for i in range(0, len(a), 3):
            if a[i : i + 3] == target:
                count += 1
        return count

    def distinct_colours(self, limit=100000):
        seen = set()
        a = self.rgb
        for i in range(0, len(a), 3):
            seen.add(a[i : i + 3])
            if len(seen) >= limit:
                break
        return len(seen)

    def ppm(self):
        return b"P6\n%d %d\n255\n" % (self.width, self.height) + self.rgb

    def save(self, path):
        """PNG when ImageMagick is at hand and the name asks for it, else a PPM."""
        os.makedirs(os.path.dirname(os.path.abspath(path)) or ".", exist_ok=True)
        if path.endswith(".png"):
            result = subprocess.run(["convert", "ppm:-", "png:" + path], input=self.ppm(),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if result.returncode == 0:
                return path
            path = path[:-4] + ".ppm"
        with open(path, "wb") as f:
            f.write(self.ppm())
        return path


def colour_distance(a, b):
    return max(abs(x - y) for x, y in zip(a, b))
