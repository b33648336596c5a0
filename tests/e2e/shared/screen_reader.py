"""What a screen reader gets of the program: a session bus of the scenario's own with the
accessibility bus on it, and a reader (atspi_reader.py, under the system's Python, which has
pyatspi) that reports the program's tree and events. Both Linux suites check the same things
with it: the warning screen's texts as drawn, the counter's changes, and the notice, read and
dismissed through its button's action."""

import json
import queue
import re
import shutil
import subprocess
import tempfile
import threading
import time
from pathlib import Path

from harness import check, stop_process, wait_until
import layout
from screen import NOTICE_TEXT

SYSTEM_PYTHON = "/usr/bin/python3"
READER = Path(__file__).with_name("atspi_reader.py")
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def start_accessibility_bus(session):
    """Starts a session bus and the accessibility bus's launcher on it; what the session starts
    from then on uses them."""
    # A session's runtime folder where it has one: a socket's path is short.
    socket = Path(session.runtime or session.dir) / "session-bus"
    address = f"unix:path={socket}"
    session.spawn(["dbus-daemon", "--session", "--nofork", f"--address={address}"], "session-bus")
    wait_until(socket.exists, 10, "the session bus")
    session.env = dict(session.env, DBUS_SESSION_BUS_ADDRESS=address)
    session.env.pop("NO_AT_BRIDGE", None)
    session.spawn([BUS_LAUNCHER, "--launch-immediately"], "accessibility-bus")
    owned = ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"]
    wait_until(lambda: "boolean true" in printed(session.run(owned)), 10, "the accessibility bus")


def printed(ran):
    """What a session's run printed: the X11 suite's gives the text, the others' the process."""
    return ran if isinstance(ran, str) else ran.stdout.decode(errors="replace")


class Reader:
    """The reader's reports as they come, each a dict."""

    def __init__(self, session, press):
        argv = [SYSTEM_PYTHON, str(READER), "kiken", "--timeout", "90"] + (["--press"] if press else [])
        self.process = session.spawn(argv, "reader", stdout=subprocess.PIPE)
        self.reports = []
        self._queue = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            self._queue.put(json.loads(line))
        self._queue.put(None)

    def wait_for(self, key, timeout):
        """The first report with the key, waiting for it; the reports before it are kept."""
        deadline = time.monotonic() + timeout
        for report in self.reports:
            if key in report:
                return report[key]
        while True:
            try:
                report = self._queue.get(timeout=max(0.0, deadline - time.monotonic()))
            except queue.Empty:
                report = None
            check(report is not None, f"the screen reader heard no {key} (after {len(self.reports)} reports)")
            self.reports.append(report)
            if key in report:
                return report[key]

    def events(self, kind):
        return [r for r in self.reports if r.get("event", "").startswith(kind)]


def accessibility_libraries(pid):
    """The accessibility toolkit's libraries (and GLib's and D-Bus's) the process has loaded."""
    names = ("libatk-1.0", "libatk-bridge-2.0", "libglib-2.0", "libgobject-2.0", "libdbus-1")
    with open(f"/proc/{pid}/maps") as maps:
        return sorted({n for line in maps for n in names if n in line})


def labels(window):
    return [child for child in window["children"] if child["role"] == "label"]


def check_warning_screen(tree, caption, picture=None):
    """The application, its one frame named by the caption its window shows (X11's is the form's,
    Wayland's the application's, as no window shows the taskbar's there), and its labels: each text as the
    layout gives it, each once, the counter's line read in the order it is seen. With a
    screenshot of the frame (at the screen's top-left), each label's place holds its colour."""
    check(tree["role"] == "application" and tree["name"] == "kiken", f"application {tree['role']} {tree['name']!r}")
    frames = [w for w in tree["children"] if w["role"] == "frame"]
    check(len(frames) == 1, f"{len(frames)} frames")
    frame = frames[0]
    check(frame["name"] == caption, f"the frame is named {frame['name']!r}")
    check({"showing", "visible", "active"} <= set(frame["states"]), f"the frame's states: {frame['states']}")
    # The counter reads the second it has reached when the tree is read, its start or below.
    start = layout.LABELS["Label5"].caption
    laid_out = lambda text: start if text.isdigit() and int(text) <= int(start) else text
    texts = [laid_out(label["text"]) for label in labels(frame)]
    check(sorted(texts) == sorted(label.caption for label in layout.LABELS.values()),
          f"the labels read {[label['text'] for label in labels(frame)]}")
    check(all(label["name"] == label["text"] for label in labels(frame)), "a label's name is not its text")
    line = [layout.LABELS[name].caption for name in ("Label6", "Label5", "Label7")]
    at = texts.index(line[0])
    check(texts[at:at + 3] == line, f"the counter's line reads {texts[at:at + 3]}")
    if picture is not None:
        colours = {label.caption: label.colour for label in layout.LABELS.values()}
        for label in labels(frame):
            n = picture.count(tuple(label["extents"]), colours[laid_out(label["text"])])
            check(n >= 15, f"{label['text']}: {n} pixels of its colour at {label['extents']}")
    return frame


def check_counter_followed(reader):
    """Each second's text reached the reader as a change of the counter's text, in order."""
    inserted = [e["any_data"] for e in reader.events("object:text-changed:insert") if e["role"] == "label"]
    counts = [t for t in inserted if t.isdigit()]
    check(counts == [str(n) for n in range(29, -1, -1)], f"the counter's changes heard: {counts}")


def check_notice(reader, dialog):
    """The notice as a modal alert named kiken, its text, and its OK button focused and default
    with a click action; it became the active window, and the reader heard the focus go there."""
    check(dialog["role"] == "alert" and dialog["name"] == "kiken", f"notice {dialog['role']} {dialog['name']!r}")
    check({"active", "modal", "showing"} <= set(dialog["states"]), f"the notice's states: {dialog['states']}")
    check([label["text"] for label in labels(dialog)] == [NOTICE_TEXT], f"the notice reads {labels(dialog)}")
    buttons = [child for child in dialog["children"] if child["role"] == "push button"]
    check([b["name"] for b in buttons] == ["OK"], f"the notice's buttons: {buttons}")
    check({"focusable", "focused", "is default"} <= set(buttons[0]["states"]), f"OK's states: {buttons[0]['states']}")
    check(buttons[0]["actions"] == ["click"], f"OK's actions: {buttons[0]['actions']}")
    activated = [e["name"] for e in reader.events("window:activate")]
    check("kiken" in activated, f"windows activated: {activated}")
    focused = [e for e in reader.events("object:state-changed:focused") if e["detail1"] == 1]
    check(any(e["role"] == "push button" and e["name"] == "OK" for e in focused), "no focus event for OK")


class Orca:
    """The system's Orca on the session's accessibility bus, with settings of its own. What it
    would speak is read from its debug file, where it logs each utterance as SPEECH OUTPUT even
    without a speech server (none is started for it). It writes that file in blocks: it is read
    once Orca has ended."""

    def __init__(self, session):
        # A short folder, the session user's: the sockets Orca and its libraries make there have
        # short paths.
        if session.runtime:
            self.home, self.own_home = Path(session.runtime) / "orca", False
            session.run(["mkdir", "-p", str(self.home)])
        else:
            self.home, self.own_home = Path(tempfile.mkdtemp(prefix="kiken-orca-")), True
        self.log = Path(session.dir) / "orca-debug.txt"
        env = dict(session.env, HOME=str(self.home), XDG_RUNTIME_DIR=str(self.home))
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"):
            env.pop(name, None)
        self.process = session.spawn(["orca", "--replace", f"--debug-file={self.log}"], "orca", env=env)
        try:
            # Listening once its event listeners are set up (a block of the file has gone out by then).
            wait_until(lambda: self.log.exists() and "registering listener" in self.log.read_text(errors="replace"),
                       40, "Orca to start")
            time.sleep(1)
        except BaseException:
            self.close()
            raise

    def close(self):
        """Ends Orca, which then writes the rest of its file."""
        stop_process(self.process)
        if self.own_home:
            shutil.rmtree(self.home, ignore_errors=True)

    def spoken(self):
        """Each utterance: (the wall-clock time of day in seconds, the text)."""
        if not self.log.exists():
            return []
        found = re.finditer(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)'(?:\{.*\})?$", self.log.read_text(errors="replace"),
                            re.MULTILINE)
        return [(int(m[1]) * 3600 + int(m[2]) * 60 + float(m[3]), m[4]) for m in found]


def seconds_of_day():
    """The local time of day in seconds, as Orca stamps its lines."""
    return (time.time() + time.localtime().tm_gmtoff) % 86400


def check_notice_announced(orca, shown):
    """Orca said, in order, that an alert named kiken came, its text and the focused OK button,
    as the notice showed at `shown` (seconds_of_day)."""
    heard = orca.spoken()
    texts = [text for _, text in heard]
    wanted = ["alert kiken.", NOTICE_TEXT, "OK push button."]
    check(all(w in texts for w in wanted), f"Orca said {texts}, not all of {wanted}")
    at = [texts.index(w) for w in wanted]
    check(at == sorted(at), f"Orca said {texts}")
    # The times are Orca's and ours: the same clock.
    late = heard[at[0]][0] - shown
    check(-2 < late < 2, f"Orca announced the notice {late:.1f} s after it was seen")
