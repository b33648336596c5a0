#!/usr/bin/env python3
"""Makes the built-in fallback face: the characters the program itself can show, cut from a
freely licensed Japanese face, so that no text of ours is ever drawn as boxes.

make_fallback_face.py [--gdi FAMILY] FONT INDEX OUT SOURCE...

The characters are those of the string literals in the C++ SOURCEs (code page 932 where they
are written as byte escapes, UTF-8 otherwise), of the quoted strings in the layout SOURCEs
(.dfm), and printable ASCII. Fails, naming them, when a character is missing from the face
made, so a caption added to the program cannot end up as a box on a user's screen.

--gdi FAMILY makes the face for Windows, whose GDI takes a font's cell from the face's own
metrics: the ascent and descent become those of the Gothic em box the layout is made for (220/256
and 36/256 of the em, so a 12-pixel font is 12 pixels high), the proportional widths of the
'palt' feature are built into the glyphs (GDI applies no layout features), and the family is
renamed, so that an installed copy of the source face is never taken for it."""
import re
import sys

from fontTools import subset
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

_CPP_TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
_ESCAPES = {"n": 10, "r": 13, "t": 9, "0": 0, "\\": 92, '"': 34, "'": 39, "?": 63, "a": 7}


def literal_bytes(body):
    """The bytes a C++ string literal's body stands for."""
    out, i = bytearray(), 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode()
            i += 1
        elif body[i + 1] == "x":
            digits = re.match(r"[0-9A-Fa-f]+", body[i + 2:]).group()
            out.append(int(digits, 16))
            i += 2 + len(digits)
        else:
            out.append(_ESCAPES[body[i + 1]])
            i += 2
    return bytes(out)


def cpp_texts(source):
    """The texts of a C++ source's string literals; adjacent literals are one text."""
    texts, last_end = [], None
    for m in _CPP_TOKEN.finditer(source):
        token = m.group()
        if not token.startswith('"'):
            continue
        raw = literal_bytes(token[1:-1])
        if last_end is not None and source[last_end:m.start()].strip() == "":
            texts[-1] += raw
        else:
            texts.append(raw)
        last_end = m.end()
    # Byte escapes above 0x7F are code page 932, the program's own text encoding.
    return [decode(raw) for raw in texts]


def decode(raw):
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError:
        return raw.decode("cp932")


def dfm_texts(source):
    return [m.group(1).replace("''", "'") for m in re.finditer(r"'((?:[^'\n]|'')*)'", source)]


def shown_characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        source = open(path, encoding="utf-8").read()
        texts = dfm_texts(source) if path.endswith(".dfm") else cpp_texts(source)
        for text in texts:
            chars.update(c for c in text if c.isprintable() or c == "\u3000")
    return sorted(chars)


def proportional_adjustments(font):
    """{glyph: (x placement, x advance)} of the 'palt' feature's single adjustments."""
    gpos = font["GPOS"].table
    lookups = {i for record in gpos.FeatureList.FeatureRecord if record.FeatureTag == "palt"
               for i in record.Feature.LookupListIndex}
    adjustments = {}
    for i in sorted(lookups):
        lookup = gpos.LookupList.Lookup[i]
        for table in lookup.SubTable:
            if lookup.LookupType == 9:
                table = table.ExtSubTable
            if table.LookupType != 1:
                continue
            glyphs = table.Coverage.glyphs
            values = [table.Value] * len(glyphs) if table.Format == 1 else table.Value
            for glyph, value in zip(glyphs, values):
                adjustments.setdefault(glyph, (getattr(value, "XPlacement", 0) or 0,
                                               getattr(value, "XAdvance", 0) or 0))
    return adjustments


def build_in_proportional_widths(font):
    char_strings = font["CFF "].cff.topDictIndex[0].CharStrings
    metrics = font["hmtx"].metrics
    for glyph, (placement, advance) in proportional_adjustments(font).items():
        if placement:
            old = char_strings[glyph]
            pen = T2CharStringPen(None, None)
            old.draw(TransformPen(pen, (1, 0, 0, 1, placement, 0)))
            char_strings[glyph] = pen.getCharString(private=old.private, globalSubrs=old.globalSubrs)
        width, left = metrics[glyph]
        metrics[glyph] = (width + advance, left + placement)
    del font["GPOS"]  # what it did is in the glyphs now


def gothic_em_box(font, family):
    em = font["head"].unitsPerEm
    ascent = round(em * 220 / 256)
    descent = em - ascent
    os2, hhea = font["OS/2"], font["hhea"]
    os2.usWinAscent, os2.usWinDescent = ascent, descent
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = ascent, -descent, 0
    hhea.ascent, hhea.descent, hhea.lineGap = ascent, -descent, 0
    postscript = family.replace(" ", "")
    for record in font["name"].names:
        if record.nameID in (1, 4, 16):
            record.string = family
        elif record.nameID in (3, 6):
            record.string = postscript
    if "CFF " in font:  # the PostScript name is also the CFF font's own, and must stay the same
        cff = font["CFF "].cff
        cff.fontNames = [postscript]
        cff.topDictIndex[0].FullName = family
        cff.topDictIndex[0].FamilyName = family


def main():
    args = sys.argv[1:]
    gdi_family = None
    if args[:1] == ["--gdi"]:
        gdi_family, args = args[1], args[2:]
    font_path, index, out, sources = args[0], int(args[1]), args[2], args[3:]
    chars = shown_characters(sources)
    options = subset.Options()
    options.font_number = index
    options.layout_features.append("palt")  # the proportional widths of a proportional request
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(font_path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    if gdi_family:
        build_in_proportional_widths(font)
        gothic_em_box(font, gdi_family)
    subset.save_font(font, out, options)

    cmap = TTFont(out).getBestCmap()
    missing = [c for c in chars if ord(c) not in cmap]
    if missing:
        names = " ".join(f"U+{ord(c):04X} {c!r}" for c in missing)
        sys.exit(f"make_fallback_face: {font_path} lacks characters the program shows: {names}")
    print(f"make_fallback_face: {len(chars)} characters")


if __name__ == "__main__":
    main()
