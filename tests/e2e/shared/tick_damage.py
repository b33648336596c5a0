"""What each frame of the program put on the screen, read from a record of its requests: the
boxes a Wayland commit declared damaged (WAYLAND_DEBUG's log), or the boxes an X11 copy to a
window was clipped to (xtrace's log). A counting program's frames after the first stay inside the
counter. The record is read from a given offset and for a bounded length: it grows while read."""

import re

LIMIT = 16 << 20  # bytes of a record read at most


def read_record(path, offset):
    """The complete lines of the record written since offset, up to LIMIT bytes."""
    with open(path, "rb") as record:
        record.seek(offset)
        text = record.read(LIMIT).decode(errors="replace")
    return text[:text.rfind("\n") + 1]


def wayland_frames(text, scale):
    """The damage of each commit, in buffer pixels: [[(x, y, w, h)...]...]. A surface's damage in
    its own coordinates counts scale times as large."""
    pending, frames = {}, []
    for m in re.finditer(r"-> wl_surface[@#](\d+)\.(damage_buffer|damage|commit)\(([^)\n]*)\)", text):
        surface, request, args = m.groups()
        if request == "commit":
            frames.append(pending.pop(surface, []))
        else:
            factor = 1 if request == "damage_buffer" else scale
            pending.setdefault(surface, []).append(tuple(int(v) * factor for v in args.split(", ")))
    return frames


def x11_frames(text):
    """The boxes each CopyArea put on its destination, in its pixels: the clip rectangles its GC
    held then, or the whole area copied where the GC had no clip."""
    clips, frames = {}, []
    for line in text.splitlines():
        fields = dict(re.findall(r"([\w-]+)=([^ {;]+)", line))
        if "SetClipRectangles" in line:
            ox, oy = int(fields["clip-x-origin"]), int(fields["clip-y-origin"])
            clips[fields["gc"]] = [(int(x) + ox, int(y) + oy, int(w), int(h)) for x, y, w, h in
                                   re.findall(r"x=(-?\d+) y=(-?\d+) w=(\d+) h=(\d+)", line)]
        elif "ChangeGC" in line and "clip-mask=" in line:
            clips[fields["gc"]] = None  # a clip mask set or taken away: no rectangles known
        elif "Request(62): CopyArea" in line:
            area = (int(fields["dst-x"]), int(fields["dst-y"]), int(fields["width"]), int(fields["height"]))
            clip = clips.get(fields["gc"])
            frames.append([area] if clip is None else clip)
    return frames


def outside(frames, box):
    """The boxes of frames not within box (x, y, w, h)."""
    x0, y0, w0, h0 = box
    return [(x, y, w, h) for frame in frames for x, y, w, h in frame
            if w and h and not (x >= x0 and y >= y0 and x + w <= x0 + w0 and y + h <= y0 + h0)]
