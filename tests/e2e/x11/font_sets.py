"""The warning screen and the notice under the font sets Linux desktops ship: each scenario
starts the program with a fontconfig setup of its own that holds only the set's faces (and
DejaVu, which every desktop has), and checks what a user sees: the layout in its place at the
display's density, real glyphs rather than boxes, and the countdown on screen."""

import shutil
import subprocess
import time

from harness import BIN, ROOT, Failure, check
from glyphs import glyph_problem
from layout import LABELS, SKULL_PLACE

FONT_DIRS = {
    "ipa": ["/usr/share/fonts/opentype/ipafont-gothic"],
    "noto": ["/usr/share/fonts/opentype/noto"],
    "vl": ["/usr/share/fonts/truetype/vlgothic"],
    "ipa+noto+vl": ["/usr/share/fonts/opentype/ipafont-gothic", "/usr/share/fonts/opentype/noto",
                    "/usr/share/fonts/truetype/vlgothic"],
    "none": [],
    # IPA's faces renamed to the faces the layout names, as if those were installed.
    "named": [str(ROOT / "build" / "e2e-x11" / "font-sets" / "named" / "faces")],
}
FONT_CHOICE = BIN / "font_choice"
# Copies of IPA's faces under the names the layout gives (family, PostScript name).
NAMED_FACES = {"ipagp.ttf": ("ＭＳ Ｐゴシック", "MS-PGothic"), "ipag.ttf": ("$ＪＳゴシック", "JS-Gothic")}
RENAME = """
import sys
from fontTools.ttLib import TTFont
source, out, family, postscript = sys.argv[1:]
font = TTFont(source)
names = font["name"]
names.names = [r for r in names.names if r.platformID == 3 and r.nameID not in (1, 4, 6, 16, 17)]
for name_id, text in [(1, family), (4, family), (6, postscript)]:
    names.setName(text, name_id, 3, 1, 0x409)
font.save(out)
"""
SETS_DIR = ROOT / "build" / "e2e-x11" / "font-sets"

BLACK = (0, 0, 0)
NOTICE_TEXT = "残念！時間切れ！ハードディスクを完全に破壊しました。"
# A screen for each density on which the whole layout fits; at 96 ppi the smallest common one.
SCREENS = {96: (1366, 768), 120: (1280, 1024), 192: (2560, 1600)}
# Faces whose kana have proportional widths, as the named proportional face's have.
PROPORTIONAL = {"ipa", "noto", "ipa+noto+vl", "none"}


def make_font_config(name, sets_dir=SETS_DIR):
    """A fontconfig file holding the set's faces and DejaVu, with its cache built: made once,
    before any scenario runs."""
    folder = sets_dir / name
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    if name == "named":
        make_named_faces(folder / "faces")
    dirs = "".join(f"<dir>{d}</dir>" for d in ["/usr/share/fonts/truetype/dejavu", *FONT_DIRS[name]])
    conf = folder / "fonts.conf"
    conf.write_text('<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd">\n<fontconfig>'
                    f'{dirs}<cachedir>{folder}/fc-cache</cachedir>'
                    '<include ignore_missing="yes">/etc/fonts/conf.d</include></fontconfig>\n')
    subprocess.run(["fc-cache"], env={"FONTCONFIG_FILE": str(conf), "PATH": "/usr/bin"}, check=True,
                   capture_output=True, timeout=120)
    return conf


def prepare():
    for name in FONT_DIRS:
        make_font_config(name)


def font_config(name):
    return SETS_DIR / name / "fonts.conf"


def make_named_faces(folder):
    folder.mkdir(exist_ok=True)
    for source, (family, postscript) in NAMED_FACES.items():
        # Debian's fontTools belongs to the system's Python.
        subprocess.run(["/usr/bin/python3", "-c", RENAME, f"/usr/share/fonts/opentype/ipafont-gothic/{source}",
                        str(folder / source), family, postscript], check=True, capture_output=True, timeout=60)


def font_choice(name, dpi, sample=""):
    """What the text layer gives each request the program makes under the font set:
    {request: (face, "installed" or "substitute", ascent, descent, advance of sample, faces drawing it)}."""
    out = subprocess.run([str(FONT_CHOICE), str(dpi), sample], env={"FONTCONFIG_FILE": str(font_config(name))},
                         check=True, capture_output=True, text=True, timeout=20).stdout
    return {f[0]: (f[2], f[3], int(f[4]), int(f[5]), int(f[6]), f[7]) for f in
            (line.split("\t") for line in out.splitlines())}


def session_options(name, dpi):
    return {"dpi": dpi, "size": SCREENS[dpi], "fonts": SETS_DIR / name / "fonts.conf"}


def scaled(n, dpi):
    return (n * dpi + 48) // 96


def label_box(box, dpi):
    """Where a label's glyphs may be: from its place, its designed width × 1.5 (a stand-in face
    may be wider) and its height plus 4."""
    x, y, w, h = (scaled(v, dpi) for v in box)
    return x, y, w * 3 // 2, h + 4


def ink_in(picture, box, is_ink):
    return {(x, y) for x, y, p in picture.pixels(box) if is_ink(p)}


def check_real_glyphs(what, ink, text):
    problem = glyph_problem(ink, text)
    check(problem is None, f"{what}: {problem}")


def check_screen(s, name, dpi):
    picture = s.screenshot("screen")
    width, height = s.size
    skull = tuple(scaled(v, dpi) for v in SKULL_PLACE)
    box = (skull[0], skull[1], 32, 32)
    check(picture.count(box, (255, 254, 253)) >= 20, f"few near-white skull pixels in {box}")
    check(picture.count(box, BLACK) >= 200, f"few black skull pixels in {box}")
    ring = [(x, y) for x, y, p in picture.pixels((box[0] - 4, box[1] - 4, 40, 40))
            if p != BLACK and not (box[0] <= x < box[0] + 32 and box[1] <= y < box[1] + 32)]
    check(not ring, f"the skull is not exactly at {skull}: something at {ring[:3]}")

    boxes = {}
    for label, (place, colour, caption) in LABELS.items():
        x, y, w, h = (scaled(v, dpi) for v in place)
        check(x + w <= width and y + h <= height, f"{label} is placed off the screen")
        lbox = label_box(place, dpi)
        n = picture.count(lbox, colour)
        check(n >= 15, f"{label}: {n} pixels of {colour} at {lbox[:2]}")
        boxes[label] = lbox
    allowed = list(boxes.values()) + [box]
    stray = next(((x, y) for x, y in non_black(picture)
                  if not any(bx - 3 <= x < bx + bw + 3 and by - 3 <= y < by + bh + 3 for bx, by, bw, bh in allowed)),
                 None)
    check(stray is None, f"ink outside every label's box at {stray}")

    for label in ("Label2", "Label3"):
        ink = ink_in(picture, boxes[label], lambda p: p != BLACK)
        check_real_glyphs(label, ink, LABELS[label][2])
    if dpi == 96 and name in PROPORTIONAL:
        right = max(x for x, _ in ink_in(picture, boxes["Label2"], lambda p: p != BLACK))
        check(850 <= right <= 900, f"Label2 ends at x {right}, expected 850..900")


def non_black(picture):
    row_bytes = picture.width * 3
    for y in range(picture.height):
        row = picture.data[y * row_bytes:(y + 1) * row_bytes]
        if row.count(0) == row_bytes:
            continue
        for x in range(picture.width):
            if row[3 * x] or row[3 * x + 1] or row[3 * x + 2]:
                yield x, y


def check_notice(s):
    dialog = s.notice()
    x, y, w, h, _ = s.geometry(dialog)
    time.sleep(0.3)
    picture = s.screenshot("notice")
    # The text is on the white panel above the band of buttons.
    band = next((row for row in range(y, y + h) if picture.at(x + 2, row) != (255, 255, 255)), y + h)
    ink = ink_in(picture, (x, y, w, band - y), lambda p: sum(p) < 3 * 160)
    check(ink, "no text on the notice")
    check_real_glyphs("the notice", ink, NOTICE_TEXT)
    s.key("Return")


def font_set(name, dpi):
    def scenario(s):
        s.start_kiken()
        s.form()
        time.sleep(1.5)
        check_screen(s, name, dpi)
        check_notice(s)
        try:
            status = s.kiken.wait(5)
        except subprocess.TimeoutExpired:
            raise Failure("kiken still runs 5 s later")
        check(status == 0, f"exit status {status}")
    return scenario


def named_faces_installed(s):
    """Where the faces the layout names are installed, they are used, not substituted."""
    choice = font_choice("named", 96)
    for request, face in [("label", "ＭＳ Ｐゴシック"), ("window", "ＭＳ Ｐゴシック"), ("counter", "$ＪＳゴシック")]:
        check(choice[request][:2] == (face, "installed"), f"{request}: {choice[request][:2]}")
    check(choice["caption"][1] == "substitute", "ＪＳＰゴシック is not installed, yet not substituted")
    font_set("named", 96)(s)


def per_character_fallback(_):
    """A character the face lacks (☠) comes from an installed face that has it, and, with no
    Japanese face installed, Japanese comes from the built-in face."""
    for name, faces in [("ipa", "DejaVu Sans, IPAPGothic"), ("none", "DejaVu Sans, built-in")]:
        label = font_choice(name, 96, "危険☠")["label"]
        check(label[5] == faces, f"{name}: 危険☠ drawn by {label[5]}, expected {faces}")


def client_side_drawing(_):
    """The text layer draws a label's text into a premultiplied ARGB32 buffer (as a backend
    without a server-side renderer does): real glyphs, in the colour asked, within the text's
    advance and the font's height."""
    caption = LABELS["Label2"][2]
    for name in ("ipa", "none"):
        pam = SETS_DIR / name / "label2.pam"
        advance = font_choice(name, 96, caption)["label"][4]
        subprocess.run([str(FONT_CHOICE), "96", caption, str(pam)], env={"FONTCONFIG_FILE": str(font_config(name))},
                       check=True, capture_output=True, timeout=20)
        header, _, data = pam.read_bytes().partition(b"ENDHDR\n")
        fields = dict(line.split(" ", 1) for line in header.decode().splitlines()[1:])
        width, height = int(fields["WIDTH"]), int(fields["HEIGHT"])
        pixels = [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]
        check(all(r == 0 and b == 0 and g <= a for r, g, b, a in pixels), f"{name}: not lime, premultiplied")
        check((0, 255, 0, 255) in pixels, f"{name}: no fully covered pixel")
        ink = {(i % width, i // width) for i, p in enumerate(pixels) if p[3]}
        xs, ys = [x for x, _ in ink], [y for _, y in ink]
        check(min(xs) >= 4 and max(xs) <= 4 + advance + 1, f"{name}: ink from x {min(xs)} to {max(xs)}")
        check(min(ys) >= 4 and max(ys) < height - 4 + 1, f"{name}: ink from y {min(ys)} to {max(ys)}")
        check_real_glyphs(f"{name}: Label2 drawn client-side", ink, caption)


def scenarios():
    """(name, window manager, session options, test) for the x11 suite; {"session": False} runs
    a test without a display."""
    result = []
    for name in FONT_DIRS:
        if name == "named":
            continue
        for dpi in (96, 120, 192) if name in ("noto", "none") else (96,):
            result.append((f"font set {name} at {dpi} ppi", None, session_options(name, dpi),
                           font_set(name, dpi)))
    result.append(("font set with the named faces installed", None, session_options("named", 96),
                   named_faces_installed))
    result.append(("font set: per-character fallback", None, {"session": False}, per_character_fallback))
    result.append(("font set: client-side drawing", None, {"session": False}, client_side_drawing))
    return result
