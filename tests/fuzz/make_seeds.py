#!/usr/bin/env python3
"""Writes the seeds of fuzz_model and fuzz_audio_clip that the shipped content does not
give: text glTF files with their buffer and first image in files of their own (made from
shipped models), and small WAV files of every sample format the clip reader takes.

    tests/fuzz/make_seeds.py   # rewrites tests/fuzz/seeds/model/ and seeds/audio_clip/
"""
import json
import math
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parents[2]
SEEDS = ROOT / "tests/fuzz/seeds"
# fuzz_model writes the parts after the first, in order, as these files beside the model.
PART = b"\n--velmora-part--\n"
PART_FILES = ["buffer.bin", "image.png", "sub/more.bin"]


def split_glb(data):
    length = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + length])
    at = 20 + length
    bin_chunk = b""
    if at + 8 <= len(data):
        size = struct.unpack_from("<I", data, at)[0]
        bin_chunk = data[at + 8:at + 8 + size]
    return doc, bin_chunk


def gltf_with_parts(glb):
    doc, blob = split_glb(glb)
    parts = [blob]
    doc["buffers"] = [{"uri": PART_FILES[0], "byteLength": len(blob)}]
    if doc.get("images"):
        image = doc["images"][0]
        if "uri" in image:
            parts.append((ROOT / "content/models" / image["uri"]).read_bytes())
        else:
            view = doc["bufferViews"][image.pop("bufferView")]
            start = view.get("byteOffset", 0)
            parts.append(blob[start:start + view["byteLength"]])
            image.pop("mimeType", None)
        image["uri"] = PART_FILES[1]
    return json.dumps(doc, separators=(",", ":")).encode() + b"".join(PART + p for p in parts)


def wav(rate, channels, bits, frames, tag=1, extensible=False):
    data = bytearray()
    for i in range(frames):
        for c in range(channels):
            v = 0.5 * math.sin(2 * math.pi * 440 * i / rate + c)
            if tag == 3:
                data += struct.pack("<f", v)
            elif bits == 8:
                data += struct.pack("<B", int(128 + v * 127))
            elif bits == 16:
                data += struct.pack("<h", int(v * 32767))
            elif bits == 24:
                data += struct.pack("<i", int(v * 8388607))[:3]
            else:
                data += struct.pack("<i", int(v * 2147483647))
    align = channels * bits // 8
    fmt = struct.pack("<HHIIHH", 0xFFFE if extensible else tag, channels, rate, rate * align, align, bits)
    if extensible:
        fmt += struct.pack("<HHI", 22, bits, 0) + struct.pack("<H", tag) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"LIST" + struct.pack("<I", 4) + b"INFO"
    body += b"data" + struct.pack("<I", len(data)) + bytes(data) + (b"\x00" if len(data) % 2 else b"")
    return b"RIFF" + struct.pack("<I", len(body)) + body


def main():
    for name in ["terrain_flat", "street_lamp", "person_passenger_a"]:
        glb = (ROOT / "content/models" / (name + ".glb")).read_bytes()
        (SEEDS / "model" / (name + ".gltf")).write_bytes(gltf_with_parts(glb))
    clips = {
        "mono16.wav": wav(22050, 1, 16, 200),
        "stereo8.wav": wav(11025, 2, 8, 101),
        "mono24.wav": wav(44100, 1, 24, 150),
        "stereo32.wav": wav(48000, 2, 32, 100),
        "float.wav": wav(44100, 1, 32, 120, tag=3),
        "extensible.wav": wav(44100, 2, 16, 100, extensible=True),
    }
    for name, data in clips.items():
        (SEEDS / "audio_clip" / name).write_bytes(data)


if __name__ == "__main__":
    main()
