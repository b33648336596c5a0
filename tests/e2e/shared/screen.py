"""What the program shows, as the suites look for it in a screenshot: the notice's text and the
text Ctrl+C copies from it, a colour drawn at the warning screen's opacity over the desktop, the
boxes the labels' glyphs may cover, and the notice: its white panel, its button area and the
title bar over it."""

NOTICE_TEXT = "残念！時間切れ！ハードディスクを完全に破壊しました。"
COPY_TEXT = ("---------------------------\r\nkiken\r\n---------------------------\r\n" + NOTICE_TEXT +
             "\r\n---------------------------\r\nOK   \r\n---------------------------\r\n").encode()

NOTICE_GREY = (240, 240, 240)  # the notice's button area, under its white panel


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


class Notice:
    """The notice as seen in a screenshot: its white panel (the text), the grey under it (the
    button), the title bar above it, and that bar's close box at its right end."""

    def __init__(self, picture, panel):
        self.picture = picture
        self.left, self.panel_top, self.right, self.panel_bottom = panel
        self.bottom = self.panel_bottom
        while self.bottom + 1 < picture.height and picture.at(self.left + 2, self.bottom + 1) == NOTICE_GREY:
            self.bottom += 1
        # The title bar: at least 8 rows each of one colour across most of the notice's width
        # (not that of the same row beside the notice), flat or in a gentle gradient, above the
        # panel or a frame's line or two over it.
        rows = [self._row_colour(y) for y in range(self.panel_top - 1, max(-1, self.panel_top - 80), -1)]

        def same_from(i):
            n = 1 if rows[i] else 0
            while n and i + n < len(rows) and rows[i + n] and \
                    max(abs(a - b) for a, b in zip(rows[i + n], rows[i + n - 1])) <= 3:
                n += 1
            return n
        self.top = self.panel_top
        for start in range(min(4, len(rows))):
            if same_from(start) >= 8:
                self.top = self.panel_top - start - same_from(start)
                break
        self.bar = (self.left, self.top, self.right - self.left + 1, self.panel_top - self.top)

    def _row_colour(self, y):
        """The colour of most of the row across the notice, if it is not that beside the notice."""
        start = 3 * (y * self.picture.width + self.left)
        row = self.picture.data[start:start + 3 * (self.right - self.left + 1)]
        counts = {}
        for i in range(0, len(row), 3):
            counts[row[i:i + 3]] = counts.get(row[i:i + 3], 0) + 1
        colour, n = max(counts.items(), key=lambda item: item[1])
        beside = [self.picture.at(x, y) for x in (self.left - 30, self.right + 30) if 0 <= x < self.picture.width]
        if n >= (self.right - self.left + 1) * 2 // 5 and \
                all(max(abs(a - b) for a, b in zip(colour, p)) > 3 for p in beside):
            return tuple(colour)
        return None

    def centre(self):
        return (self.left + self.right) / 2, (self.top + self.bottom) / 2

    def bar_colour(self):
        counts = {}
        for _, _, p in self.picture.pixels(self.bar):
            counts[p] = counts.get(p, 0) + 1
        return max(counts, key=counts.get)

    def bar_ink(self, box):
        """The pixels of box that stand out of the title bar's colour: its text and buttons."""
        colour = self.bar_colour()
        return {(x, y) for x, y, p in self.picture.pixels(box) if sum(abs(a - b) for a, b in zip(p, colour)) > 90}

    def caption_ink(self):
        """The ink of the bar's middle half, where the caption is centred (the icon and the buttons
        are at the ends)."""
        x, y, w, h = self.bar
        return self.bar_ink((x + w // 4, y + 2, w // 2, h - 4))

    def close_box(self):
        """The middle of the rightmost mark in the title bar's right quarter (its last button),
        or None."""
        x, y, w, h = self.bar
        if h < 16:
            return None
        # Clear of the frame's rounded corners and edges, which show what is behind.
        ink = self.bar_ink((x + w * 3 // 4, y + h // 4, w // 4 - 6, h // 2))
        if not ink:
            return None
        columns = sorted({px for px, _ in ink}, reverse=True)
        run = [columns[0]]
        for column in columns[1:]:
            if column < run[-1] - 2:
                break
            run.append(column)
        rows = [py for px, py in ink if run[-1] <= px <= run[0]]
        return (run[0] + run[-1]) // 2, (min(rows) + max(rows)) // 2
