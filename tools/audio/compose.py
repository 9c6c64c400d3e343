"""The game's music, composed as General MIDI files (standard library only).

Each tune is a few numbers (tempo, key, scale, chord progression, instruments, drum
pattern, seed); `compose(name)` turns them into a type-1 MIDI file: a melody built from
two four-bar phrases (A A' B A), chords, a bass line and drums. make_sounds.py renders the
file with fluidsynth and folds the tail over the start, so the tune loops without a seam.

    python3 tools/audio/compose.py NAME OUT.mid     writes one tune
"""

import random
import struct
import sys

PPQ = 480
MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
DORIAN = [0, 2, 3, 5, 7, 9, 10]
MIXOLYDIAN = [0, 2, 4, 5, 7, 9, 10]

# General MIDI programs used here.
PIANO, EPIANO, VIBES, MARIMBA, NYLON, STEEL, CLEAN = 0, 4, 11, 12, 24, 25, 27
BASS, FINGERBASS, STRINGS, WARMPAD = 32, 33, 48, 89
TRUMPET, TROMBONE, BRASS, CLARINET, FLUTE, WHISTLE = 56, 57, 61, 71, 73, 78
ACCORDION, HARMONICA, BANJO, SITAR = 21, 22, 105, 104

# Drum notes (channel 10).
KICK, SNARE, RIM, HAT, OPENHAT, RIDE, SHAKER, TAMB, CLAP = 36, 38, 37, 42, 46, 51, 70, 54, 39

# Tunes: tempo (beats per minute), key (MIDI note of the tonic, near middle C), scale,
# progression (scale degrees from 0, one chord a bar, eight bars, played twice), melody,
# chord and bass programs, chord style, drum pattern, melody density, seed, loop (False
# for a jingle that plays once).
TUNES = {
    "menutune": dict(tempo=112, key=60, scale=MAJOR, prog=[0, 4, 5, 3, 0, 4, 3, 4], lead=FLUTE, chords=PIANO,
                     bass=FINGERBASS, style="stride", drums="pop", density=0.6, seed=11),
    "titletune": dict(tempo=100, key=67, scale=MAJOR, prog=[0, 3, 4, 0, 5, 3, 1, 4], lead=TRUMPET, chords=STRINGS,
                      bass=BASS, style="pad", drums="march", density=0.5, seed=5),
    "gameplaymusic": dict(tempo=120, key=62, scale=MAJOR, prog=[0, 0, 3, 4, 5, 3, 0, 4], lead=EPIANO, chords=STEEL,
                          bass=FINGERBASS, style="strum", drums="drive", density=0.7, seed=21),
    "gameplaymusic2": dict(tempo=116, key=57, scale=DORIAN, prog=[0, 3, 0, 6, 0, 3, 4, 6], lead=FLUTE, chords=MARIMBA,
                           bass=FINGERBASS, style="arp", drums="drive", density=0.65, seed=34),
    "nightmusic": dict(tempo=76, key=64, scale=MINOR, prog=[0, 5, 2, 6, 0, 5, 3, 4], lead=VIBES, chords=WARMPAD,
                       bass=BASS, style="pad", drums="none", density=0.45, seed=8),
    "mode3music": dict(tempo=126, key=65, scale=MIXOLYDIAN, prog=[0, 0, 6, 3, 0, 4, 6, 0], lead=HARMONICA,
                       chords=BANJO, bass=BASS, style="strum", drums="shuffle", density=0.7, seed=47),
    "bgmusic0": dict(tempo=104, key=59, scale=MINOR, prog=[0, 5, 6, 4, 0, 5, 3, 4], lead=SITAR, chords=NYLON,
                     bass=FINGERBASS, style="arp", drums="tabla", density=0.6, seed=63),
    "bgmusic1": dict(tempo=118, key=61, scale=MAJOR, prog=[0, 4, 5, 3, 0, 4, 1, 4], lead=CLARINET, chords=ACCORDION,
                     bass=BASS, style="stride", drums="pop", density=0.65, seed=72),
    "bgmusic2": dict(tempo=96, key=63, scale=DORIAN, prog=[0, 6, 3, 0, 0, 6, 4, 4], lead=WHISTLE, chords=CLEAN,
                     bass=FINGERBASS, style="arp", drums="shuffle", density=0.55, seed=91),
    # Jingles: the victory fanfare and the fail phrase.
    "winsound": dict(tempo=132, key=60, scale=MAJOR, lead=TRUMPET, chords=BRASS, bass=BASS, drums="fill",
                     jingle=[(0, 0.5), (2, 0.5), (4, 0.5), (7, 1.5), (4, 0.5), (7, 3.0)],
                     jingle_chords=[(0, 2.0), (3, 1.0), (4, 0.5), (0, 3.0)], seed=1, loop=False),
    "losssound": dict(tempo=84, key=55, scale=MINOR, lead=TROMBONE, chords=STRINGS, bass=BASS, drums="none",
                      jingle=[(4, 0.75), (3, 0.75), (2, 0.75), (1, 0.75), (0, 3.0)],
                      jingle_chords=[(0, 1.5), (5, 1.5), (4, 0.5), (0, 3.0)], seed=2, loop=False),
}

TAIL_SECONDS = 3.0  # rendered past the loop point so the reverb's tail can be folded back


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self):
        self.events = []  # (tick, order, bytes)

    def note(self, tick, length, channel, pitch, velocity):
        pitch = max(0, min(127, pitch))
        velocity = max(1, min(127, int(velocity)))
        self.events.append((tick, 1, bytes([0x90 | channel, pitch, velocity])))
        self.events.append((tick + max(1, length), 0, bytes([0x80 | channel, pitch, 0])))

    def program(self, channel, program):
        self.events.append((0, -1, bytes([0xC0 | channel, program])))

    def control(self, tick, channel, number, value):
        self.events.append((tick, -1, bytes([0xB0 | channel, number, value])))

    def meta(self, tick, kind, data):
        self.events.append((tick, -2, bytes([0xFF, kind]) + varlen(len(data)) + data))

    def encode(self, end_tick):
        body = b""
        last = 0
        for tick, _order, data in sorted(self.events, key=lambda e: (e[0], e[1])):
            body += varlen(tick - last) + data
            last = tick
        body += varlen(max(0, end_tick - last)) + b"\xff\x2f\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + body


def degree_note(key, scale, degree, octave=0):
    o, d = divmod(degree, len(scale))
    return key + 12 * (o + octave) + scale[d]


def triad(key, scale, degree):
    return [degree_note(key, scale, degree + k) for k in (0, 2, 4)]


def phrase(rng, key, scale, prog, density):
    """Four bars of melody over four chords: (tick offset in the phrase, length, pitch)."""
    notes = []
    position = 4  # scale degree, near the top of the octave
    for bar, chord in enumerate(prog):
        tones = [chord + k for k in (0, 2, 4, 7)]
        beat = 0.0
        while beat < 4.0:
            strong = beat in (0.0, 2.0)
            length = rng.choice([0.5, 0.5, 1.0, 1.0, 1.5, 2.0]) if rng.random() < density else 1.0
            length = min(length, 4.0 - beat)
            if strong or rng.random() < 0.4:
                position = min(tones, key=lambda t: abs(t - position) + rng.random() * 2.5)
            else:
                position += rng.choice([-1, 1, 1, -2, 2])
            position = max(0, min(11, position))
            if rng.random() < 0.12 and not strong:
                beat += length  # a rest
                continue
            notes.append((int((bar * 4 + beat) * PPQ), int(length * PPQ * 0.92), degree_note(key, scale, position, 1)))
            beat += length
    return notes


def drums(track, bars, pattern, rng):
    ch = 9
    eighth = PPQ // 2
    for bar in range(bars):
        t0 = bar * 4 * PPQ
        fill = bar % 8 == 7
        for e in range(8):
            t = t0 + e * eighth
            if pattern == "pop":
                if e in (0, 4): track.note(t, eighth, ch, KICK, 96)
                if e in (2, 6): track.note(t, eighth, ch, SNARE, 84)
                track.note(t, eighth // 2, ch, HAT, 62 if e % 2 else 74)
            elif pattern == "drive":
                if e in (0, 3, 4) or (fill and e == 7): track.note(t, eighth, ch, KICK, 100)
                if e in (2, 6): track.note(t, eighth, ch, SNARE, 90)
                track.note(t, eighth // 2, ch, OPENHAT if e == 7 else HAT, 70)
            elif pattern == "shuffle":
                swing = t + (eighth // 3 if e % 2 else 0)
                if e in (0, 4): track.note(t, eighth, ch, KICK, 92)
                if e in (2, 6): track.note(t, eighth, ch, RIM, 80)
                track.note(swing, eighth // 2, ch, SHAKER, 60)
            elif pattern == "tabla":
                # Hand drums: low and high bongos and congas in a lilting pattern.
                if e in (0, 3, 6): track.note(t, eighth, ch, 64, 96)
                if e in (2, 5): track.note(t, eighth, ch, 63, 80)
                if e in (1, 4, 7): track.note(t, eighth // 2, ch, 60 + (e % 2), 64)
            elif pattern == "march":
                if e in (0, 4): track.note(t, eighth, ch, KICK, 90)
                if e % 2 == 0: track.note(t, eighth // 2, ch, SNARE, 54 + 20 * (e == 2 or e == 6))
            if pattern != "none" and fill and e >= 6:
                track.note(t + eighth // 2, eighth // 2, ch, SNARE, 80)


def compose(name):
    tune = TUNES[name]
    rng = random.Random(tune["seed"])
    key, scale, tempo = tune["key"], tune["scale"], tune["tempo"]
    lead, chords, bass, drum = Track(), Track(), Track(), Track()
    lead.program(0, tune["lead"])
    chords.program(1, tune["chords"])
    bass.program(2, tune["bass"])
    for t, ch in ((lead, 0), (chords, 1), (bass, 2)):
        t.control(0, ch, 91, 50)  # reverb send
        t.control(0, ch, 7, 100 if ch != 0 else 110)

    if "jingle" in tune:
        tick = 0
        for degree, beats in tune["jingle"]:
            length = int(beats * PPQ)
            lead.note(tick, int(length * 0.95), 0, degree_note(key, scale, degree, 1), 110)
            tick += length
        end = tick
        tick = 0
        for degree, beats in tune["jingle_chords"]:
            length = int(beats * PPQ)
            for p in triad(key, scale, degree):
                chords.note(tick, int(length * 0.97), 1, p, 80)
            bass.note(tick, int(length * 0.9), 2, degree_note(key, scale, degree, -2), 95)
            tick += length
        if tune["drums"] == "fill":
            for k in range(4):
                drum.note(k * PPQ // 4, PPQ // 4, 9, SNARE, 70 + 10 * k)
            drum.note(PPQ * 2, PPQ, 9, 49, 100)  # crash cymbal on the top note
        loop_ticks = max(end, tick)
    else:
        prog = tune["prog"]
        a = phrase(rng, key, scale, prog[:4], tune["density"])
        b = phrase(rng, key, scale, prog[4:], tune["density"])
        a2 = [(t, l, p + (2 if k == len(a) - 1 else 0)) for k, (t, l, p) in enumerate(a)]
        bar = 4 * PPQ
        sections = [(a, prog[:4]), (a2, prog[:4]), (b, prog[4:]), (a, prog[:4])]
        bars = 4 * len(sections)
        for s, (mel, chs) in enumerate(sections):
            base = s * 4 * bar
            accent = 105 if s % 4 != 2 else 96
            for t, l, p in mel:
                lead.note(base + t, l, 0, p, accent - rng.randint(0, 14))
            for k, degree in enumerate(chs):
                t0 = base + k * bar
                tones = triad(key, scale, degree)
                style = tune["style"]
                if style == "pad":
                    for p in tones:
                        chords.note(t0, bar - 10, 1, p, 64)
                elif style == "stride":
                    for beat in range(4):
                        if beat % 2:
                            for p in tones:
                                chords.note(t0 + beat * PPQ, PPQ // 2, 1, p, 70)
                elif style == "strum":
                    for beat, vel in ((0, 78), (1.5, 62), (2, 72), (3, 60), (3.5, 58)):
                        for j, p in enumerate(tones):
                            chords.note(t0 + int(beat * PPQ) + 12 * j, PPQ // 2, 1, p, vel)
                elif style == "arp":
                    seq = tones + [tones[0] + 12, tones[2]] + tones[1:] + [tones[0] + 12]
                    for j in range(8):
                        chords.note(t0 + j * PPQ // 2, PPQ // 2 - 10, 1, seq[j % len(seq)], 64 + 8 * (j % 2 == 0))
                root = degree_note(key, scale, degree, -2)
                fifth = degree_note(key, scale, degree + 4, -2)
                bass.note(t0, PPQ - 20, 2, root, 98)
                bass.note(t0 + PPQ * 3 // 2, PPQ // 2 - 10, 2, root, 80)
                bass.note(t0 + 2 * PPQ, PPQ - 20, 2, fifth, 90)
                nxt = chs[(k + 1) % len(chs)]
                bass.note(t0 + 3 * PPQ, PPQ - 20, 2, degree_note(key, scale, nxt, -2) - 1 if rng.random() < 0.5 else root + 12, 84)
        drums(drum, bars, tune["drums"], rng)
        loop_ticks = bars * bar
    loop = loop_ticks * 60.0 / (tempo * PPQ)
    events = []
    for t in (lead, chords, bass, drum):
        for tick, order, data in t.events:
            events.append((tick * 60.0 / (tempo * PPQ), order, data))
    return events, loop


# The whole set is written as one MIDI file at a fixed tempo, each tune after the last
# one's tail, so the renderer loads the sound font once; the tunes are cut apart after.
SET_TEMPO = 120
SET_PPQ = 960
GAP_SECONDS = 1.0


def compose_set(names):
    """One MIDI file holding every tune in `names`: (bytes, {name: (start s, loop s)})."""
    per_second = SET_PPQ * SET_TEMPO / 60.0
    track = Track()
    track.meta(0, 0x51, struct.pack(">I", int(60_000_000 / SET_TEMPO))[1:])
    track.meta(0, 0x58, bytes([4, 2, 24, 8]))
    at = 0.5
    places = {}
    for name in names:
        events, loop = compose(name)
        places[name] = (at, loop)
        for ch in range(16):
            track.events.append((int(at * per_second) - 2, -3, bytes([0xB0 | ch, 121, 0])))  # reset controllers
        for seconds, order, data in events:
            track.events.append((int(round((at + seconds) * per_second)), order, data))
        at += loop + TAIL_SECONDS + GAP_SECONDS
    end = int(at * per_second)
    track.events.append((end, -1, bytes([0xBF, 7, 0])))
    data = b"MThd" + struct.pack(">IHHH", 6, 0, 1, SET_PPQ) + track.encode(end)
    return data, places


def main(argv):
    if len(argv) != 2 or argv[0] not in TUNES:
        print("usage: compose.py NAME OUT.mid   (NAME one of %s)" % ", ".join(TUNES), file=sys.stderr)
        return 2
    data, places = compose_set([argv[0]])
    with open(argv[1], "wb") as f:
        f.write(data)
    print("%s: starts at %.3f s, loops after %.3f s" % ((argv[1],) + places[argv[0]]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
