#!/usr/bin/env python3
"""Writes the GPOS table of an installed face to standard output, a seed for the GPOS reader's
fuzz target. The face is named as fontconfig knows it; a collection's face is found by its index."""

import struct
import subprocess
import sys


def table(data, index, tag):
    offset = 0
    if data[:4] == b"ttcf":
        (offset,) = struct.unpack_from(">I", data, 12 + 4 * index)
    (count,) = struct.unpack_from(">H", data, offset + 4)
    for record in range(offset + 12, offset + 12 + 16 * count, 16):
        if data[record:record + 4] == tag:
            at, length = struct.unpack_from(">II", data, record + 8)
            return data[at:at + length]
    sys.exit(f"the face has no {tag.decode()} table")


def main():
    found = subprocess.run(["fc-match", "-f", "%{file}\n%{index}", sys.argv[1]], capture_output=True, text=True,
                           check=True).stdout.split("\n")
    with open(found[0], "rb") as font:
        sys.stdout.buffer.write(table(font.read(), int(found[1]), b"GPOS"))


if __name__ == "__main__":
    main()
