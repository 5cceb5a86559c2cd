#!/usr/bin/env python3
"""Encodes a grey-level PNG drawing as a line-art picture asset of the creative minigames.

    scripts/line_art_asset.py DRAWING.png OUT.asset.json [--name NAME]

An authoring tool, not part of the game. Black is ink and white is paper; greys between are the
anti-aliased edges, rounded to the four values the run format holds (0 ink, 1 and 2 edges,
3 paper). Colour drawings are read by their luminance, and transparent pixels lie over white
paper. The asset is a TuffinWickley.Minigames.Coloring.TextureRLEAsset: _bpp 2, the rows from
the bottom one up, as runs of 1 to 64 equal values (one byte each, value << 6 | length - 1)
after a little-endian int32 run count. Pictures are held to 8192 pixels a side and 16777216
pixels, as the game holds them.

Only what the PNG standard requires of a plain drawing is read: 8-bit samples, grey, grey with
alpha, RGB or RGBA, not interlaced.
"""

import argparse
import json
import struct
import sys
import zlib
from pathlib import Path

MAX_SIDE = 8192
MAX_PIXELS = 4096 * 4096
CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}  # colour type: samples per pixel


def fail(message):
    sys.exit(f"line_art_asset: {message}")


def read_chunks(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail("not a PNG file")
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if len(body) != length:
            fail("the file is cut short")
        yield kind, body
        at += 12 + length


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def unfilter(raw, width, height, bpp):
    stride = width * bpp
    rows = []
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = raw[at]
        row = bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                row[i] = (row[i] + paeth(left, up, corner)) & 0xFF
            elif kind != 0:
                fail(f"unknown row filter {kind}")
        rows.append(row)
        previous = row
    return rows


def grey_levels(path):
    """The drawing's grey levels, 0 (black) to 255 (white), top row first."""
    header = None
    compressed = bytearray()
    for kind, body in read_chunks(Path(path).read_bytes()):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        fail("no image header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        fail("only 8-bit, non-interlaced grey, grey-alpha, RGB or RGBA drawings are read")
    if not (0 < width <= MAX_SIDE and 0 < height <= MAX_SIDE and width * height <= MAX_PIXELS):
        fail(f"a drawing of {width} x {height} pixels is larger than the game allows")
    channels = CHANNELS[colour]
    rows = unfilter(zlib.decompress(bytes(compressed)), width, height, channels)
    levels = []
    for row in rows:
        line = []
        for x in range(width):
            px = row[x * channels:(x + 1) * channels]
            if colour in (0, 4):
                grey = px[0]
            else:
                grey = round(0.299 * px[0] + 0.587 * px[1] + 0.114 * px[2])
            if colour in (4, 6):
                alpha = px[-1]
                grey = (grey * alpha + 255 * (255 - alpha) + 127) // 255  # over white paper
            line.append(grey)
        levels.append(line)
    return width, height, levels


def encode(values):
    runs = bytearray()
    at = 0
    while at < len(values):
        length = 1
        while at + length < len(values) and length < 64 and values[at + length] == values[at]:
            length += 1
        runs.append(values[at] << 6 | (length - 1))
        at += length
    return struct.pack("<i", len(runs)) + bytes(runs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("drawing", help="a grey-level PNG")
    parser.add_argument("output", help="the asset file to write (*.asset.json)")
    parser.add_argument("--name", help="the asset's name (the picture name), the file's stem by default")
    args = parser.parse_args()

    width, height, levels = grey_levels(args.drawing)
    values = []
    for line in reversed(levels):  # the bottom row first
        values.extend((grey * 3 + 127) // 255 for grey in line)
    asset = {"type": "TuffinWickley.Minigames.Coloring.TextureRLEAsset"}
    if args.name:
        asset["name"] = args.name
    asset["fields"] = {"_width": width, "_height": height, "_bpp": 2, "_data": list(encode(values))}
    Path(args.output).write_text(json.dumps(asset, separators=(", ", ": ")) + "\n")


if __name__ == "__main__":
    main()
