"""A private X display for one end-to-end scenario: Xvfb, optionally openbox, the program under
test, and what another client can see and do on that display (properties, pixels, keys, clicks,
close requests, the clipboard)."""

import contextlib
import ctypes
import os
import re
import shutil
import subprocess
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
BIN = ROOT / "build" / "linux" / "bin"
KIKEN = BIN / "kiken"
BELLCOUNT = BIN / "bellcount"
SELECTION = BIN / "selection"
WIDTH, HEIGHT = 1280, 1024

_display_lock = threading.Lock()
# KIKEN_E2E_DISPLAY_BASE moves the numbers, so that two checkouts can run their suites at once.
_next_display = 40 + int(os.environ.get("KIKEN_E2E_DISPLAY_BASE", 0))


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(condition, timeout, what, step=0.05):
    """The first true value of condition() within timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout} s waiting for {what}")
        time.sleep(step)


def claim_display():
    """A display number from :40 up that no server holds (its lock file and socket are free)."""
    global _next_display
    with _display_lock:
        while True:
            n = _next_display
            _next_display += 1
            if not Path(f"/tmp/.X{n}-lock").exists() and not Path(f"/tmp/.X11-unix/X{n}").exists():
                return n


class Picture:
    """A screenshot as raw RGB bytes."""

    def __init__(self, png, width=WIDTH, height=HEIGHT):
        self.png, self.width, self.height = png, width, height
        self.data = subprocess.run(["convert", str(png), "-depth", "8", "rgb:-"], check=True,
                                   capture_output=True).stdout
        check(len(self.data) == width * height * 3, f"unexpected screenshot size of {png}")

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def pixels(self, box):
        x0, y0, w, h = box
        for y in range(max(y0, 0), min(y0 + h, self.height)):
            for x in range(max(x0, 0), min(x0 + w, self.width)):
                yield x, y, self.at(x, y)

    def count(self, box, colour):
        return sum(1 for _, _, p in self.pixels(box) if p == colour)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


_xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
_xlib.XOpenDisplay.restype = ctypes.c_void_p
_xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
_xlib.XInternAtom.restype = ctypes.c_ulong
_xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
_xlib.XDefaultRootWindow.restype = ctypes.c_ulong
_xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
_xlib.XFlush.argtypes = [ctypes.c_void_p]
_xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
_xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 + [
    ctypes.c_ulong] * 2
for _name in ["XMapWindow", "XUnmapWindow"]:
    getattr(_xlib, _name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XStringToKeysym.restype = ctypes.c_ulong
_xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
_xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
_xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xlib.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
_xlib.XkbUseExtension.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
_xlib.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
XKB_USE_CORE_KBD = 0x100
_xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

CLIENT_MESSAGE = 33
SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect


class Session:
    def __init__(self, name, window_manager=False, dpi=96, resources=None, size=(WIDTH, HEIGHT), fonts=None):
        """fonts: a fontconfig file the program is started with (FONTCONFIG_FILE)."""
        self.name = name
        self.size = size
        self.fonts = fonts
        self.dir = ROOT / "build" / "e2e-x11" / name
        shutil.rmtree(self.dir, ignore_errors=True)
        self.dir.mkdir(parents=True)
        self.processes = []
        self.kiken = None
        self.class_name = "kiken"
        self.shots = 0
        self._start_server(dpi)
        if resources:
            self.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", resources])
        if window_manager:
            # Its default configuration; whatever it keeps goes to the scenario's folder.
            self.spawn(["openbox"], "openbox",
                       env=dict(self.env, XDG_CONFIG_HOME=str(self.dir), XDG_CACHE_HOME=str(self.dir)))
            self._wait_for_window_manager()

    def _wait_for_window_manager(self):
        """Until openbox manages a window of ours. It announces itself before it has finished
        starting, and a window mapped in between is never managed."""
        wait_until(lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), 10, "openbox")
        display = _xlib.XOpenDisplay(self.display.encode())
        check(display, f"cannot open {self.display}")
        try:
            probe = _xlib.XCreateSimpleWindow(display, _xlib.XDefaultRootWindow(display), 0, 0, 10, 10, 0, 0, 0)
            for _ in range(40):
                _xlib.XMapWindow(display, probe)
                _xlib.XFlush(display)
                try:
                    return wait_until(lambda: probe in self.client_list(), 0.5, "the probe window")
                except Failure:
                    _xlib.XUnmapWindow(display, probe)
            raise Failure("openbox manages no window")
        finally:
            _xlib.XCloseDisplay(display)  # which destroys the probe

    def _start_server(self, dpi):
        for _ in range(20):
            self.number = claim_display()
            self.display = f":{self.number}"
            self.env = dict(os.environ, DISPLAY=self.display)
            width, height = self.size
            server = self.spawn(["Xvfb", self.display, "-screen", "0", f"{width}x{height}x24", "-dpi", str(dpi),
                                 "-nolisten", "tcp", "-noreset"], "xvfb")
            try:
                wait_until(lambda: server.poll() is not None or Path(f"/tmp/.X11-unix/X{self.number}").exists(),
                           10, "Xvfb")
                if server.poll() is None and self.run_status(["xprop", "-root", "-len", "0", "_XKB_RULES_NAMES"]) == 0:
                    return
            except Failure:
                pass
            self._stop(server)
        raise Failure("no display could be started")

    # --- processes
    def spawn(self, argv, log, **kwargs):
        out = open(self.dir / f"{log}.log", "w")
        process = subprocess.Popen(argv, env=kwargs.pop("env", self.env), stdout=kwargs.pop("stdout", out), stderr=out,
                                   stdin=subprocess.DEVNULL, **kwargs)
        self.processes.append(process)
        return process

    def run(self, argv, **kwargs):
        return subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=20, **kwargs).stdout

    def run_status(self, argv):
        return subprocess.run(argv, env=self.env, capture_output=True, timeout=20).returncode

    def start_kiken(self, argv=None):
        argv = argv or [str(KIKEN)]
        # The program's windows carry its file name as their class; one that is not ASCII is
        # found by the process instead.
        name = os.path.basename(os.fsdecode(argv[-1]))
        self.class_name = name if name.isascii() else None
        env = dict(self.env, FONTCONFIG_FILE=str(self.fonts)) if self.fonts else self.env
        self.kiken = self.spawn(argv, "kiken", env=env)
        return self.kiken

    def exit_status(self, timeout):
        try:
            return self.kiken.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"kiken still runs {timeout} s later")

    def save_state(self):
        """The window tree and the program's windows' properties, for a failure's post-mortem."""
        with open(self.dir / "windows.txt", "w") as out:
            out.write(self.run(["xwininfo", "-root", "-tree"]))
            for window in self.program_windows():
                out.write(f"\n== {window:#x}\n" + self.run(["xprop", "-id", str(window)]))
                out.write(self.run(["xwininfo", "-id", str(window)]))

    @staticmethod
    def _stop(process):
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()

    def close(self):
        for process in reversed(self.processes):
            self._stop(process)

    # --- windows and their properties
    def prop(self, window, name, fmt=()):
        """The property's value as xprop prints it after '=' (or ':'), or None when it is not set.
        window None is the root."""
        where = ["-root"] if window is None else ["-id", str(window)]
        out = self.run(["xprop", *where, *fmt, name]).strip()
        match = re.match(r"[^(=:]+(?:\([^)]*\))?(?: =|:)(.*)", out, re.S)
        if "not found" in out or "no such atom" in out or not match:
            return None
        return match.group(1).strip()

    def text_prop(self, window, name):
        value = self.prop(window, name)
        return None if value is None else value.strip('"')

    def atoms(self, window, name):
        value = self.prop(window, name)
        return set() if not value else {a.strip() for a in value.split(",")}

    def cardinals(self, window, name):
        value = self.prop(window, name, ["-f", name, "32c", " = $0+"])
        return [] if not value else [int(v, 0) for v in value.replace("\n", ",").split(",") if v.strip()]

    def program_windows(self):
        """The program's top-level windows, by their class (the executable's file name)."""
        if self.class_name is None:
            out = self.run(["xdotool", "search", "--pid", str(self.kiken.pid)])
        else:
            out = self.run(["xdotool", "search", "--classname", f"^{re.escape(self.class_name)}$"])
        return [int(w) for w in out.split()]

    def client_list(self):
        value = self.prop(None, "_NET_CLIENT_LIST")
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", value or "")]

    def geometry(self, window):
        out = self.run(["xwininfo", "-id", str(window)])
        get = lambda label: int(re.search(label + r":\s+(-?\d+)", out).group(1))
        return (get("Absolute upper-left X"), get("Absolute upper-left Y"), get("Width"), get("Height"),
                "IsViewable" in out)

    def windows_of_type(self, kind):
        return [w for w in self.program_windows()
                if f"_NET_WM_WINDOW_TYPE_{kind}" in self.atoms(w, "_NET_WM_WINDOW_TYPE")
                and self.geometry(w)[4]]

    def form(self):
        return wait_until(lambda: next((w for w in self.windows_of_type("NORMAL")
                                         if self.text_prop(w, "_NET_WM_NAME") == "危険"), None), 10,
                          "the warning screen")

    def app_window(self):
        return wait_until(lambda: next((w for w in self.program_windows()
                                         if "_NET_WM_STATE_SKIP_TASKBAR" not in self.atoms(w, "_NET_WM_STATE")
                                         and "_NET_WM_WINDOW_TYPE_NORMAL" in self.atoms(w, "_NET_WM_WINDOW_TYPE")),
                                        None), 10, "the taskbar entry's window")

    def notice(self, timeout=40):
        return wait_until(lambda: next(iter(self.windows_of_type("DIALOG")), None), timeout, "the notice")

    # --- what a user does
    def key(self, *keys):
        self.run(["xdotool", "key", "--delay", "50", *keys])

    def keycode(self, keysym):
        """The keycode that types the keysym in the keyboard map now."""
        with self._connection() as display:
            return _xlib.XKeysymToKeycode(display, _xlib.XStringToKeysym(keysym.encode()))

    def press(self, *keys):
        """Holds the keys down together, then lets them go, as fingers do: names are keysyms of
        the map now, numbers keycodes. Unlike xdotool, it leaves the active layout alone."""
        codes = [key if isinstance(key, int) else self.keycode(key) for key in keys]
        with self._connection() as display:
            for code in codes:
                _xtst.XTestFakeKeyEvent(display, code, 1, 0)
            for code in reversed(codes):
                _xtst.XTestFakeKeyEvent(display, code, 0, 0)
            _xlib.XSync(display, 0)

    def lock_group(self, group):
        """Switches the keyboard to another of its layouts, as a layout switcher does."""
        with self._connection() as display:
            _xlib.XkbUseExtension(display, None, None)
            check(_xlib.XkbLockGroup(display, XKB_USE_CORE_KBD, group), "XkbLockGroup failed")
            _xlib.XSync(display, 0)

    def active_group(self):
        """The keyboard layout in use: its index in the keymap."""
        with self._connection() as display:
            _xlib.XkbUseExtension(display, None, None)
            state = (ctypes.c_ubyte * 32)()  # XkbStateRec, whose first member is the group
            _xlib.XkbGetState(display, XKB_USE_CORE_KBD, state)
            return state[0]

    def click(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def focused(self):
        return int(self.run(["xdotool", "getwindowfocus"]).strip() or 0)

    def screenshot(self, label=None):
        self.shots += 1
        png = self.dir / f"{label or 'shot'}-{self.shots}.png"
        subprocess.run(["import", "-window", "root", str(png)], env=self.env, check=True, capture_output=True)
        return Picture(png, *self.size)

    def clipboard(self, target="UTF8_STRING"):
        result = subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", target], env=self.env,
                                capture_output=True, timeout=10)
        return result.stdout if result.returncode == 0 else None

    @contextlib.contextmanager
    def _connection(self):
        display = _xlib.XOpenDisplay(self.display.encode())
        check(display, f"cannot open {self.display}")
        try:
            yield display
        finally:
            _xlib.XCloseDisplay(display)

    def _send(self, window, message_type, data, to_root):
        display = _xlib.XOpenDisplay(self.display.encode())
        check(display, f"cannot open {self.display}")
        try:
            event = _ClientMessage()
            event.type = CLIENT_MESSAGE
            event.window = window
            event.message_type = _xlib.XInternAtom(display, message_type.encode(), 0)
            event.format = 32
            for i, value in enumerate(data):
                event.data[i] = _xlib.XInternAtom(display, value.encode(), 0) if isinstance(value, str) else value
            target = _xlib.XDefaultRootWindow(display) if to_root else window
            _xlib.XSendEvent(display, target, 0, SUBSTRUCTURE_MASKS if to_root else 0, ctypes.byref(event))
            _xlib.XFlush(display)
        finally:
            _xlib.XCloseDisplay(display)

    def request_close(self, window):
        """A pager's close request, which the window manager turns into WM_DELETE_WINDOW."""
        self._send(window, "_NET_CLOSE_WINDOW", [0, 2], to_root=True)

    def delete_window(self, window):
        """The close request itself, as a window manager sends it."""
        self._send(window, "WM_PROTOCOLS", ["WM_DELETE_WINDOW", 0], to_root=False)
