"""What every clip of the shipped scenes is made of.

The scene generators (tools/make_driving_fixture.py, tools/frontend_scenes.py) take the
clip assets from here, and tools/audio/make_sounds.py makes exactly the files they name
(under content/sounds/, produced by the build, not kept in the repository).

A clip asset is {"file": "sounds/...wav", "group": "voice" | "music" | "cue" | "effect"};
the group tells the mixer which ducking applies: music gives way to voices and to cues
(the win and loss jingles, the crash). The bus engine is no file: {"synth": "diesel"} is
synthesised while the game runs, from the bus's speed and throttle.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lines import CALLS, LINES  # noqa: E402

# Effect clips: clip name -> synthesised effect (velmora-sounds effects).
EFFECTS = {
    "ringingsound": "ring",
    "sound1": "beep", "sound2": "beep", "sound3": "beephigh",
    "timersound": "clocktick",
    "seatbeltsound": "seatbelt",
    "dooropn": "dooropen", "dooropnsound1": "chimeup",
    "doorclosed": "doorclose", "doorclosed1": "chimedown",
    "animalsound": "animals", "stonesound": "rockfall",
    "clap": "applause", "nightsound": "crickets",
    "traffic": "traffic", "rain": "rain", "thunder1": "thunder1", "thunder2": "thunder2", "birds": "birds",
    "horn": "horn", "starter": "starter", "brakehiss": "brakehiss", "indicator": "indicator", "crash": "crash",
    "click": "click", "coin": "coin",
}

# Murmurs of many voices: clip name -> seconds of the loop.
CROWDS = {"crowd": 12.0, "stationcrowd": 16.0}

# Tunes (tools/audio/compose.py): clip name -> tune.
MUSIC = {
    "menutune": "menutune", "titletune": "titletune",
    "music_gameplaymusic": "gameplaymusic", "music_gameplaymusic2": "gameplaymusic2",
    "music_nightmusic": "nightmusic", "music_mode3music": "mode3music",
    "music_bgmusic0": "bgmusic0", "music_bgmusic1": "bgmusic1", "music_bgmusic2": "bgmusic2",
    "winsound": "winsound", "losssound": "losssound",
}
JINGLES = {"winsound", "losssound"}  # play once; every other tune loops
# Moments the music gives way to, as it does to the voices: the level's ending and the crash.
CUES = {"crash"}

# Clips whose sources loop while their object is on.
LOOPING = {"ringingsound", "timersound", "animalsound", "nightsound", "traffic", "rain", "birds", "indicator",
           "crowd", "stationcrowd", "sabzisound"} | (set(MUSIC) - JINGLES)


def file_of(clip):
    if clip in LINES or clip in CALLS:
        return "sounds/voices/%s.wav" % clip
    if clip in MUSIC:
        return "sounds/music/%s.wav" % MUSIC[clip]
    if clip in EFFECTS:
        return "sounds/effects/%s.wav" % EFFECTS[clip]
    if clip in CROWDS:
        return "sounds/effects/%s.wav" % clip
    raise KeyError("no sound is made for the clip %r (tools/audio/clips.py)" % clip)


def group_of(clip):
    if clip in LINES:
        return "voice"
    if clip in JINGLES or clip in CUES:
        return "cue"
    if clip in MUSIC:
        return "music"
    return "effect"


def asset(clip):
    """The scene's clip asset for `clip`."""
    if clip == "engine":
        return {"synth": "diesel", "group": "effect"}
    return {"file": file_of(clip), "group": group_of(clip)}


def all_clips():
    return sorted(set(LINES) | set(CALLS) | set(EFFECTS) | set(CROWDS) | set(MUSIC))
