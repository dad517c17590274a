"""A tiny RGB raster with lines, arcs and a 5x7 bitmap font (Latin, digits,
Cyrillic), written out as PPM and turned into JPEG by the ppm2jpg helper."""

import math
import os
import subprocess
import tempfile

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (200, 200, 200)
DARK = (90, 90, 90)
RED = (200, 20, 20)
BLUE = (20, 60, 200)
GREEN = (20, 140, 40)

# 5x7 glyphs, '#' = ink.
_G = {
    " ": ".....|.....|.....|.....|.....|.....|.....",
    "0": ".###.|#...#|#..##|#.#.#|##..#|#...#|.###.",
    "1": "..#..|.##..|..#..|..#..|..#..|..#..|.###.",
    "2": ".###.|#...#|....#|...#.|..#..|.#...|#####",
    "3": "####.|....#|....#|.###.|....#|....#|####.",
    "4": "...#.|..##.|.#.#.|#..#.|#####|...#.|...#.",
    "5": "#####|#....|####.|....#|....#|#...#|.###.",
    "6": ".###.|#....|#....|####.|#...#|#...#|.###.",
    "7": "#####|....#|...#.|..#..|.#...|.#...|.#...",
    "8": ".###.|#...#|#...#|.###.|#...#|#...#|.###.",
    "9": ".###.|#...#|#...#|.####|....#|....#|.###.",
    ".": ".....|.....|.....|.....|.....|.##..|.##..",
    ",": ".....|.....|.....|.....|.##..|..#..|.#...",
    "-": ".....|.....|.....|#####|.....|.....|.....",
    "=": ".....|.....|#####|.....|#####|.....|.....",
    "/": "....#|....#|...#.|..#..|.#...|#....|#....",
    "(": "...#.|..#..|.#...|.#...|.#...|..#..|...#.",
    ")": ".#...|..#..|...#.|...#.|...#.|..#..|.#...",
    "%": "##..#|##..#|...#.|..#..|.#...|#..##|#..##",
    "№": "#..#.|##.#.|#.##.|#..#.|#..#.|....#|...##",
    "Q": ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#",
    "P": "####.|#...#|#...#|####.|#....|#....|#....",
    "n": ".....|.....|#.##.|##..#|#...#|#...#|#...#",
    "d": "....#|....#|.##.#|#..##|#...#|#...#|.####",
    "А": ".###.|#...#|#...#|#####|#...#|#...#|#...#",
    "Б": "#####|#....|#....|####.|#...#|#...#|####.",
    "В": "####.|#...#|#...#|####.|#...#|#...#|####.",
    "Г": "#####|#....|#....|#....|#....|#....|#....",
    "Д": "..##.|.#.#.|.#.#.|.#.#.|.#.#.|#####|#...#",
    "Е": "#####|#....|#....|####.|#....|#....|#####",
    "Ж": "#.#.#|#.#.#|.###.|..#..|.###.|#.#.#|#.#.#",
    "З": ".###.|#...#|....#|..##.|....#|#...#|.###.",
    "И": "#...#|#...#|#..##|#.#.#|##..#|#...#|#...#",
    "К": "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#",
    "Л": "..###|.#..#|.#..#|.#..#|.#..#|.#..#|#...#",
    "М": "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#",
    "Н": "#...#|#...#|#...#|#####|#...#|#...#|#...#",
    "О": ".###.|#...#|#...#|#...#|#...#|#...#|.###.",
    "П": "#####|#...#|#...#|#...#|#...#|#...#|#...#",
    "Р": "####.|#...#|#...#|####.|#....|#....|#....",
    "С": ".###.|#...#|#....|#....|#....|#...#|.###.",
    "Т": "#####|..#..|..#..|..#..|..#..|..#..|..#..",
    "У": "#...#|#...#|#...#|.####|....#|#...#|.###.",
    "Ф": "..#..|.###.|#.#.#|#.#.#|.###.|..#..|..#..",
    "Х": "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#",
    "Ц": "#..#.|#..#.|#..#.|#..#.|#..#.|#####|....#",
    "Ш": "#...#|#...#|#.#.#|#.#.#|#.#.#|#.#.#|#####",
    "Щ": "#.#..|#.#..|#.#.#|#.#.#|#.#.#|#####|....#",
    "Ю": "#..#.|#.#.#|#.#.#|###.#|#.#.#|#.#.#|#..#.",
    "Я": ".####|#...#|#...#|.####|..#.#|.#..#|#...#",
    "Ы": "#...#|#...#|#...#|###.#|#.#.#|#.#.#|###.#",
    "Э": ".###.|#...#|....#|..###|....#|#...#|.###.",
    "Й": ".#.#.|#...#|#..##|#.#.#|##..#|#...#|#...#",
    "а": ".....|.....|.###.|....#|.####|#...#|.####",
    "м": ".....|.....|#...#|##.##|#.#.#|#...#|#...#",
    "ч": ".....|.....|#...#|#...#|.####|....#|....#",
    "х": ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#",
    "о": ".....|.....|.###.|#...#|#...#|#...#|.###.",
    "б": "..##.|.#...|#....|####.|#...#|#...#|.###.",
    "и": ".....|.....|#...#|#..##|#.#.#|##..#|#...#",
    "н": ".....|.....|#...#|#...#|#####|#...#|#...#",
    "с": ".....|.....|.###.|#....|#....|#...#|.###.",
    "р": ".....|.....|####.|#...#|####.|#....|#....",
    "е": ".....|.....|.###.|#...#|#####|#....|.###.",
    "т": ".....|.....|#####|..#..|..#..|..#..|..#..",
    "л": ".....|.....|..###|.#..#|.#..#|.#..#|#...#",
    "з": ".....|.....|.###.|....#|..##.|....#|.###.",
    "°": ".##..|#..#.|.##..|.....|.....|.....|.....",
}
GLYPHS = {k: [row for row in v.split("|")] for k, v in _G.items()}


class Canvas:
    def __init__(self, w, h, bg=WHITE):
        self.w, self.h = w, h
        self.px = bytearray(bytes(bg) * (w * h))

    def put(self, x, y, c):
        x, y = int(x), int(y)
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * 3
            self.px[i:i + 3] = bytes(c)

    def dot(self, x, y, c, width=1):
        r = width / 2.0
        if width <= 1:
            self.put(round(x), round(y), c)
            return
        for yy in range(int(math.floor(y - r)), int(math.ceil(y + r)) + 1):
            for xx in range(int(math.floor(x - r)), int(math.ceil(x + r)) + 1):
                if (xx - x) ** 2 + (yy - y) ** 2 <= r * r:
                    self.put(xx, yy, c)

    def line(self, x0, y0, x1, y1, c=BLACK, width=1, dash=0):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            if dash and (i // (2 * dash)) % 2:
                continue
            t = i / n
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c, width)

    def poly(self, pts, c=BLACK, width=1, closed=False):
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1], c, width)
        if closed and len(pts) > 2:
            self.line(pts[-1][0], pts[-1][1], pts[0][0], pts[0][1], c, width)

    def rect(self, x0, y0, x1, y1, c=BLACK, width=1):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c, width, True)

    def fill(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.put(x, y, c)

    def arc(self, cx, cy, rx, ry, a0, a1, c=BLACK, width=1):
        """Elliptic arc, angles in degrees, counter-clockwise, y up."""
        n = max(8, int(abs(a1 - a0) / 3))
        pts = []
        for i in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * i / n)
            pts.append((cx + rx * math.cos(a), cy - ry * math.sin(a)))
        self.poly(pts, c, width)

    def ellipse(self, cx, cy, rx, ry, c=BLACK, width=1):
        self.arc(cx, cy, rx, ry, 0, 360, c, width)

    def text(self, x, y, s, c=BLACK, scale=1):
        for ch in s:
            g = GLYPHS.get(ch)
            if g is None:
                raise KeyError("no glyph for %r in %r" % (ch, s))
            for r, row in enumerate(g):
                for k, v in enumerate(row):
                    if v == "#":
                        self.fill(x + k * scale, y + r * scale,
                                  x + (k + 1) * scale, y + (r + 1) * scale, c)
            x += 6 * scale

    @staticmethod
    def text_width(s, scale=1):
        return 6 * scale * len(s) - scale

    def save_jpeg(self, path, converter, quality=88):
        fd, tmp = tempfile.mkstemp(suffix=".ppm")
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(b"P6\n%d %d\n255\n" % (self.w, self.h))
                f.write(self.px)
            subprocess.run([converter, tmp, path, str(quality)], check=True)
        finally:
            os.unlink(tmp)


def save_png(canvas, path):
    """PNG copy of a canvas (for looking at the drawings; stdlib only)."""
    import struct
    import zlib
    raw = b"".join(b"\0" + bytes(canvas.px[y * canvas.w * 3:(y + 1) * canvas.w * 3])
                   for y in range(canvas.h))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data +
                struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.w, canvas.h, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        f.write(chunk(b"IEND", b""))
