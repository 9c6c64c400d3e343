"""The colour palette: every plain material (one colour, no texture, no glow, opaque) is a
swatch of one 128 x 128 texture, so a model's plain parts share one primitive and one draw.

Colours in the material library are written as they should look on screen (sRGB); the
palette stores them so, and glTF colour factors get them converted to linear."""

from png import Image

SWATCH = 8
GRID = 16
_slots = {}


def plain(m):
    return (m.texture is None and m.emissive_texture is None and not any(m.emissive) and m.alpha == "OPAQUE")


def assign(materials):
    """Gives every plain material of the library a swatch, in name order (so the palette is
    the same whichever models are written)."""
    _slots.clear()
    names = sorted(n for n, m in materials.items() if plain(m))
    if len(names) > GRID * GRID:
        raise ValueError("palette holds %d colours, %d plain materials" % (GRID * GRID, len(names)))
    for i, n in enumerate(names):
        _slots[n] = (i, materials[n].color)


def uv(name):
    """Texture coordinate of a material's swatch centre."""
    i, _ = _slots[name]
    return ((i % GRID + 0.5) / GRID, (i // GRID + 0.5) / GRID)


def has(name):
    return name in _slots


def image():
    img = Image(GRID * SWATCH, GRID * SWATCH, 3, (255, 0, 255, 255))
    for i, col in _slots.values():
        x, y = (i % GRID) * SWATCH, (i // GRID) * SWATCH
        img.rect(x, y, x + SWATCH, y + SWATCH, tuple(c * 255 for c in col[:3]))
    return img


def to_linear(c):
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
