#!/usr/bin/env python3
"""Draws the program's icons, cursors and bitmaps and writes them as XPM files into xpm/,
and the icons the desktop shows for the program and its two file types as PNG files into
icons/, at the sizes of the icon theme (each pixel of a plan widened to a square).

The pictures are ours: simple shapes on small grids, in the sixteen colours of the standard
palette (icons) or black and white (cursors and bitmaps). Run it again after changing a
picture; the XPM files it writes are what the build compiles in.
"""

import os
import struct
import zlib

COLOURS = {
    "k": "#000000", "r": "#800000", "g": "#008000", "o": "#808000",
    "n": "#000080", "p": "#800080", "t": "#008080", "d": "#808080",
    "s": "#C0C0C0", "R": "#FF0000", "G": "#00FF00", "Y": "#FFFF00",
    "B": "#0000FF", "M": "#FF00FF", "C": "#00FFFF", "w": "#FFFFFF",
    " ": "None",
}


class Canvas:
    def __init__(self, width, height, ground=" "):
        self.width = width
        self.height = height
        self.rows = [[ground] * width for _ in range(height)]

    def put(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = c

    def rect(self, left, top, right, bottom, c):
        """Fills the pixels left..right-1, top..bottom-1."""
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, c)

    def frame(self, left, top, right, bottom, c):
        for x in range(left, right):
            self.put(x, top, c)
            self.put(x, bottom - 1, c)
        for y in range(top, bottom):
            self.put(left, y, c)
            self.put(right - 1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx = 1 if x0 < x1 else -1
        sy = 1 if y0 < y1 else -1
        err = dx + dy
        while True:
            self.put(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon(self, points, c):
        """Fills the pixels whose centres lie inside the polygon (even-odd rule)."""
        for y in range(self.height):
            cy = y + 0.5
            crossings = []
            for i, (x0, y0) in enumerate(points):
                x1, y1 = points[(i + 1) % len(points)]
                if (y0 <= cy) != (y1 <= cy):
                    crossings.append(x0 + (cy - y0) * (x1 - x0) / (y1 - y0))
            crossings.sort()
            for a, b in zip(crossings[0::2], crossings[1::2]):
                for x in range(self.width):
                    if a <= x + 0.5 < b:
                        self.put(x, y, c)

    def outline(self, points, c):
        for i, (x0, y0) in enumerate(points):
            x1, y1 = points[(i + 1) % len(points)]
            self.line(x0, y0, x1, y1, c)

    def xpm(self, name):
        used = sorted({c for row in self.rows for c in row})
        lines = [f'"{self.width} {self.height} {len(used)} 1"']
        lines += [f'"{c} c {COLOURS[c]}"' for c in used]
        lines += ['"' + "".join(row) + '"' for row in self.rows]
        body = ",\n".join(lines)
        return (f"/* XPM */\n/* Drawn by resources/drawimages.py. */\n"
                f"static const char* const {name}[] = {{\n{body}}};\n")


    def png(self, scale):
        """The picture as an RGBA PNG, each pixel drawn as a scale x scale square."""
        def rgba(c):
            if COLOURS[c] == "None":
                return b"\0\0\0\0"
            return bytes.fromhex(COLOURS[c][1:]) + b"\xff"
        raw = b""
        for row in self.rows:
            line = b"".join(rgba(c) * scale for c in row)
            raw += (b"\0" + line) * scale

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        size = self.width * scale, self.height * scale
        header = struct.pack(">IIBBBBB", size[0], size[1], 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# The desktop's icon sizes, each drawn from the 16 x 16 or the 32 x 32 plan.
DESKTOP_SIZES = {16: (16, 1), 32: (32, 1), 48: (16, 3), 64: (32, 2), 128: (32, 4),
                 256: (32, 8)}


def scaled(points, s):
    return [(x * s, y * s) for x, y in points]


# ---- Icons: each drawn on a 32 x 32 plan, scaled for 16 x 16 ------------------------------

def icon_vornix(size):
    """Blocks in perspective: a cube and a tetrahedron standing on a board."""
    s = size / 32
    c = Canvas(size, size)
    c.polygon(scaled([(1, 24), (16, 17), (31, 24), (16, 31)], s), "t")       # board
    c.polygon(scaled([(4, 12), (12, 8), (20, 12), (12, 16)], s), "C")       # cube top
    c.polygon(scaled([(4, 12), (12, 16), (12, 27), (4, 23)], s), "B")       # cube left
    c.polygon(scaled([(12, 16), (20, 12), (20, 23), (12, 27)], s), "n")     # cube right
    c.polygon(scaled([(25, 8), (18, 26), (25, 29)], s), "Y")                 # tet front
    c.polygon(scaled([(25, 8), (25, 29), (31, 24)], s), "o")                 # tet side
    if size >= 32:
        c.outline([(4, 12), (12, 8), (20, 12), (20, 23), (12, 27), (4, 23)], "k")
        c.line(4, 12, 12, 16, "k")
        c.line(12, 16, 20, 12, "k")
        c.line(12, 16, 12, 27, "k")
        c.outline([(25, 8), (18, 26), (25, 29), (31, 24)], "k")
        c.line(25, 8, 25, 29, "k")
    return c


def icon_world(size):
    """A small square, a tall rectangle and a triangle outlined on a dark ground."""
    c = Canvas(size, size, "k")
    if size >= 32:
        c.frame(0, 0, 32, 32, "d")
        c.frame(3, 18, 11, 26, "Y")             # small square
        c.frame(13, 5, 20, 26, "C")             # tall rectangle
        c.outline([(25, 10), (21, 25), (29, 25)], "G")  # triangle
    else:
        c.frame(1, 9, 5, 13, "Y")
        c.frame(6, 2, 10, 13, "C")
        c.outline([(13, 5), (11, 12), (15, 12)], "G")
    return c


def icon_sentence(size):
    """A ruled sheet with short letter marks on its lines."""
    c = Canvas(size, size)
    if size >= 32:
        c.rect(5, 1, 27, 31, "w")
        c.frame(5, 1, 27, 31, "k")
        for y in range(7, 29, 4):
            c.line(7, y, 24, y, "s")
        marks = [(8, 7, 4), (14, 7, 3), (19, 7, 4), (8, 11, 6), (16, 11, 3),
                 (8, 15, 3), (13, 15, 5), (20, 15, 3), (8, 19, 5), (15, 19, 4),
                 (8, 23, 4), (14, 23, 6), (8, 27, 3)]
        for x, y, w in marks:
            c.rect(x, y - 2, x + w, y, "n")
    else:
        c.rect(2, 0, 14, 16, "w")
        c.frame(2, 0, 14, 16, "k")
        for y in (4, 7, 10, 13):
            c.line(4, y, 11, y, "s")
            c.line(4, y - 1, 6, y - 1, "n")
            c.line(8, y - 1, 10, y - 1, "n")
    return c


def icon_game(size):
    """A sheet with lettering and a game piece."""
    c = Canvas(size, size)
    if size >= 32:
        c.rect(2, 1, 22, 29, "w")
        c.frame(2, 1, 22, 29, "k")
        for y in range(6, 27, 4):
            c.rect(5, y - 2, 5 + (9 if y % 8 else 13), y, "k")
        # the piece: a pawn in front of the sheet
        c.polygon([(19, 30), (31, 30), (31, 27), (29, 26), (27, 17), (23, 17), (21, 26),
                   (19, 27)], "R")
        c.polygon([(22, 11), (28, 11), (28, 16), (22, 16)], "R")
        c.rect(23, 10, 27, 17, "R")
        c.outline([(19, 30), (31, 30), (31, 27), (29, 26), (27, 17), (23, 17), (21, 26),
                   (19, 27)], "r")
        c.frame(22, 9, 28, 17, "r")
    else:
        c.rect(1, 0, 11, 15, "w")
        c.frame(1, 0, 11, 15, "k")
        for y in (3, 5, 7, 9, 11):
            c.line(3, y, 8, y, "k")
        c.rect(11, 4, 14, 7, "R")
        c.polygon([(10, 15), (16, 15), (16, 13), (14, 8), (12, 8), (10, 13)], "R")
    return c


# ---- Cursors: 32 x 32, black with a white edge, transparent elsewhere --------------------

def outlined(points, hot):
    c = Canvas(32, 32)
    c.polygon(points, "k")
    c.outline([(round(x), round(y)) for x, y in points], "w")
    assert c.rows[hot[1]][hot[0]] != " ", "the hot spot lies on the picture"
    return c


def cursor_right_arrow():
    """An arrow pointing up and to the right, its tip at the hot spot (16, 13)."""
    # Head: a right-angled corner at the tip; shaft running down to the left.
    pts = [(16, 13), (16, 22), (13.5, 19.5), (5, 28), (1, 24), (9.5, 15.5), (7, 13)]
    return outlined(pts, (16, 13))


def cursor_new_sentence():
    """A bent arrow: down, then to the left, its tip at the hot spot (15, 15)."""
    pts = [(15, 15), (21, 9), (21, 13), (25, 13), (25, 2), (29, 2), (29, 17), (21, 17),
           (21, 21)]
    return outlined(pts, (15, 15))


# ---- Monochrome bitmaps: black on white ------------------------------------------------------

def bitmap(width, height, rows):
    c = Canvas(width, height, "w")
    for y, row in enumerate(rows):
        for x, ch in enumerate(row):
            if ch == "#":
                c.put(x, y, "k")
    return c


CHECK = [
    "................",
    "................",
    "..............##",
    ".............###",
    "............###.",
    "...........###..",
    "..........###...",
    ".##......###....",
    ".###....###.....",
    "..###..###......",
    "...######.......",
    "....####........",
    ".....##.........",
    "................",
    "................",
    "................",
]

CROSS = [
    "................",
    "................",
    "..##........##..",
    "..###......###..",
    "...###....###...",
    "....###..###....",
    ".....######.....",
    "......####......",
    "......####......",
    ".....######.....",
    "....###..###....",
    "...###....###...",
    "..###......###..",
    "..##........##..",
    "................",
    "................",
]

RETURN = [
    "..........#.",
    "..........#.",
    "..........#.",
    "...#......#.",
    "..##......#.",
    ".#########..",
    "..##........",
    "...#........",
    "............",
    "............",
]

DELETE = [
    "..........",
    "...#......",
    "..##......",
    ".#########",
    "##########",
    ".#########",
    "..##......",
    "...#......",
    "..........",
]


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "xpm")
    os.makedirs(out, exist_ok=True)
    pictures = {
        "icon5890_32": icon_vornix(32), "icon5890_16": icon_vornix(16),
        "icon5891_32": icon_world(32), "icon5891_16": icon_world(16),
        "icon5892_32": icon_sentence(32), "icon5892_16": icon_sentence(16),
        "gamewndicon_32": icon_game(32), "gamewndicon_16": icon_game(16),
        "rightarrowcursor": cursor_right_arrow(),
        "newsentencecursor": cursor_new_sentence(),
        "sentwndcheck": bitmap(16, 16, CHECK),
        "sentwndx": bitmap(16, 16, CROSS),
        "keyboardreturn": bitmap(12, 10, RETURN),
        "keyboarddelete": bitmap(10, 9, DELETE),
    }
    for name, canvas in pictures.items():
        with open(os.path.join(out, name + ".xpm"), "w") as f:
            f.write(canvas.xpm("xpm_" + name))
    icons = os.path.join(os.path.dirname(out), "icons")
    os.makedirs(icons, exist_ok=True)
    desktop = {"vornix": icon_vornix, "application-x-vornix-world": icon_world,
               "application-x-vornix-sentences": icon_sentence}
    for name, draw in desktop.items():
        for size, (plan, scale) in DESKTOP_SIZES.items():
            with open(os.path.join(icons, f"{name}-{size}.png"), "wb") as f:
                f.write(draw(plan).png(scale))


if __name__ == "__main__":
    main()
