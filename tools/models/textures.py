"""The procedural textures the models use, each a power-of-two PNG made from noise, shapes
and the sign font. TEXTURES maps a file name (without .png) to the function making it."""

import math

from png import Image, fbm, hash2, mix, draw_text_centred, text_width, draw_text


def asphalt():
    s = 256
    img = Image(s, s)
    def f(x, y):
        n = fbm(x, y, s, 8, 4, 1)
        grain = hash2(x, y, 7)
        v = 62 + 34 * n + (14 if grain > 0.93 else 0) - (10 if grain < 0.05 else 0)
        return (v, v, v * 1.04)
    img.shade(f)
    return img


def grass():
    s = 256
    img = Image(s, s)
    def f(x, y):
        n = fbm(x, y, s, 6, 4, 11)
        g = hash2(x, y, 3)
        base = mix((58, 96, 38), (92, 132, 52), n)
        k = 0.85 + 0.3 * g
        return (base[0] * k, base[1] * k, base[2] * k)
    img.shade(f)
    return img


def dirt():
    s = 128
    img = Image(s, s)
    img.shade(lambda x, y: mix((112, 88, 62), (150, 124, 90), fbm(x, y, s, 6, 4, 21) * (0.8 + 0.4 * hash2(x, y, 5))))
    return img


def kerb():
    # Kerb stones 1 m long: the texture is 1 m by 0.25 m of stone repeated, with joints.
    img = Image(128, 32)
    def f(x, y):
        n = fbm(x, y, 128, 8, 3, 31)
        v = 150 + 50 * n
        if x % 64 < 2:
            v -= 55
        return (v, v, v * 0.97)
    img.shade(f)
    return img


def paving():
    # Sidewalk slabs of 0.5 m; the texture covers 2 m.
    s = 128
    img = Image(s, s)
    def f(x, y):
        n = fbm(x, y, s, 8, 3, 41)
        slab = hash2(x // 32, y // 32, 9)
        v = 150 + 30 * n + 18 * slab
        if x % 32 < 2 or y % 32 < 2:
            v -= 50
        return (v, v * 0.97, v * 0.92)
    img.shade(f)
    return img


def plaster(base=(226, 214, 190)):
    def make():
        s = 128
        img = Image(s, s)
        img.shade(lambda x, y: mix(base, (base[0] * 0.82, base[1] * 0.82, base[2] * 0.82), fbm(x, y, s, 8, 4, 51)))
        return img
    return make


def brick():
    # Bricks 0.25 x 0.083 m; the texture covers 1 m.
    s = 128
    img = Image(s, s)
    def f(x, y):
        row = y // 11
        off = 16 if row % 2 else 0
        bx = (x + off) // 32
        b = hash2(bx, row, 61)
        n = fbm(x, y, s, 16, 2, 62)
        if y % 11 < 2 or (x + off) % 32 < 2:
            return (190 - 20 * n, 184 - 20 * n, 172 - 20 * n)
        return (150 + 40 * b + 20 * n, 66 + 20 * b + 10 * n, 48 + 12 * b)
    img.shade(f)
    return img


def facade_windows(lit):
    """Four bays by four storeys of 3 m (12 m square) of apartment windows. The lit version
    is the emissive map: black wall, a warm glow in some windows."""
    def make():
        s = 256
        img = Image(s, s)
        cell = s // 4
        for by in range(4):
            for bx in range(4):
                x0, y0 = bx * cell, by * cell
                wx0, wx1 = x0 + 14, x0 + cell - 14
                wy0, wy1 = y0 + 12, y0 + cell - 20
                on = hash2(bx, by, 71) > 0.45
                if lit:
                    if on:
                        warm = hash2(bx, by, 72)
                        img.rect(wx0, wy0, wx1, wy1, mix((255, 196, 110), (255, 232, 170), warm))
                        img.rect(wx0, wy0, wx1, wy0 + 6, (150, 110, 60))  # curtain rail shadow
                    continue
                if bx == 0 and by == 0:
                    img.rect(x0, y0, x0 + cell, y0 + cell, (0, 0, 0))
                for y in range(y0, y0 + cell):
                    for x in range(x0, x0 + cell):
                        n = fbm(x, y, s, 8, 3, 73)
                        img.set(x, y, mix((206, 196, 178), (176, 166, 150), n))
                img.rect(wx0 - 3, wy0 - 3, wx1 + 3, wy1 + 6, (238, 236, 230))        # frame
                img.rect(wx0 - 5, wy1 + 3, wx1 + 5, wy1 + 8, (150, 146, 140))        # sill
                sky = mix((70, 92, 118), (120, 146, 170), hash2(bx, by, 74))
                for y in range(wy0, wy1):
                    t = (y - wy0) / max(1, wy1 - wy0)
                    img.rect(wx0, y, wx1, y + 1, mix(sky, (40, 52, 68), t))
                if on:
                    img.rect(wx0, wy0, wx1, wy0 + 8, (200, 170, 120))                 # curtain
                img.rect((wx0 + wx1) // 2 - 1, wy0, (wx0 + wx1) // 2 + 2, wy1, (238, 236, 230))  # mullion
        return img
    return make


SHOP_SIGNS = [("BAKERY", (186, 60, 44), (255, 240, 210)), ("CAFE", (40, 96, 70), (250, 240, 200)),
              ("MARKET", (36, 72, 150), (255, 255, 255)), ("PHARMACY", (40, 140, 80), (255, 255, 255)),
              ("BOOKS", (110, 50, 110), (255, 230, 120)), ("BUS STATION", (20, 40, 90), (255, 210, 40)),
              ("FUEL", (200, 40, 30), (255, 255, 255)), ("ZOO", (60, 110, 40), (255, 230, 120)),
              ("ROAD CLOSED", (230, 230, 230), (200, 20, 20)), ("BUS STOP", (20, 90, 40), (255, 255, 255)),
              ("HOTEL", (30, 30, 30), (255, 200, 80)), ("SHOWROOM", (200, 30, 30), (255, 255, 255)),
              ("TUNNEL", (20, 60, 140), (255, 255, 255)), ("BANK", (20, 40, 60), (230, 200, 120)),
              ("GROCER", (230, 140, 30), (255, 255, 255)), ("VILLAGE", (90, 70, 40), (255, 240, 200))]


def signs():
    """An atlas of sixteen sign boards, one per 32-pixel row, 512 wide (16:1 boards)."""
    img = Image(512, 512)
    for i, (text, bg, fg) in enumerate(SHOP_SIGNS):
        y0 = i * 32
        img.rect(0, y0, 512, y0 + 32, bg)
        img.rect(0, y0, 512, y0 + 2, (30, 30, 30))
        img.rect(0, y0 + 30, 512, y0 + 32, (30, 30, 30))
        sc = 3 if text_width(text, 3) < 480 else 2
        draw_text_centred(img, text, 256, y0 + 16, sc, fg)
    return img


def sign_rect(i, w=16.0, h=1.0):
    """UV rect (u0, v0, u1, v1) of board i of the sign atlas for a board w x h metres: the
    middle of the 16:1 row cut to the board's shape, so lettering keeps its proportions."""
    half = min(0.5, w / h / 32)
    return (0.5 - half, i * 32 / 512, 0.5 + half, (i + 1) * 32 / 512)


def sign_index(text):
    return [t for t, _, _ in SHOP_SIGNS].index(text)


def marking_bus():
    """Yellow "BUS" / "STOP" road lettering with alpha, two lines, nearest word at the bottom."""
    img = Image(128, 128, 4, (0, 0, 0, 0))
    draw_text_centred(img, "STOP", 64, 34, 5, (242, 192, 26, 255))
    draw_text_centred(img, "BUS", 64, 94, 5, (242, 192, 26, 255))
    return img


def arrow_board():
    """A chevron board: black ground, three yellow chevrons pointing right, 128 x 64."""
    img = Image(128, 64)
    img.rect(0, 0, 128, 64, (20, 20, 20))
    for k in range(3):
        x0 = 18 + k * 34
        for y in range(6, 58):
            d = abs(y - 32)
            img.rect(x0 + (26 - d) * 0.8 - 10, y, x0 + (26 - d) * 0.8 + 6, y + 1, (255, 205, 20))
    img.rect(0, 0, 128, 3, (240, 240, 240))
    img.rect(0, 61, 128, 64, (240, 240, 240))
    return img


DEST = ["12 CITY CENTRE", "HILL LINE", "NOT IN SERVICE", "SHOWROOM"]


def destination():
    """Destination sign boards, 256 x 32 each: amber LED text on black."""
    img = Image(256, 128)
    for i, text in enumerate(DEST):
        y0 = i * 32
        img.rect(0, y0, 256, y0 + 32, (12, 10, 8))
        sc = 2
        w = text_width(text, sc)
        tx = 128 - w // 2
        draw_text(img, text, tx, y0 + 9, sc, (255, 170, 30))
        # LED dot look: darken every other pixel row
        for y in range(y0, y0 + 32, 2):
            for x in range(256):
                r, g, b = img.get(x, y)
                img.set(x, y, (r * 0.6, g * 0.6, b * 0.6))
    return img


def plate():
    """A number plate, 128 x 32: black characters on white with a thin border."""
    img = Image(128, 32)
    img.rect(0, 0, 128, 32, (30, 30, 30))
    img.rect(2, 2, 126, 30, (245, 245, 240))
    draw_text_centred(img, "VB 2026", 64, 16, 2, (20, 20, 20))
    return img


def plate_rect():
    return (0.0, 0.0, 1.0, 1.0)


def dest_rect(i):
    return (0.0, i * 32 / 128, 1.0, (i + 1) * 32 / 128)


def livery(base, stripe, accent, name):
    """A bus side, 512 x 128 for the bus's length by its height (top row at the roof): body
    colour, a stripe under the windows, a swoosh and the operator's name over the windows.
    The window band is left to the glass geometry."""
    def make():
        img = Image(512, 128)
        def f(x, y):
            c = base
            if 84 <= y < 96:
                c = stripe
            # a swoosh rising to the rear (left of the image is the bus front on its left side)
            t = x / 512
            yc = 112 - 40 * t * t
            if yc - 6 <= y < yc + 6 and x > 160:
                c = accent
            if y >= 120:
                c = (48, 48, 50)
            return c
        img.shade(f)
        # the operator's name in the band over the windows, clear of doors and wheel arches
        draw_text(img, name, 150, 1, 2, stripe)
        return img
    return make


def foliage():
    """Leaf clusters with alpha for cut-out tree crowns: 256 square, RGBA."""
    s = 256
    img = Image(s, s, 4, (0, 0, 0, 0))
    for k in range(900):
        cx = hash2(k, 1, 81) * s
        cy = hash2(k, 2, 81) * s
        # Leaves crowd to the middle so the card's edge is ragged, not square.
        dx, dy = cx - s / 2, cy - s / 2
        if math.hypot(dx, dy) > s * 0.47:
            continue
        r = 5 + 6 * hash2(k, 3, 81)
        shade = hash2(k, 4, 81)
        col = mix((40, 86, 30), (110, 160, 60), shade)
        for y in range(int(cy - r), int(cy + r) + 1):
            for x in range(int(cx - r), int(cx + r) + 1):
                if (x - cx) ** 2 + ((y - cy) * 1.4) ** 2 <= r * r:
                    img.set(x, y, col + (255,))
    return img


def bark():
    s = 64
    img = Image(s, s)
    img.shade(lambda x, y: mix((70, 50, 34), (112, 84, 58), value_stripes(x, y, s)))
    return img


def value_stripes(x, y, s):
    return 0.5 + 0.5 * math.sin(x * 0.9 + 3 * fbm(x, y, s, 4, 3, 91)) * (0.6 + 0.4 * hash2(x, y, 92))


def rock():
    s = 128
    img = Image(s, s)
    def f(x, y):
        n = fbm(x, y, s, 6, 5, 101)
        v = 100 + 90 * n
        return (v * 1.02, v * 0.98, v * 0.9)
    img.shade(f)
    return img


def chainlink():
    """Fence mesh with alpha: 64 square covering 1 m (diamond wire)."""
    s = 64
    img = Image(s, s, 4, (0, 0, 0, 0))
    for y in range(s):
        for x in range(s):
            a = (x + y) % 16
            b = (x - y) % 16
            if a < 2 or b < 2:
                img.set(x, y, (170, 174, 176, 255))
    return img


def balloon():
    s = 128
    img = Image(s, s)
    cols = [(220, 40, 40), (250, 200, 40), (40, 110, 200), (250, 250, 250)]
    img.shade(lambda x, y: cols[(x * 8 // s) % 4] if y > 10 else (90, 50, 30))
    return img


def wood():
    s = 64
    img = Image(s, s)
    img.shade(lambda x, y: mix((120, 82, 48), (160, 116, 72), 0.5 + 0.5 * math.sin(y * 0.6 + 4 * fbm(x, y, s, 4, 3, 111))))
    return img


def animal(base, spots):
    def make():
        s = 64
        img = Image(s, s)
        def f(x, y):
            if spots and fbm(x, y, s, 4, 2, 121) > 0.55:
                return spots
            return mix(base, (base[0] * 0.85, base[1] * 0.85, base[2] * 0.85), hash2(x, y, 122))
        img.shade(f)
        return img
    return make


def zebra():
    s = 64
    img = Image(s, s)
    def f(x, y):
        t = math.sin((x + 6 * fbm(x, y, s, 4, 2, 125)) * 2 * math.pi * 6 / s)
        return (236, 236, 230) if t > -0.1 else (22, 22, 22)
    img.shade(f)
    return img


def soot():
    s = 64
    img = Image(s, s)
    img.shade(lambda x, y: mix((22, 20, 18), (90, 60, 40), fbm(x, y, s, 4, 4, 131) ** 2))
    return img


# ---- particle sprites for the renderer's weather and effects (not used by the models) ----

def fx_smoke():
    s = 64
    img = Image(s, s, 4, (0, 0, 0, 0))
    def f(x, y):
        d = math.hypot(x - 31.5, y - 31.5) / 31.5
        n = fbm(x, y, s, 4, 3, 141)
        a = max(0.0, 1 - d) ** 1.5 * (0.55 + 0.45 * n)
        v = 200 + 40 * n
        return (v, v, v, 255 * a)
    img.shade(f)
    return img


def fx_flame():
    s = 64
    img = Image(s, s, 4, (0, 0, 0, 0))
    def f(x, y):
        t = y / 63.0                                   # 0 at the tip, 1 at the base
        half = 4 + 26 * math.sin(math.pi * min(1.0, t * 0.95)) ** 0.8
        d = abs(x - 31.5) / half
        n = fbm(x, y, s, 4, 3, 151)
        a = max(0.0, 1 - d) * min(1.0, t * 1.6) * (0.6 + 0.4 * n)
        col = mix((255, 80, 10), (255, 230, 120), max(0.0, 1 - d) * t)
        return col + (255 * min(1.0, a * 1.4),)
    img.shade(f)
    return img


def fx_spark():
    s = 32
    img = Image(s, s, 4, (0, 0, 0, 0))
    img.shade(lambda x, y: (255, 240, 180, 255 * max(0.0, 1 - math.hypot(x - 15.5, y - 15.5) / 15.5) ** 2))
    return img


def fx_rain():
    img = Image(16, 64, 4, (0, 0, 0, 0))
    img.shade(lambda x, y: (200, 210, 230, 200 * max(0.0, 1 - abs(x - 7.5) / 2.5) * math.sin(math.pi * y / 63)))
    return img


def fx_snow():
    s = 32
    img = Image(s, s, 4, (0, 0, 0, 0))
    img.shade(lambda x, y: (255, 255, 255, 255 * min(1.0, 1.6 * max(0.0, 1 - math.hypot(x - 15.5, y - 15.5) / 12))))
    return img


TEXTURES = {
    "fx_smoke": fx_smoke, "fx_flame": fx_flame, "fx_spark": fx_spark, "fx_rain": fx_rain, "fx_snow": fx_snow,
    "asphalt": asphalt, "grass": grass, "dirt": dirt, "kerb": kerb, "paving": paving,
    "plaster": plaster(), "plaster_blue": plaster((170, 190, 206)), "plaster_ochre": plaster((222, 180, 110)),
    "brick": brick,
    "facade_windows": facade_windows(False), "facade_windows_lit": facade_windows(True),
    "signs": signs, "destination": destination,
    "livery_city": livery((246, 196, 30), (30, 60, 120), (220, 70, 40), "VELMORA CITY"),
    "livery_coach": livery((240, 240, 236), (20, 110, 80), (40, 160, 110), "HILL LINE"),
    "livery_showroom": livery((210, 40, 40), (250, 250, 250), (40, 40, 40), "VELMORA"),
    "livery_traffic": livery((40, 106, 190), (250, 250, 250), (250, 200, 40), "VELMORA TRANSIT"), "plate": plate,
    "foliage": foliage, "bark": bark, "rock": rock, "chainlink": chainlink, "balloon": balloon,
    "wood": wood, "hide_giraffe": animal((222, 176, 80), (130, 80, 40)),
    "hide_elephant": animal((140, 138, 134), None), "hide_zebra": zebra,
    "soot": soot, "marking_bus": marking_bus, "arrow_board": arrow_board,
}
