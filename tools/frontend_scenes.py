#!/usr/bin/env python3
"""Writes the front-end scenes of the shipped game: content/scenes/Splashads.json,
Splash.json, Mainmanue.json and levelsceen.json, laid out on the 1280 x 720 canvas.

Run from the repository root after changing the layout here:  tools/frontend_scenes.py
The files it writes are the ones the game loads; edit this script, not them.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "audio"))
import clips  # noqa: E402  what each clip is made of (tools/audio/clips.py)

SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "scenes")

NIGHT = [0.06, 0.09, 0.16, 1]
PANEL = [0.11, 0.17, 0.29, 0.96]
TILE = [0.20, 0.33, 0.52, 1]
GOLD = [0.98, 0.76, 0.20, 1]
GREEN = [0.25, 0.72, 0.36, 1]
SHADE = [0.02, 0.02, 0.04, 0.62]
GREY = [0.62, 0.66, 0.72, 1]
WHITE = [1, 1, 1, 1]

# The least a finger needs: 9 mm on a 5-inch 16:9 phone held sideways, whose 720 canvas
# rows span 62.3 mm (104 rows), with a little to spare. Every button, field and slider
# is at least this tall and this wide.
FINGER = 106


# ---- building blocks ----

def obj(name, components=(), children=(), active=True):
    o = {"name": name}
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def image(rect, color, clicks=True):
    """An image; `clicks=False` for a mark over a button, which lets the clicks through."""
    c = {"type": "Image", "rect": rect, "color": color}
    if not clicks:
        c["raycastTarget"] = False
    return c


def text(rect, words, size=24, color=WHITE):
    return {"type": "Text", "rect": rect, "text": words, "size": size, "color": color}


def label(name, rect, words, size=24, color=WHITE, active=True):
    return obj(name, [text(rect, words, size, color)], active=active)


def call(target, op, arg=None):
    a = {"target": target, "call": op}
    if arg is not None:
        a["arg"] = arg
    return a


def show(target, on):
    return {"target": target, "setActive": on}


def button(name, rect, words, actions, extra=()):
    assert rect[2] >= FINGER and rect[3] >= FINGER, name + " is smaller than a fingertip"
    return obj(name, [{"type": "Button", "rect": rect, "label": words, "onClick": actions}, *extra])


def backdrop(name="background"):
    return obj(name, [image([0, 0, 1280, 720], NIGHT)])


def full_panel(name, words):
    """A full-screen notice panel, hidden until a sequence shows it."""
    return obj(name, [image([0, 0, 1280, 720], [0.03, 0.04, 0.08, 0.97])],
               [label("caption", [390, 320, 500, 80], words, 40)], active=False)


def scene(name, objects, assets=None):
    s = {"format": "velmora-scene/1", "name": name, "objects": objects}
    if assets:
        s["assets"] = assets
    return s


# ---- level tiles and the three display marks ----

def level_tiles(panel, positions, size=(140, 110)):
    """Level buttons plus the marks of the level display. The marks are siblings named as
    the display's array slots, so entry k of `locklevels` is "locklevels[k]".

    Each mark is a strip along the bottom of its tile, clear of the level's number: a
    grey "locked" strip, the gold "next" strip drawn over it (the next level to play keeps
    its lock entry, so its strip must cover the lock's), and a green "done" badge in the
    top corner. None lets the tile go dark: every tile reads, and every one can be pressed."""
    w, h = size
    strip = 24 if h < 100 else 28
    tiles, locks, done, nexts = [], [], [], []
    for k, (x, y) in enumerate(positions):
        tiles.append(button("level%dbtn" % (k + 1), [x, y, w, h], str(k + 1),
                            [call("Menu", "Mainmanue.levelfunction", k)]))
        bar = [x + 6, y + h - strip - 4, w - 12, strip]
        # As built: every level but the first marked locked, none completed, the first next.
        locks.append(obj("locklevels", [image(bar, [0.08, 0.1, 0.16, 0.85], clicks=False)],
                         [label("text", bar, "locked", 16, GREY)], active=(k != 0)))
        done.append(obj("completelevels", [image([x + w - 34, y + 6, 28, 28], GREEN, clicks=False)],
                        [label("text", [x + w - 34, y + 6, 28, 28], "ok", 15)], active=False))
        nexts.append(obj("seletedlevels", [image(bar, GOLD, clicks=False)],
                         [label("text", bar, "next", 16, [0.07, 0.09, 0.16, 1])],
                         active=(k == 0)))
    arrays = {slot: [panel + "/" + slot + ("[%d]" % k if k else "") for k in range(len(positions))]
              for slot in ("locklevels", "completelevels", "seletedlevels")}
    return tiles + locks + done + nexts, arrays


def grid_positions():
    """City line (levels 1-5) on the top row, hill line (levels 6-12) below."""
    top = [(250 + k * 160, 196) for k in range(5)]
    bottom = [(90 + k * 160, 362) for k in range(7)]
    return top + bottom


ROUTE_TILE = FINGER


def route_positions():
    """The twelve stops of the route map: the city line (levels 1-5) along the top row, left
    to right, then the hill line (levels 6-12) back along the bottom row, clear of the
    banners (top 48 px in the middle, bottom-left 420 x 48)."""
    top = [(440 + k * 160, 170) for k in range(5)]
    bottom = [(1080 - k * 160, 430) for k in range(7)]
    return top + bottom


def route_roads(positions, size=ROUTE_TILE):
    """Road pieces joining each stop to the next, tile edge to tile edge: straight along a
    row, and down the right-hand side where the route turns back."""
    half, lane = size // 2, 14
    roads = []
    for k in range(len(positions) - 1):
        (x0, y0), (x1, y1) = positions[k], positions[k + 1]
        if y0 == y1:
            left, right = min(x0, x1) + size, max(x0, x1)
            roads.append([left, y0 + half - lane // 2, right - left, lane])
        else:
            roads.append([x0 + half - lane // 2, y0 + size, lane, y1 - y0 - size])
    return roads


def sounds(music_clip):
    return obj("Sounds", [{"type": "AudioSystemSet", "MusicClip": "Sounds/menumusic", "SoundClip": "Sounds/click"}],
               [obj("menumusic", [{"type": "AudioSource", "clip": music_clip, "loop": True, "volume": 0.8}]),
                obj("click", [{"type": "AudioSource", "clip": "click", "playOnAwake": False, "volume": 0.8}])])


MENU_CLIPS = {"clips": {"menutune": clips.asset("menutune"), "click": clips.asset("click")}}
CLICK = {"target": "Sounds/click", "call": "AudioSource.Play"}


def with_clicks(objects):
    """Every button of these objects clicks when pressed, before it does anything else."""
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "Button":
                c["onClick"] = [CLICK, *c["onClick"]]
        with_clicks(o.get("children", []))
    return objects


# ---- the scenes ----

def splashads():
    return scene("Splashads", [
        obj("CallAds", [{"type": "CallAds"}]),
        obj("Boot", [{"type": "splashads"}]),
        obj("UI", children=[
            backdrop(),
            label("caption", [390, 300, 500, 80], "Velmora Bus", 56, GOLD),
            label("note", [540, 600, 200, 40], "starting...", 22, GREY)])])


def splash():
    policy = ("Velmora Bus shows ads and counts how it is played. "
              "The privacy policy says what is collected and why.")
    return scene("Splash", with_clicks([
        obj("Title", [{"type": "loading", "privcy": "UI/privcy", "music": "music", "velmora": "UI/velmora"},
                      {"type": "ImgShow1"}]),
        obj("UI", children=[
            backdrop(),
            obj("velmora", [image([290, 60, 700, 240], PANEL)], [
                label("name", [340, 90, 600, 90], "Velmora Bus", 72, GOLD),
                label("tagline", [340, 200, 600, 50], "Twelve routes. One driver's seat.", 28)], active=False),
            # The buttons end above the bottom-left banner (from row 672).
            obj("privcy", [image([240, 320, 800, 330], PANEL)], [
                label("text", [270, 340, 740, 100], policy, 22),
                button("policybtn", [300, 514, 300, FINGER], "Privacy policy", [call("Title", "loading.PrivacyPolicy")]),
                button("okbtn", [680, 514, 300, FINGER], "OK", [show("UI/privcy", False)])], active=False)]),
        obj("music", [{"type": "AudioSource", "clip": "titletune", "loop": True}], active=False),
        # The chosen volumes apply here too: the title tune as music, the buttons' click.
        obj("Sounds", [{"type": "AudioSystemSet", "MusicClip": "music", "SoundClip": "Sounds/click"}], [
            obj("click", [{"type": "AudioSource", "clip": "click", "playOnAwake": False, "volume": 0.8}])])]),
        {"clips": {"titletune": clips.asset("titletune"), "click": clips.asset("click")}})


def name_field(field, rect, suggestion):
    x, y, w, h = rect
    assert w >= FINGER and h >= FINGER, field + " is smaller than a fingertip"
    base = "UI/profilepnl/" + field
    return obj(field, [{"type": "InputField", "rect": rect, "textComponent": base + "/typed",
                        "placeholder": base + "/suggested"}],
               [obj("typed", [text([x + 12, y + 10, w - 24, h - 20], "", 26)]),
                obj("suggested", [text([x + 12, y + 10, w - 24, h - 20], suggestion, 26, GREY)])])


def mainmanue():
    tiles, arrays = level_tiles("UI/levelpnl", grid_positions())
    menu = {"type": "Mainmanue",
            "Nametext": "UI/profilepnl/namefield/typed", "Nameholder": "UI/profilepnl/namefield/suggested",
            "Menunameholder": "UI/manuepnl/Menunameholder",
            "Nametext1": "UI/profilepnl/namefield1/typed", "Nameholder1": "UI/profilepnl/namefield1/suggested",
            "Menunameholder1": "UI/manuepnl/Menunameholder1",
            "Loadingpanal": "UI/Loadingpanal", "comercialpnl": "UI/comercialpnl", "adslodingpnl": "UI/adslodingpnl",
            "levelpnl": "UI/levelpnl", "modepanel": "UI/modepanel", "manuepnl": "UI/manuepnl",
            "setingpnl": "UI/setingpnl", "profilepnl": "UI/profilepnl", **arrays}
    vol = "UI/setingpnl/volume"
    profile = obj("profilepnl", [image([190, 60, 900, 540], PANEL), {"type": "Rectangleads1"}], [
        label("title", [340, 76, 600, 50], "Who is on board today?", 34, GOLD),
        label("drivertag", [230, 140, 200, FINGER], "Driver", 24, GREY),
        name_field("namefield", [440, 140, 600, FINGER], "Driver"),
        label("conductortag", [230, 266, 200, FINGER], "Conductor", 24, GREY),
        name_field("namefield1", [440, 266, 600, FINGER], "Conductor"),
        button("savebtn", [490, 412, 300, 120], "Save",
               [call("Menu", "Mainmanue.Name_save"), show("UI/profilepnl", False), show("UI/manuepnl", True)])])
    links_y = 560  # above the bottom-left banner (from 672)
    main = obj("manuepnl", children=[
        label("title", [390, 50, 500, 80], "Velmora Bus", 60, GOLD),
        obj("Menunameholder", [text([40, 30, 320, 36], "", 24)]),
        obj("Menunameholder1", [text([40, 70, 320, 36], "", 22, GREY)]),
        button("playbtn", [490, 136, 300, 130], "Play", [show("UI/manuepnl", False), call("Menu", "Mainmanue.playadd")]),
        button("settingsbtn", [490, 284, 300, FINGER], "Settings",
               [show("UI/manuepnl", False), call("Menu", "Mainmanue.setingadd")]),
        button("profilebtn", [490, 408, 300, FINGER], "Profile", [show("UI/manuepnl", False), show("UI/profilepnl", True)]),
        # Exit is away from where Save sits on the profile panel, and asks first.
        button("exitbtn", [1080, 60, 160, FINGER], "Exit", [show("UI/manuepnl/exitpnl", True)]),
        button("ratebtn", [40, links_y, 200, FINGER], "Rate us", [call("Menu", "Mainmanue.RateUs")]),
        button("morebtn", [260, links_y, 200, FINGER], "Our games", [call("Menu", "Mainmanue.More")]),
        button("moregamebtn", [480, links_y, 200, FINGER], "Velmora Taxi", [call("Menu", "Mainmanue.MoreGame")]),
        button("adbtn", [700, links_y, 200, FINGER], "Velmora Truck", [call("Menu", "Mainmanue.ad")]),
        button("privacybtn", [1040, links_y, 200, FINGER], "Privacy", [call("Menu", "Mainmanue.PrivacyPolicy")]),
        obj("exitpnl", [image([0, 0, 1280, 720], [0.02, 0.03, 0.06, 0.75]), image([390, 200, 500, 320], PANEL)], [
            label("question", [420, 226, 440, 90], "Leave Velmora Bus?", 34, GOLD),
            button("yesbtn", [420, 370, 200, FINGER], "Yes, exit", [call("Menu", "Mainmanue.Exit")]),
            button("nobtn", [660, 370, 200, FINGER], "No", [show("UI/manuepnl/exitpnl", False)])], active=False)],
        active=False)
    settings = obj("setingpnl", [image([190, 36, 900, 630], PANEL)], [
        label("title", [540, 50, 200, 50], "Settings", 34, GOLD),
        label("controlstag", [230, 110, 200, FINGER], "Controls", 24),
        # The scheme in use shows as chosen (the stored "control": 1 buttons, else the wheel).
        obj("touchbtn", [{"type": "Button", "rect": [440, 110, 260, FINGER], "label": "Buttons",
                          "onClick": [call("Menu", "Mainmanue.btncontrol")], "chosenSetting": "control", "chosenValue": 1}]),
        obj("steeringbtn", [{"type": "Button", "rect": [720, 110, 330, FINGER], "label": "Steering wheel",
                             "onClick": [call("Menu", "Mainmanue.steeringcntrl")], "chosenSetting": "control",
                             "chosenValue": 0}]),
        label("graphicstag", [230, 232, 200, FINGER], "Graphics", 24),
        button("qualitybtn", [440, 232, 610, FINGER], "Pick detail for this phone", [call("Menu", "Mainmanue.quality")]),
        label("qualitynote", [440, 340, 610, 28], "Lower detail on phones with less than 2.5 GB of memory", 18, GREY),
        # Music and sound side by side, each slider a finger tall.
        obj("volume", [{"type": "AudioSystem1", "Music": vol + "/musicslider", "Sound": vol + "/soundslider",
                        "MusicClip": "Sounds/menumusic", "SoundClip": "Sounds/click"}], [
            label("musictag", [230, 374, 400, 34], "Music", 24),
            obj("musicslider", [{"type": "Slider", "rect": [230, 410, 400, FINGER], "value": 1,
                                 "onPress": [call(vol, "AudioSystem1.Button", 1)]}]),
            label("soundtag", [650, 374, 400, 34], "Sound", 24),
            obj("soundslider", [{"type": "Slider", "rect": [650, 410, 400, FINGER], "value": 1,
                                 "onPress": [call(vol, "AudioSystem1.Button", 2)]}])]),
        button("backbtn", [540, 536, 200, FINGER], "Back", [show("UI/setingpnl", False), show("UI/manuepnl", True)])],
        active=False)
    modes = obj("modepanel", [image([190, 90, 900, 540], PANEL)], [
        label("title", [440, 110, 400, 50], "Choose your line", 34, GOLD),
        button("mode1btn", [260, 220, 360, 240], "City line",
               [show("UI/modepanel", False), call("Menu", "Mainmanue.modeadd")]),
        button("mode2btn", [660, 220, 360, 240], "Hill line", [call("UI/modepanel/mode2btn", "modeselection.modeadd")],
               extra=[{"type": "modeselection"}]),
        label("citytag", [260, 466, 360, 34], "levels 1-5, through town", 20, GREY),
        label("hilltag", [660, 466, 360, 34], "levels 6-12, on the route map", 20, GREY),
        button("backbtn", [540, 508, 200, FINGER], "Back", [show("UI/modepanel", False), show("UI/manuepnl", True)])],
        active=False)
    levels = obj("levelpnl", [image([40, 96, 1200, 540], PANEL)], [
        label("title", [440, 106, 400, 50], "Choose a level", 34, GOLD),
        label("citytag", [250, 158, 400, 34], "City line", 22, GREY),
        label("hilltag", [90, 324, 400, 34], "Hill line", 22, GREY),
        *tiles,
        button("backbtn", [540, 506, 200, FINGER], "Back",
               [show("UI/levelpnl", False), call("Menu", "Mainmanue.levelsbackadd")])], active=False)
    return scene("Mainmanue", with_clicks([
        obj("Menu", [menu]),
        sounds("menutune"),
        obj("UI", children=[
            backdrop(), profile, main, settings, modes, levels,
            full_panel("comercialpnl", "Advertisement"),
            full_panel("adslodingpnl", "Getting ready..."),
            full_panel("Loadingpanal", "Loading level...")])]), MENU_CLIPS)


def levelsceen():
    tiles, arrays = level_tiles("UI/levelpnl", route_positions(), size=(ROUTE_TILE, ROUTE_TILE))
    menu = {"type": "Mainmanue",
            "Menunameholder": "UI/header/Menunameholder", "Menunameholder1": "UI/header/Menunameholder1",
            "Loadingpanal": "UI/Loadingpanal", "comercialpnl": "UI/comercialpnl", "adslodingpnl": "UI/adslodingpnl",
            "levelpnl": "UI/levelpnl", **arrays}
    road = [obj("road%d" % k, [image(r, GREY)]) for k, r in enumerate(route_roads(route_positions()))]
    return scene("levelsceen", with_clicks([
        obj("Menu", [menu]),
        sounds("menutune"),
        obj("UI", children=[
            backdrop(),
            obj("header", children=[
                label("title", [440, 60, 400, 60], "Route map", 44, GOLD),
                label("citytag", [440, 134, 400, 30], "City line: levels 1-5", 22, GREY),
                label("hilltag", [120, 394, 400, 30], "Hill line: levels 6-12", 22, GREY),
                obj("Menunameholder", [text([40, 30, 320, 36], "", 24)]),
                obj("Menunameholder1", [text([40, 70, 320, 36], "", 22, GREY)])]),
            obj("levelpnl", children=[*road, *tiles]),
            button("backbtn", [1040, 560, 200, FINGER], "Back", [call("UI/backbtn", "mapback.backadd")],
                   extra=[{"type": "mapback"}]),
            full_panel("comercialpnl", "Advertisement"),
            full_panel("adslodingpnl", "Getting ready..."),
            full_panel("Loadingpanal", "Loading level...")])]), MENU_CLIPS)


# ---- output: short arrays and small objects on one line ----

def fmt(v, ind=0, width=110):
    one = json.dumps(v, ensure_ascii=False)
    if len(one) + ind <= width or not isinstance(v, (dict, list)) or not v:
        return one
    pad = " " * (ind + 2)
    if isinstance(v, dict):
        items = [pad + json.dumps(k) + ": " + fmt(x, ind + 2, width) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * ind + "}"
    return "[\n" + ",\n".join(pad + fmt(x, ind + 2, width) for x in v) + "\n" + " " * ind + "]"


def main():
    for s in (splashads(), splash(), mainmanue(), levelsceen()):
        path = os.path.join(SCENES, s["name"] + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(fmt(s) + "\n")
        print("wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
