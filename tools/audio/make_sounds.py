#!/usr/bin/env python3
"""Makes every sound file of the shipped game under content/sounds/ (the build runs it).

    python3 tools/audio/make_sounds.py --tool build/velmora-sounds [--out content/sounds] [--force]

- voices/: each line of tools/audio/lines.py spoken by espeak-ng in its speaker's voice,
  trimmed and normalised by velmora-sounds (a line too long for its time on screen is
  spoken faster until it fits); the vegetable seller's calls over a market murmur;
- music/: the tunes of tools/audio/compose.py, written as one MIDI file, rendered by
  fluidsynth with the MuseScore General soundfont, cut apart and folded into seamless
  loops by velmora-sounds;
- effects/: the synthesised effects of velmora-sounds, and crowd murmurs made of many
  quiet espeak-ng voices.

Nothing is redone when the inputs (these tools, the synthesis sources, the programs'
versions) are unchanged: a stamp file under the output folder holds their hash.
"""

import argparse
import concurrent.futures
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import clips  # noqa: E402
import compose  # noqa: E402
from lines import CALLS, LINES, SPEAKERS  # noqa: E402

SOUNDFONTS = ["/usr/share/sounds/sf3/MuseScore_General_Lite.sf3", "/usr/share/sounds/sf3/MuseScore_General.sf3",
              "/usr/share/sounds/sf2/MuseScore_General_Lite.sf2"]
FIT_MARGIN = 0.15  # a voice ends this long before its panel goes
MAX_SPEED = 260

# Snatches of talk for the murmur of a crowd: too many and too quiet to make out.
BABBLE = [
    ("en-gb+m1", "Where does this bus go today? I think it goes to the market."),
    ("en-us+f2", "My sister lives near the station, we visit her every week."),
    ("en-gb-scotland+m4", "Have you seen the price of tomatoes this morning?"),
    ("en-029+f4", "The children are coming home from school at four."),
    ("en-gb-x-rp+m6", "It was raining all night, the road is full of water."),
    ("en-us+m2", "Let us wait here, the next one will come soon."),
    ("en-gb-x-gbclan+f1", "I bought a new scarf, do you like the colour?"),
    ("en-gb+f5", "Tell him to meet us by the old bridge after lunch."),
]


class Fault(Exception):
    pass


def run(cmd):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if p.returncode != 0:
        raise Fault("%s failed (%d): %s" % (" ".join(cmd), p.returncode, p.stderr.strip()))
    return p.stdout


def seconds_of(tool_output):
    return float(tool_output.split()[-2])


def espeak(voice, speed, pitch, words, out):
    run(["espeak-ng", "-v", voice, "-s", str(int(speed)), "-p", str(int(pitch)), "-a", "150", "-w", out, words])


def make_voice(tool, tmp, out_dir, clip):
    speaker, words, _panel, fits = LINES[clip]
    s = SPEAKERS[speaker]
    speed = s["speed"]
    raw = os.path.join(tmp, clip + ".raw.wav")
    out = os.path.join(out_dir, "voices", clip + ".wav")
    extra = ["--loudspeaker"] if s.get("speaker") else []
    limit = fits - FIT_MARGIN
    for _ in range(6):
        espeak(s["voice"], speed, s["pitch"], words, raw)
        took = seconds_of(run([tool, "voice", raw, out] + extra))
        if took <= limit:
            return "%s %.2f s (of %.2f) at %d wpm" % (clip, took, fits, speed)
        if speed >= MAX_SPEED:
            break
        speed = min(MAX_SPEED, speed * took / limit * 1.04)
    raise Fault("%s: \"%s\" takes %.2f s, more than the %.2f s it is on screen" % (clip, words, took, fits))


def make_call(tool, tmp, out_dir, clip):
    speaker, words = CALLS[clip]
    s = SPEAKERS[speaker]
    lead = os.path.join(tmp, clip + ".lead.wav")
    espeak(s["voice"], s["speed"], s["pitch"], words, lead)
    return run([tool, "crowd", os.path.join(out_dir, "voices", clip + ".wav"), "14", "--lead", lead] + babble(tmp)).strip()


_babble_files = []


def babble(tmp):
    return _babble_files


def make_babble(tmp):
    for k, (voice, words) in enumerate(BABBLE):
        f = os.path.join(tmp, "babble%d.wav" % k)
        espeak(voice, 170, 40 + 6 * k, words, f)
        _babble_files.append(f)


def make_crowd(tool, tmp, out_dir, clip):
    return run([tool, "crowd", os.path.join(out_dir, "effects", clip + ".wav"), str(clips.CROWDS[clip])] + babble(tmp)).strip()


def make_effect(tool, out_dir, effect):
    return run([tool, "effect", effect, os.path.join(out_dir, "effects", effect + ".wav")]).strip()


def make_music(tool, tmp, out_dir, soundfont):
    tunes = sorted(set(clips.MUSIC.values()))
    data, places = compose.compose_set(tunes)
    mid = os.path.join(tmp, "tunes.mid")
    wav = os.path.join(tmp, "tunes.wav")
    with open(mid, "wb") as f:
        f.write(data)
    run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", "44100", "-F", wav, soundfont, mid])
    done = []
    for tune in tunes:
        start, loop = places[tune]
        once = ["--once"] if tune in clips.JINGLES else []
        done.append(run([tool, "music", wav, os.path.join(out_dir, "music", tune + ".wav"), "%.6f" % start, "%.6f" % loop]
                        + once).strip())
    return done


def inputs_hash(soundfont):
    """What the sounds are made from: these tools, the synthesis sources, the programs."""
    h = hashlib.sha256()
    sources = [os.path.join(HERE, n) for n in sorted(os.listdir(HERE)) if n.endswith((".py", ".cpp"))]
    synth = os.path.join(ROOT, "engine", "audio")
    sources += [os.path.join(synth, n) for n in sorted(os.listdir(synth)) if n.endswith((".h", ".cpp"))]
    for path in sources:
        with open(path, "rb") as f:
            h.update(os.path.basename(path).encode() + f.read())
    h.update(soundfont.encode())
    for prog in ("espeak-ng", "fluidsynth"):
        h.update(run([prog, "--version"]).encode())
    return h.hexdigest()


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--tool", required=True, help="the velmora-sounds program")
    ap.add_argument("--out", default=os.path.join(ROOT, "content", "sounds"))
    ap.add_argument("--force", action="store_true", help="remake everything")
    ap.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    args = ap.parse_args(argv)
    missing = [p for p in ("espeak-ng", "fluidsynth") if not shutil.which(p)]
    soundfont = next((f for f in SOUNDFONTS if os.path.exists(f)), None)
    if missing or not soundfont:
        what = missing + ([] if soundfont else ["musescore-general-soundfont-small"])
        print("make_sounds: missing %s (scripts/install-deps.sh installs them)" % ", ".join(what), file=sys.stderr)
        return 2
    if not os.path.exists(args.tool):
        print("make_sounds: %s: no such program" % args.tool, file=sys.stderr)
        return 2
    stamp = os.path.join(args.out, ".made")
    digest = inputs_hash(soundfont)
    expected = [os.path.join(args.out, clips.file_of(c)[len("sounds/"):]) for c in clips.all_clips()]
    if not args.force and os.path.exists(stamp) and all(os.path.exists(f) for f in expected):
        with open(stamp) as f:
            if f.read().strip() == digest:
                print("make_sounds: %s is up to date" % os.path.relpath(args.out))
                return 0
    for sub in ("voices", "music", "effects"):
        os.makedirs(os.path.join(args.out, sub), exist_ok=True)
    if os.path.exists(stamp):
        os.remove(stamp)
    with tempfile.TemporaryDirectory(prefix="velmora-sounds-") as tmp:
        try:
            make_babble(tmp)
            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                jobs = [pool.submit(make_music, args.tool, tmp, args.out, soundfont)]
                jobs += [pool.submit(make_voice, args.tool, tmp, args.out, c) for c in sorted(LINES)]
                jobs += [pool.submit(make_call, args.tool, tmp, args.out, c) for c in sorted(CALLS)]
                jobs += [pool.submit(make_crowd, args.tool, tmp, args.out, c) for c in sorted(clips.CROWDS)]
                jobs += [pool.submit(make_effect, args.tool, args.out, e) for e in sorted(set(clips.EFFECTS.values()))]
                for j in jobs:
                    r = j.result()
                    for line in (r if isinstance(r, list) else [r]):
                        print("  " + line)
        except Fault as e:
            print("make_sounds: " + str(e), file=sys.stderr)
            return 1
    # What each voice says and how long it may take, for the tests of the shipped sounds.
    table = {clip: {"speaker": sp, "words": words, "panel": panel, "seconds": fits}
             for clip, (sp, words, panel, fits) in LINES.items()}
    with open(os.path.join(args.out, "voices", "lines.json"), "w") as f:
        json.dump(table, f, indent=1, sort_keys=True)
    absent = [f for f in expected if not os.path.exists(f)]
    if absent:
        print("make_sounds: not made: " + ", ".join(absent), file=sys.stderr)
        return 1
    with open(stamp, "w") as f:
        f.write(digest + "\n")
    print("make_sounds: %d clips in %s" % (len(expected), os.path.relpath(args.out)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
