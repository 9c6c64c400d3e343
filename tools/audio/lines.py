"""Every spoken line of the game, in one place.

The driving scene's generator (tools/make_driving_fixture.py) writes these words into the
dialogue panels, and the sound generator (tools/audio/make_sounds.py) speaks the same
words into the voice clips, so a panel and its voice never say different things.

LINES: voice clip -> (speaker, words, panel or None, seconds on screen).
  The clip is the name of the voice object and of its clip asset. `panel` is the dialogue
  panel that shows the words while the voice plays (None: the line is heard only). The
  seconds are how long the intro or cutscene keeps the voice object on before the next
  step takes it off: the spoken line must fit in them (tests/content checks it).
PANEL_ONLY: dialogue panels that show words no one speaks.
SPEAKERS: speaker -> how espeak-ng says it (voice, words per minute, pitch 0-99, pitch
  range 0-99), and whether it sounds through a loudspeaker (the announcer).
"""

SPEAKERS = {
    # The bus company's driver, the player's side of every conversation.
    "driver": {"voice": "en-gb+m3", "speed": 165, "pitch": 38, "range": 55},
    # The conductor who rides along.
    "conductor": {"voice": "en-gb-scotland+m7", "speed": 160, "pitch": 52, "range": 60},
    # The customer who orders the bus.
    "customer": {"voice": "en-us+f3", "speed": 168, "pitch": 62, "range": 70},
    # Passengers and people at the roadside.
    "passenger": {"voice": "en-029+m5", "speed": 170, "pitch": 58, "range": 80},
    "bystander": {"voice": "en-gb-x-gbcwmd+m2", "speed": 185, "pitch": 60, "range": 90},
    # The station's loudspeaker.
    "announcer": {"voice": "en-gb-x-rp+f4", "speed": 150, "pitch": 48, "range": 45, "speaker": True},
    # The vegetable seller by the village road.
    "vendor": {"voice": "en-gb-x-gbclan+m4", "speed": 150, "pitch": 45, "range": 95},
}

LINES = {
    # Level 0: the phone order and the showroom.
    "hellosir": ("customer", "Hello sir!", "lvl1pnl1", 2.0),
    "hisir": ("driver", "Hi! How can I help you?", "lvl1pnl2", 2.0),
    "orderdbus": ("customer", "I ordered a bus from your company.", "lvl1pnl3", 4.0),
    "showroom": ("driver", "Please come to the showroom.", "lvl1pnl4", 4.0),
    "justcome": ("customer", "I have just come in.", "lvl1pnl5", 3.0),
    "waitingsound": ("driver", "Please wait a moment.", "pnl9", 3.0),
    "fewmoments": ("conductor", "A few moments, please.", "wi8pnl", 1.5),
    "likethebus": ("driver", "Do you like the bus?", "lvl1pnl6", 3.0),
    "itssame": ("customer", "It's the same one I ordered!", "lvl1pnl7", 3.0),
    # Level 1: the runaway bus and the puncture call.
    "busoutofcontrol": ("bystander", "The bus is out of control!", None, 3.5),
    "dontpanic": ("conductor", "Don't panic! Everybody stay calm.", None, 4.0),
    "puncture": ("customer", "The bus has a puncture! Can you help me?", "lvl2pnl1", 5.5),
    "okay": ("driver", "Okay, I'll bring another one.", "lvl2pnl2", 2.0),
    # Level 3: the refuelling stop.
    "petrolneed": ("conductor", "We need petrol.", "lvl4pnl", 2.0),
    "filltank": ("driver", "Fill the tank, please.", "lvl4pnl2", 2.0),
    # On the road.
    "passangerwaitin": ("conductor", "Passengers are waiting at the next stop.", None, 3.0),
    "dontstopbus": ("passenger", "Don't stop the bus, we are late!", None, 3.0),
    "horrible": ("passenger", "What a horrible road!", None, 3.0),
    "amazingplace": ("passenger", "What an amazing place!", None, 3.0),
    "amazingview": ("passenger", "What an amazing view!", None, 3.0),
    "lookingwowsound": ("passenger", "Wow! Look at that! Isn't it beautiful?", None, 5.0),
    "arivalsound": ("announcer", "Attention please. The bus is arriving at the stop.", None, 4.5),
    # On until the level ends; the applause comes in a second after it starts.
    "congsound": ("announcer", "Congratulations!", None, 2.0),
    "oyebhai": ("bystander", "Hey! Watch out!", None, 1.0),
}

# Lines that a voice speaks with a sound under it: the vegetable seller calls over the
# market (the clip loops while the cutscene lasts).
CALLS = {
    "sabzisound": ("vendor", "Fresh vegetables! Tomatoes, potatoes, onions! Fresh vegetables, cheap and fresh!"),
}

PANEL_ONLY = {
    "pnl8": "*ring ring*",
    "fillerbar": "Filling the tank...",
    "brisvanepnl": "What a beautiful view!",
}


def panel_texts():
    """Dialogue panel -> the words it shows."""
    texts = dict(PANEL_ONLY)
    for clip, (_speaker, words, panel, _seconds) in LINES.items():
        if panel:
            texts[panel] = words
    return texts
