"""Whether ink on the screen is real glyphs of a text. A character a face lacks is drawn as an
empty box, the same shape for each character it stands for. So no piece of the ink, cut at blank
columns, may be an empty box, and there are about as many different pieces as the text has
different characters: some more where a character falls apart into pieces, a few fewer where
neighbours touch (seen: 28 for the 31 of Label2 in the built-in face at 24 pixels)."""

import math

SHARE = 0.9


def shapes(ink):
    """The ink (a set of x, y) cut at blank columns, each piece as its pixels from its own
    top-left corner."""
    columns = sorted({x for x, _ in ink})
    pieces, current = [], []
    for x in columns:
        if current and x != current[-1] + 1:
            pieces.append(current)
            current = []
        current.append(x)
    if current:
        pieces.append(current)
    result = []
    for piece in pieces:
        pixels = [(x, y) for x, y in ink if piece[0] <= x <= piece[-1]]
        left, top = min(x for x, _ in pixels), min(y for _, y in pixels)
        result.append(frozenset((x - left, y - top) for x, y in pixels))
    return result


def empty_box(piece):
    """Whether the piece is a rectangle's outline with nothing inside: the missing glyph."""
    width, height = max(x for x, _ in piece) + 1, max(y for _, y in piece) + 1
    if width < 5 or height < 8:
        return False
    edges = [(x, y) for x in range(width) for y in range(height) if x in (0, width - 1) or y in (0, height - 1)]
    inside = [(x, y) for x in range(2, width - 2) for y in range(2, height - 2)]
    return (sum(p in piece for p in edges) >= 0.9 * len(edges)
            and sum(p in piece for p in inside) <= 0.1 * len(inside))


def needed_shapes(text):
    return len({c for c in text if not c.isspace()})


def glyph_problem(ink, text):
    """None when the ink can be the text's real glyphs, else what is wrong."""
    pieces = shapes(ink)
    if not pieces:
        return "no ink"
    boxes = sum(1 for piece in pieces if empty_box(piece))
    if boxes:
        return f"{boxes} empty boxes among {len(pieces)} shapes"
    distinct, needed = len(set(pieces)), math.ceil(SHARE * needed_shapes(text))
    if distinct < needed:
        return f"{distinct} distinct shapes among {len(pieces)}, expected {needed}+ for {text}"
    return None
