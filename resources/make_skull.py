#!/usr/bin/env python3
"""Turns the skull's text pixel source into the 8-bit BMP and icon the program carries.

The source has legend lines `C = R G B  name` (one character per colour), then the grid:
one line per pixel row, top row first. Lines starting with ';' are comments.
"""
import argparse
import os
import re
import struct
import sys
import zlib
from collections import Counter

SIZE = 32
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
WHITE_PIXELS = 152  # the background, which the icon lets show through
LEGEND = re.compile(r"^(\S) = (\d+) (\d+) (\d+)\b")


class SourceError(Exception):
    pass


def read_source(path):
    """Returns (colours, rows): colours maps a character to (r, g, b) in legend order."""
    colours, rows = {}, []
    with open(path, encoding="ascii") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\r\n")
            if not line or line.startswith(";"):
                continue
            legend = LEGEND.match(line)
            if legend and not rows:
                char, rgb = legend[1], tuple(int(v) for v in legend.group(2, 3, 4))
                if char in colours:
                    raise SourceError(f"line {number}: colour '{char}' is defined twice")
                if rgb in colours.values():
                    raise SourceError(f"line {number}: colour {rgb} is defined twice")
                if max(rgb) > 255:
                    raise SourceError(f"line {number}: colour value above 255")
                colours[char] = rgb
            else:
                rows.append((number, line))
    return colours, rows


def pixels_of(colours, rows):
    """Validates the grid and returns it as rows of (r, g, b)."""
    if len(rows) != SIZE:
        raise SourceError(f"the grid has {len(rows)} rows, not {SIZE}")
    for number, row in rows:
        if len(row) != SIZE:
            raise SourceError(f"line {number}: {len(row)} pixels, not {SIZE}")
        unknown = set(row) - colours.keys()
        if unknown:
            raise SourceError(f"line {number}: '{min(unknown)}' is not in the legend")
    pixels = [[colours[c] for c in row] for _, row in rows]
    counts = colour_counts(pixels)
    if counts[WHITE] != WHITE_PIXELS:
        raise SourceError(f"{counts[WHITE]} pure white pixels, not {WHITE_PIXELS}")
    if pixels[SIZE - 1][0] != WHITE:
        raise SourceError("the bottom-left pixel is not pure white")
    (first, most), *rest = counts.most_common(2)
    if first != BLACK or (rest and rest[0][1] == most):
        raise SourceError("black is not the most frequent colour")
    return pixels


def colour_counts(pixels):
    return Counter(rgb for row in pixels for rgb in row)


def palette_bytes(palette):
    """The full 256-entry palette as RGBQUADs; unused entries are zero."""
    entries = b"".join(struct.pack("<BBBx", b, g, r) for r, g, b in palette)
    return entries.ljust(256 * 4, b"\0")


def info_header(height):
    # BITMAPINFOHEADER: 8 bits per pixel, uncompressed, a full 256-entry palette.
    return struct.pack("<IiiHHIIiiII", 40, SIZE, height, 1, 8, 0, 0, 2835, 2835, 256, 0)


def xor_rows(pixels, palette):
    """8-bit pixel rows, bottom row first; a 32-byte row is already 4-aligned."""
    index = {rgb: i for i, rgb in enumerate(palette)}
    return b"".join(bytes(index[rgb] for rgb in row) for row in reversed(pixels))


def bmp(pixels, palette):
    body = info_header(SIZE) + palette_bytes(palette) + xor_rows(pixels, palette)
    return struct.pack("<2sIHHI", b"BM", 14 + len(body), 0, 0, 14 + 40 + 256 * 4) + body


def ico(pixels, palette):
    # White is see-through in the icon; icons keep black under their transparent pixels.
    under_mask = [[BLACK if rgb == WHITE else rgb for rgb in row] for row in pixels]
    mask = b""
    for row in reversed(pixels):
        bits = int("".join("1" if rgb == WHITE else "0" for rgb in row), 2)
        mask += bits.to_bytes(SIZE // 8, "big")  # 4 bytes: rows are already 4-aligned
    dib = info_header(2 * SIZE) + palette_bytes(palette) + xor_rows(under_mask, palette) + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(dib), 6 + 16)
    return directory + entry + dib


def png(rows):
    """Rows of (r, g, b) pixels, or of (r, g, b, a)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    raw = b"".join(b"\0" + bytes(v for pixel in row for v in pixel) for row in rows)
    colour_type = 6 if len(rows[0][0]) == 4 else 2
    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, colour_type, 0, 0, 0)
    idat = zlib.compress(raw, 9)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


# The sizes a desktop's menus, docks and task managers ask an icon theme for.
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def resized_icon(pixels, size):
    """The icon at size x size pixels, (r, g, b, a), white see-through as in the .ico. Each new
    pixel is the area-weighted mean of the source pixels it covers (colour weighted by alpha), so
    whole multiples stay sharp squares and 16 pixels keep every feature half-covered."""
    source = [[(*rgb, 0 if rgb == WHITE else 255) for rgb in row] for row in pixels]
    spans = [[] for _ in range(size)]  # (source index, share of the new pixel it covers)
    for i in range(size):
        begin, end = i * SIZE / size, (i + 1) * SIZE / size
        j = int(begin)
        while j < end:
            spans[i].append((j, (min(end, j + 1) - max(begin, j)) * size / SIZE))
            j += 1
    icon = []
    for y in range(size):
        row = []
        for x in range(size):
            r = g = b = a = 0.0
            for sy, wy in spans[y]:
                for sx, wx in spans[x]:
                    pr, pg, pb, pa = source[sy][sx]
                    weight = wx * wy * pa
                    r, g, b, a = r + pr * weight, g + pg * weight, b + pb * weight, a + weight
            row.append((0, 0, 0, 0) if a == 0 else (round(r / a), round(g / a), round(b / a), round(a)))
        icon.append(row)
    return icon


def enlarged(pixels, scale):
    return [[rgb for rgb in row for _ in range(scale)] for row in pixels for _ in range(scale)]


def on_checkerboard(pixels, scale):
    """The icon as a desktop would show it: white pixels let a checkerboard through."""
    big = enlarged(pixels, scale)
    for y, row in enumerate(big):
        for x, rgb in enumerate(row):
            if rgb == WHITE:
                row[x] = (204, 204, 204) if (2 * x // scale + 2 * y // scale) % 2 else (153, 153, 153)
    return big


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source")
    parser.add_argument("--bmp")
    parser.add_argument("--ico")
    parser.add_argument("--preview", help="enlarged PNG of the picture")
    parser.add_argument("--icon-preview", help="enlarged PNG of the icon over a checkerboard")
    parser.add_argument("--scale", type=int, default=16)
    parser.add_argument("--icon-theme", metavar="DIR",
                        help="the icon as PNGs of an icon theme: DIR/<n>x<n>/apps/NAME.png")
    parser.add_argument("--icon-name", default="kiken")
    args = parser.parse_args()
    if args.scale < 1:
        parser.error("--scale must be at least 1")

    try:
        colours, rows = read_source(args.source)
        pixels = pixels_of(colours, rows)
    except (SourceError, OSError, UnicodeDecodeError) as e:
        sys.exit(f"make_skull.py: {args.source}: {e}")

    palette = list(colours.values())  # the source's colours first, in legend order
    outputs = [
        (args.bmp, lambda: bmp(pixels, palette)),
        (args.ico, lambda: ico(pixels, palette)),
        (args.preview, lambda: png(enlarged(pixels, args.scale))),
        (args.icon_preview, lambda: png(on_checkerboard(pixels, args.scale))),
    ]
    if args.icon_theme:
        for size in ICON_SIZES:
            folder = f"{args.icon_theme}/{size}x{size}/apps"
            os.makedirs(folder, exist_ok=True)
            outputs.append((f"{folder}/{args.icon_name}.png", lambda size=size: png(resized_icon(pixels, size))))
    for path, make in outputs:
        if path:
            with open(path, "wb") as f:
                f.write(make())


if __name__ == "__main__":
    main()
