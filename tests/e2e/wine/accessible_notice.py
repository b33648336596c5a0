"""The notice as assistive technology reads it through IAccessible, the interface Windows'
standard windows and controls answer to (the driver's `accessible` and `press` commands): a
dialog named after the program, holding its text as static text and then an OK push button that
has the focus and whose default action dismisses the notice.

Wine's oleacc answers some of these questions less fully than Windows. Where a field has Wine's
own answer instead of Windows', that answer passes and is named in the check's line, so that a
run says what Wine lacks rather than passing over it; any other answer fails."""

ROLE_WINDOW, ROLE_CLIENT, ROLE_DIALOG, ROLE_STATICTEXT, ROLE_PUSHBUTTON = 9, 10, 18, 41, 43
STATE_FOCUSED = 0x4
S_OK, S_FALSE, E_NOTIMPL = "0x00000000", "0x00000001", "0x80004001"
_NONE = object()  # no answer of Wine's stands in for Windows'
ROLE_NAMES = {-1: "none", ROLE_WINDOW: "window", ROLE_CLIENT: "client", ROLE_DIALOG: "dialog",
              ROLE_STATICTEXT: "static text", ROLE_PUSHBUTTON: "push button"}


class Reading:
    """What one group of questions found: problems (answers neither Windows nor Wine gives) and
    Wine's shortfalls (where Wine's answer stood in for Windows')."""

    def __init__(self):
        self.problems, self.shortfalls, self.notes = [], [], []

    def answer(self, what, seen, windows, wine=_NONE, unanswered=None):
        """`windows`: the answers Windows gives; `wine`: the one Wine gives where it falls short,
        with `unanswered`, the HRESULT of a question it does not answer, for the line."""
        show = lambda v: ROLE_NAMES.get(v, v) if what.endswith("role") else repr(v)
        if seen in windows:
            return True
        if wine is not _NONE and seen == wine:
            how = f" ({unanswered})" if unanswered else ""
            self.shortfalls.append(f"{what} {show(seen)}{how}, Windows {show(windows[0])}")
            return True
        self.problems.append(f"{what} {show(seen)}")
        return False

    def require(self, ok, problem):
        if not ok:
            self.problems.append(problem)
        return ok

    def detail(self):
        parts = self.problems + self.notes + ([f"Wine: {'; '.join(self.shortfalls)}"] if self.shortfalls else [])
        return "; ".join(parts)


def _why(element, question):
    code = element.get("unanswered", {}).get(question)
    return {E_NOTIMPL: "E_NOTIMPL", S_FALSE: "S_FALSE"}.get(code, code)


def controls(tree):
    """The notice's controls, in order: for each child window of the notice's client area, the
    control's own client object."""
    found = []
    for window in tree["client"]["children"]:
        found.append(next((c for c in window["children"] if c.get("objid") == "client"), None))
    return found


def notice_reading(tree, title):
    """The notice's window and client objects: a dialog named after the program."""
    r = Reading()
    window, client = tree["window"], tree["client"]
    r.answer("window object role", window["role"], [ROLE_WINDOW], -1, _why(window, "accRole"))
    r.answer("window object name", window["name"], [title], None if window["role"] == -1 else _NONE,
             _why(window, "accName"))
    # A window of the program's own class is a client area to Windows' oleacc, as to Wine's; a
    # dialog where the platform marks it as one.
    r.answer("client role", client["role"], [ROLE_DIALOG, ROLE_CLIENT])
    r.notes.append(f"client role {ROLE_NAMES.get(client['role'], client['role'])}")
    r.answer("client name", client["name"], [title])
    return r


def controls_reading(tree, text):
    """Its text as static text, then the OK push button, and nothing else."""
    r = Reading()
    found = controls(tree)
    if not r.require(len(found) == 2 and None not in found,
                     f"{len(found)} controls: {[c and (c['roleText'], c['name']) for c in found]}"):
        return r
    label, button = found
    r.answer("text role", label["role"], [ROLE_STATICTEXT], ROLE_CLIENT, _why(label, "accRole"))
    r.answer("text name", label["name"], [text])
    r.answer("button role", button["role"], [ROLE_PUSHBUTTON], ROLE_CLIENT, _why(button, "accRole"))
    r.answer("button name", button["name"], ["OK"])
    return r


def button_reading(tree):
    """OK has the focus and a default action."""
    r = Reading()
    found = controls(tree)
    if not r.require(len(found) == 2 and found[1], f"{len(found)} controls, not text and button"):
        return r
    button = found[1]
    r.require(button["state"] is not None and button["state"] & STATE_FOCUSED,
              f"button state {button['state']} {button['states']}, not focused")
    r.answer("button default action", button["action"], ["Press"], None if button["role"] == ROLE_CLIENT else _NONE,
             _why(button, "accDefaultAction"))
    return r
