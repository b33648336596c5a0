"""What the program shows, as the suites look for it in a screenshot: the notice's text and the
text Ctrl+C copies from it, a colour drawn at the warning screen's opacity over the desktop, the
boxes the labels' glyphs may cover, and the notice's white panel."""

NOTICE_TEXT = "残念！時間切れ！ハードディスクを完全に破壊しました。"
COPY_TEXT = ("---------------------------\r\nkiken\r\n---------------------------\r\n" + NOTICE_TEXT +
             "\r\n---------------------------\r\nOK   \r\n---------------------------\r\n").encode()


def over_grey(rgb, alpha=200, grey=128):
    """A colour drawn at alpha/255 over the desktop's grey."""
    return tuple(round(c * alpha / 255 + grey * (255 - alpha) / 255) for c in rgb)


def glyph_box(box):
    """Where a label's text may draw: design width × 1.5, since a substitute face may be wider."""
    x, y, w, h = box
    return (x, y, w * 3 // 2, h + 4)


def inside(x, y, box, margin=0):
    bx, by, bw, bh = box
    return bx - margin <= x < bx + bw + margin and by - margin <= y < by + bh + margin


def white_panel(picture):
    """The extent (left, top, right, bottom, inclusive) of the notice's white panel: the rows with
    more white than a glyph, the skull or the pointer have; None when there are none."""
    panel, stride = {}, picture.width * 3
    for y in range(picture.height):
        row = picture.data[y * stride:(y + 1) * stride]
        if row.count(b"\xff\xff\xff") < 100:  # read pixel by pixel only where it may be the panel
            continue
        xs = [x for x in range(picture.width) if row[3 * x:3 * x + 3] == b"\xff\xff\xff"]
        if len(xs) >= 100:
            panel[y] = xs
    if not panel:
        return None
    return (min(min(xs) for xs in panel.values()), min(panel), max(max(xs) for xs in panel.values()), max(panel))
