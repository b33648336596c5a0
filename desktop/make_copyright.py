#!/usr/bin/env python3
"""Writes the package's copyright file (Debian's machine-readable format): the program's own
part, then the built-in face's, whose licence text is taken from the installed face's
copyright file.

    make_copyright.py NOTO_COPYRIGHT OUTPUT"""

import re
import sys

OWN = """\
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: kiken

Files: *
Copyright: 2026 the kiken developers
License: kiken
 No licence has been published for kiken's own code yet: all rights are
 reserved by its developers.

Files: built-in-face
Comment: The executable carries a subset of Noto Sans CJK JP, cut at build time,
 with which it draws its own texts where no Japanese face is installed.
Copyright: 2010-2012, Google Corporation
License: OFL-1.1
"""


def licence_text(copyright_file):
    """The indented text of the face's SIL-1.1 licence paragraph."""
    text = open(copyright_file, encoding="utf-8").read()
    match = re.search(r"^License: SIL-1\.1\n((?: .*\n)+)", text, re.MULTILINE)
    if not match:
        sys.exit(f"make_copyright.py: no SIL-1.1 licence text in {copyright_file}")
    return match[1]


def main():
    noto, output = sys.argv[1:3]
    with open(output, "w", encoding="utf-8") as out:
        out.write(OWN + "\nLicense: OFL-1.1\n" + licence_text(noto))


if __name__ == "__main__":
    main()
