"""The warning screen's labels and picture as the layout file gives them, at 96 pixels per
inch, so that every suite checks the place, colour and caption the program is built from."""

import re
from collections import namedtuple
from pathlib import Path

DFM = Path(__file__).resolve().parents[3] / "warning_screen" / "unit1.dfm"
COLOURS = {"clBlack": (0, 0, 0), "clLime": (0, 255, 0), "clRed": (255, 0, 0), "clFuchsia": (255, 0, 255),
           "clWhite": (255, 255, 255)}
Label = namedtuple("Label", "box colour caption")  # box: left, top, width, height


def _components(text):
    """{name: (class, {property: value})} of the form's direct components."""
    found, current = {}, None
    for line in text.splitlines():
        line = line.strip()
        if m := re.fullmatch(r"object (\w+): (\w+)", line):
            current = m.group(1)
            found[current] = (m.group(2), {})
        elif line == "end":
            current = None
        elif current and (m := re.fullmatch(r"([\w.]+) = (.*)", line)):
            value = m.group(2)
            found[current][1][m.group(1)] = value[1:-1] if value.startswith("'") else value
    return found


def _read():
    components = _components(DFM.read_text(encoding="utf-8"))
    labels = {name: Label(tuple(int(props[k]) for k in ("Left", "Top", "Width", "Height")),
                          COLOURS[props["Font.Color"]], props["Caption"])
              for name, (kind, props) in components.items() if kind == "TLabel"}
    image = components["Image1"][1]
    return labels, (int(image["Left"]), int(image["Top"]))


LABELS, SKULL_PLACE = _read()
