"""PNG files and the pixel work the model textures need, with the standard library only.

An Image is width, height, channels (3 or 4) and a flat bytearray of rows top to bottom.
Everything here is deterministic: noise comes from integer hashing, never from a clock.
"""

import math
import struct
import zlib


class Image:
    def __init__(self, w, h, channels=3, fill=(0, 0, 0, 255)):
        self.w, self.h, self.c = w, h, channels
        self.px = bytearray(bytes(fill[:channels]) * (w * h))

    def get(self, x, y):
        i = (y * self.w + x) * self.c
        return tuple(self.px[i:i + self.c])

    def set(self, x, y, col):
        if 0 <= x < self.w and 0 <= y < self.h:
            i = (y * self.w + x) * self.c
            self.px[i:i + self.c] = bytes(clamp8(v) for v in col[:self.c])

    def rect(self, x0, y0, x1, y1, col):
        """Fills [x0, x1) x [y0, y1), clipped."""
        x0, x1 = max(0, int(x0)), min(self.w, int(x1))
        y0, y1 = max(0, int(y0)), min(self.h, int(y1))
        if x0 >= x1:
            return
        row = bytes(clamp8(v) for v in col[:self.c]) * (x1 - x0)
        for y in range(y0, y1):
            i = (y * self.w + x0) * self.c
            self.px[i:i + len(row)] = row

    def shade(self, fn):
        """Sets every pixel to fn(x, y) (a colour tuple)."""
        c = self.c
        out = self.px
        i = 0
        for y in range(self.h):
            for x in range(self.w):
                col = fn(x, y)
                for k in range(c):
                    v = col[k] if k < len(col) else 255
                    out[i + k] = 0 if v < 0 else 255 if v > 255 else int(v)
                i += c


def clamp8(v):
    v = int(round(v))
    return 0 if v < 0 else 255 if v > 255 else v


def encode(img):
    raw = bytearray()
    stride = img.w * img.c
    for y in range(img.h):
        raw.append(0)
        raw += img.px[y * stride:(y + 1) * stride]
    colour_type = 2 if img.c == 3 else 6

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", img.w, img.h, 8, colour_type, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def read_header(data):
    """(width, height, channels) of a PNG file's bytes; raises ValueError when it is none."""
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    w, h, depth, ctype = struct.unpack(">IIBB", data[16:26])
    channels = {0: 1, 2: 3, 4: 2, 6: 4, 3: 1}.get(ctype)
    if channels is None or depth != 8:
        raise ValueError("unsupported PNG format (depth %d, colour type %d)" % (depth, ctype))
    return w, h, channels


def decode(data):
    """Decodes the 8-bit RGB/RGBA PNG files this tool writes (all filter types)."""
    w, h, c = read_header(data)
    pos, idat = 8, b""
    while pos < len(data):
        n, tag = struct.unpack(">I4s", data[pos:pos + 8])
        if tag == b"IDAT":
            idat += data[pos + 8:pos + 8 + n]
        pos += 12 + n
    raw = zlib.decompress(idat)
    img = Image(w, h, c)
    stride = w * c
    prev = bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - c] if i >= c else 0
            b = prev[i]
            cc = prev[i - c] if i >= c else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - cc
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - cc)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else cc)) & 255
        img.px[y * stride:(y + 1) * stride] = line
        prev = line
    return img


# ---- noise -------------------------------------------------------------------------------

def hash2(x, y, seed=0):
    """A repeatable pseudo-random value in [0, 1) for an integer lattice point."""
    n = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xffffffff
    n = ((n ^ (n >> 13)) * 1274126177) & 0xffffffff
    return ((n ^ (n >> 16)) & 0xffffff) / float(0x1000000)


_lattices = {}


def _lattice(period, seed):
    key = (period, seed)
    t = _lattices.get(key)
    if t is None:
        t = _lattices[key] = [hash2(i % period, i // period, seed) for i in range(period * period)]
    return t


def value_noise(x, y, period, seed=0):
    """Smooth noise that tiles every `period` lattice cells."""
    xi, yi = int(math.floor(x)), int(math.floor(y))
    fx, fy = x - xi, y - yi
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    x0, y0 = xi % period, yi % period
    x1, y1 = (xi + 1) % period, (yi + 1) % period
    t = _lattice(period, seed)
    a, b = t[y0 * period + x0], t[y0 * period + x1]
    c, d = t[y1 * period + x0], t[y1 * period + x1]
    return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy


def fbm(x, y, size, base_period, octaves=4, seed=0):
    """Tileable fractal noise for a texture of `size` pixels; returns roughly [0, 1]."""
    total, amp, norm = 0.0, 1.0, 0.0
    period = base_period
    for o in range(octaves):
        total += amp * value_noise(x * period / size, y * period / size, period, seed + o * 17)
        norm += amp
        amp *= 0.5
        period *= 2
    return total / norm


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


# ---- a 5 x 7 pixel font for signs ---------------------------------------------------------

GLYPHS = {
    "A": ".###.#...##...#######...##...##...#", "B": "####.#...#####.#...##...##...#####.",
    "C": ".###.#...##....#....#....#...#.###.", "D": "####.#...##...##...##...##...#####.",
    "E": "######....####.#....#....#....#####", "F": "######....####.#....#....#....#....",
    "G": ".###.#...##....#.####...##...#.####", "H": "#...##...#######...##...##...##...#",
    "I": ".###...#....#....#....#....#...###.", "J": "..###...#....#....#....#.#..#..##..",
    "K": "#...##..#.#.#..##...#.#..#..#.#...#", "L": "#....#....#....#....#....#....#####",
    "M": "#...###.###.#.##...##...##...##...#", "N": "#...###..##.#.##..###...##...##...#",
    "O": ".###.#...##...##...##...##...#.###.", "P": "####.#...##...#####.#....#....#....",
    "Q": ".###.#...##...##...##.#.##..#..##.#", "R": "####.#...##...#####.#.#..#..#.#...#",
    "S": ".####.....#....###.....#....#####..", "T": "#####..#....#....#....#....#....#..",
    "U": "#...##...##...##...##...##...#.###.", "V": "#...##...##...##...##...#.#.#...#..",
    "W": "#...##...##...##.#.##.#.##.#.#.#.#.", "X": "#...##...#.#.#...#...#.#.#...##...#",
    "Y": "#...##...#.#.#...#....#....#....#..", "Z": "#####....#...#...#...#...#....#####",
    "0": ".###.#...##..###.#.###..##...#.###.", "1": "..#...##....#....#....#....#...###.",
    "2": ".###.#...#....#...#...#...#...#####", "3": "#####...#...#.....#.....##...#.###.",
    "4": "...#...##..#.#.#..#.#####...#....#.", "5": "######....####.....#....##...#.###.",
    "6": "..##..#...#....####.#...##...#.###.", "7": "#####....#...#...#...#....#....#...",
    "8": ".###.#...##...#.###.#...##...#.###.", "9": ".###.#...##...#.####....#...#..##..",
    " ": "." * 35, "-": "..........#####....................", ".": "..............................##...",
    "'": "..#....#...........................", "&": ".##..#..#.#.#...#...#.#.##..#..##.#",
}


def text_width(text, scale):
    return (len(text) * 6 - 1) * scale


def draw_text(img, text, x, y, scale, col):
    """Draws text with its top-left corner at (x, y); each font pixel is scale x scale."""
    for k, ch in enumerate(text.upper()):
        g = GLYPHS.get(ch, GLYPHS[" "])
        for gy in range(7):
            for gx in range(5):
                if g[gy * 5 + gx] == "#":
                    img.rect(x + (k * 6 + gx) * scale, y + gy * scale,
                             x + (k * 6 + gx + 1) * scale, y + (gy + 1) * scale, col)


def draw_text_centred(img, text, cx, cy, scale, col):
    draw_text(img, text, int(cx - text_width(text, scale) / 2), int(cy - 7 * scale / 2), scale, col)
