"""The warning screen as every suite looks at it in screenshots: each label at its place in its
colour, the skull, everything else the form's black over what is behind, and a counter that
moves."""

import time

import layout
from screen import glyph_box, inside

SKULL = (*layout.SKULL_PLACE, 32, 32)
SKULL_WHITE = (255, 254, 253)  # its near-white


def off_black(picture, black, allowed, tolerance=0):
    """(the first pixel, how many) outside the allowed boxes (give or take 3 pixels) that are more
    than tolerance off black in a channel; (None, 0) when none. Rows of that black alone are
    passed over whole: reading pixel by pixel would take seconds of a core that the scenarios
    beside need."""
    plain, stride = bytes(black) * picture.width, picture.width * 3
    first, count = None, 0
    for y in range(picture.height):
        if picture.data[y * stride:(y + 1) * stride] == plain:
            continue
        for x, _, p in picture.pixels((0, y, picture.width, 1)):
            if any(abs(a - b) > tolerance for a, b in zip(p, black)) and not any(inside(x, y, b, 3) for b in allowed):
                first, count = first or (x, y, p), count + 1
    return first, count


def problems(screenshot, shown, stray, extra_allowed=()):
    """What is wrong with the warning screen on the screen now, each named; and the first
    screenshot. screenshot(label) takes one; shown(colour) is a colour of the form as it shows
    there (through the form's opacity); stray(picture, allowed) finds what is off the form's black
    outside the allowed boxes, as off_black does. A second screenshot 1.2 s later must show
    another counter."""
    first = screenshot("screen")
    found = []
    black = shown((0, 0, 0))
    allowed = [glyph_box(label.box) for label in layout.LABELS.values()] + [SKULL, *extra_allowed]
    pixel, count = stray(first, allowed)
    if pixel:
        found.append(f"{count} pixels not the black, the first at {pixel[:2]}: {pixel[2]} (the black: {black})")
    missing = [f"{name}: {n} pixels of {colour} at {label.box[:2]}" for name, label in layout.LABELS.items()
               for colour in [shown(label.colour)] for n in [first.count(glyph_box(label.box), colour)] if n < 15]
    if missing:
        found.append(f"{len(missing)} of {len(layout.LABELS)} labels not at their places ({missing[0]}, ...)"
                     if len(missing) > 1 else missing[0])
    if first.count(SKULL, shown(SKULL_WHITE)) < 20 or first.count(SKULL, black) < 200:
        found.append(f"no skull at {SKULL[:2]}")
    time.sleep(1.2)
    second = screenshot("screen")
    counter = glyph_box(layout.LABELS["Label5"].box)
    if list(first.pixels(counter)) == list(second.pixels(counter)):
        found.append("the counter did not change")
    return found, first
