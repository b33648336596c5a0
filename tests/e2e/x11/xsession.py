"""A private X display for one end-to-end scenario: Xvfb, optionally a window manager from Debian
(openbox, with or without a dock; icewm with its taskbar; xfwm4 with its compositor; fluxbox),
optionally two RandR monitors, the program under test, and what another client can see and do on
that display (properties, pixels, keys, clicks, close requests, the clipboard, CPU time)."""

import contextlib
import ctypes
import os
import re
import shutil
import subprocess
from pathlib import Path

import processes
from harness import (BIN, KIKEN, ROOT, Failure, Picture, ScenarioProcesses, check, claim_display, stop_process,
                     wait_until)

SELECTION = BIN / "selection"
STARTUP_MESSAGES = BIN / "startup_messages"
WIDTH, HEIGHT = 1280, 1024


class _SizeHints(ctypes.Structure):
    _fields_ = [("flags", ctypes.c_long)] + [(name, ctypes.c_int) for name in [
        "x", "y", "width", "height", "min_width", "min_height", "max_width", "max_height", "width_inc", "height_inc",
        "min_aspect_x", "min_aspect_y", "max_aspect_x", "max_aspect_y", "base_width", "base_height", "win_gravity"]]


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
for _name in ["XMapWindow", "XUnmapWindow", "XClearWindow"]:
    getattr(_xlib, _name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xlib.XSetWMNormalHints.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
_xlib.XMoveWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int]
_xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xlib.XStringToKeysym.restype = ctypes.c_ulong
_xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
_xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
_xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
_xlib.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
_xlib.XkbUseExtension.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_void_p]
_xlib.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_void_p]
_xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_xlib.XkbBell.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
XKB_USE_CORE_KBD = 0x100
_xtst = ctypes.cdll.LoadLibrary("libXtst.so.6")
_xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
_xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                  ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
_xlib.XCreatePixmap.restype = ctypes.c_ulong
_xlib.XCreatePixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
_xlib.XCreateGC.restype = ctypes.c_void_p
_xlib.XCreateGC.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]
_xlib.XSetForeground.argtypes = [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]
_xlib.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                 ctypes.c_uint, ctypes.c_uint]
_xlib.XSetWindowBackgroundPixmap.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
_xlib.XSetCloseDownMode.argtypes = [ctypes.c_void_p, ctypes.c_int]

CLIENT_MESSAGE = 33
SUBSTRUCTURE_MASKS = (1 << 19) | (1 << 20)  # SubstructureNotify | SubstructureRedirect
XA_ATOM, XA_CARDINAL, XA_PIXMAP = 4, 6, 20
PROP_MODE_REPLACE, RETAIN_PERMANENT = 0, 1

# The name of the bell the tests ring to mark a point in the bells bellcount reports.
MARK_BELL = "KIKEN_E2E_MARK"

DESKTOP_GREY = 0x80  # the desktop's colour under a window manager: grey 128
DOCK_HEIGHT, DOCK_BLUE = 40, 0x0000FF

WINDOW_MANAGERS = ["openbox", "openbox with a dock", "icewm", "xfwm4", "fluxbox"]


class Session(ScenarioProcesses):
    """window_manager: None or one of WINDOW_MANAGERS. size: the screen's. fonts: a fontconfig file
    the program is started with (FONTCONFIG_FILE). monitors: None for one, or "primary on the right"
    for two side by side on a 2048x768 screen, the right one primary."""

    def __init__(self, name, window_manager=None, dpi=96, resources=None, size=(WIDTH, HEIGHT), fonts=None,
                 monitors=None):
        self.name = name
        self.window_manager = window_manager
        self.server = self.window_manager_process = None
        self.fonts = fonts
        self.size = (2048, 768) if monitors else size
        self.dir = ROOT / "build" / "e2e-x11" / name
        shutil.rmtree(self.dir, ignore_errors=True)
        self.dir.mkdir(parents=True)
        self.processes = []
        self.kiken = None
        self.class_name = "kiken"
        self.shots = 0
        self._dock = None
        self.width, self.height = self.size
        # The monitors, primary first.
        self.monitors = [(0, 0, self.width, self.height)]
        try:
            self._start_server(dpi)
            if resources:
                self.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", resources])
            if monitors:
                self.run(["xrandr", "--setmonitor", "L", "1024/270x768/203+0+0", "none"])
                self.run(["xrandr", "--setmonitor", "*R", "1024/270x768/203+1024+0", "none"])
                self.monitors = [(1024, 0, 1024, 768), (0, 0, 1024, 768)]
            if window_manager:
                self._set_desktop_colour()
                self._start_window_manager(window_manager)
        except BaseException:
            self.close()  # nobody else would stop what was started
            raise

    def _start_window_manager(self, name):
        """Each with its default configuration; whatever it keeps goes to the scenario's folder."""
        env = dict(self.env, HOME=str(self.dir), XDG_CONFIG_HOME=str(self.dir), XDG_CACHE_HOME=str(self.dir),
                   NO_AT_BRIDGE="1")  # no accessibility bus for xfwm4 to start
        argv = {"openbox": ["openbox"], "openbox with a dock": ["openbox"], "icewm": ["icewm"],
                # Alone it fails for want of its settings service on the session bus.
                "xfwm4": ["dbus-run-session", "--", "xfwm4", "--compositor=on"],
                "fluxbox": ["fluxbox"]}[name]
        self.window_manager_process = self.spawn(argv, name.split()[0], env=env)
        self._wait_for_window_manager()
        if name == "openbox with a dock":
            self._start_dock()

    def _set_desktop_colour(self):
        """A grey desktop, as a root pixmap too, since compositors paint the desktop from that."""
        display = _xlib.XOpenDisplay(self.display.encode())
        check(display, f"cannot open {self.display}")
        root = _xlib.XDefaultRootWindow(display)
        pixmap = _xlib.XCreatePixmap(display, root, self.width, self.height, 24)
        gc = _xlib.XCreateGC(display, pixmap, 0, None)
        _xlib.XSetForeground(display, gc, DESKTOP_GREY * 0x010101)
        _xlib.XFillRectangle(display, pixmap, gc, 0, 0, self.width, self.height)
        value = (ctypes.c_ulong * 1)(pixmap)
        for name in [b"_XROOTPMAP_ID", b"_XSETROOT_ID"]:
            _xlib.XChangeProperty(display, root, _xlib.XInternAtom(display, name, 0), XA_PIXMAP, 32,
                                  PROP_MODE_REPLACE, value, 1)
        _xlib.XSetWindowBackgroundPixmap(display, root, pixmap)
        _xlib.XClearWindow(display, root)
        _xlib.XSetCloseDownMode(display, RETAIN_PERMANENT)  # the pixmap outlives this connection
        _xlib.XCloseDisplay(display)

    def _start_dock(self):
        """A blue panel along the bottom: a dock window that reserves its strip of the screen."""
        display = _xlib.XOpenDisplay(self.display.encode())
        check(display, f"cannot open {self.display}")
        atom = lambda name: _xlib.XInternAtom(display, name.encode(), 0)
        dock = _xlib.XCreateSimpleWindow(display, _xlib.XDefaultRootWindow(display), 0, self.height - DOCK_HEIGHT,
                                         self.width, DOCK_HEIGHT, 0, 0, DOCK_BLUE)
        kind = (ctypes.c_ulong * 1)(atom("_NET_WM_WINDOW_TYPE_DOCK"))
        _xlib.XChangeProperty(display, dock, atom("_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PROP_MODE_REPLACE, kind, 1)
        # left, right, top, bottom, then the start and end of each strip
        strut = (ctypes.c_ulong * 12)(0, 0, 0, DOCK_HEIGHT, 0, 0, 0, 0, 0, 0, 0, self.width - 1)
        _xlib.XChangeProperty(display, dock, atom("_NET_WM_STRUT_PARTIAL"), XA_CARDINAL, 32, PROP_MODE_REPLACE,
                              strut, 12)
        # Its place and size are its own, or the window manager picks others.
        hints = _SizeHints(flags=1 | 2 | 16 | 32, x=0, y=self.height - DOCK_HEIGHT, width=self.width,
                           height=DOCK_HEIGHT, min_width=self.width, min_height=DOCK_HEIGHT, max_width=self.width,
                           max_height=DOCK_HEIGHT)  # USPosition | USSize | PMinSize | PMaxSize
        _xlib.XSetWMNormalHints(display, dock, ctypes.byref(hints))
        _xlib.XMapWindow(display, dock)
        _xlib.XFlush(display)
        self._dock = display  # the dock lives as long as this connection
        wait_until(lambda: self.work_area()[3] == self.height - DOCK_HEIGHT, 5, "the dock's strut")
        # On a loaded machine openbox may place it elsewhere all the same; a panel then asks again.
        place = (0, self.height - DOCK_HEIGHT, self.width, DOCK_HEIGHT, True)
        try:
            wait_until(lambda: self.geometry(dock) == place, 2, "the dock at its place")
        except Failure:
            _xlib.XMoveWindow(display, dock, 0, self.height - DOCK_HEIGHT)
            _xlib.XFlush(display)
            wait_until(lambda: self.geometry(dock) == place, 5, "the dock at its place")

    def work_area(self):
        return tuple(self.cardinals(None, "_NET_WORKAREA")[:4])

    def _wait_for_window_manager(self):
        """Until the window manager manages a window of ours. openbox announces itself before it
        has finished starting, and a window mapped in between is never managed."""
        # xfwm4 starts its session bus and settings service first: slow on a busy machine.
        wait_until(lambda: "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), 40,
                   "the window manager")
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
            raise Failure("the window manager manages no window")
        finally:
            _xlib.XCloseDisplay(display)  # which destroys the probe

    def _start_server(self, dpi):
        for _ in range(20):
            self.number = claim_display()
            self.display = f":{self.number}"
            self.env = processes.marked_env(dict(os.environ, DISPLAY=self.display), self.name)
            server = self.spawn(["Xvfb", self.display, "-screen", "0", f"{self.width}x{self.height}x24", "-dpi", str(dpi),
                                 "-nolisten", "tcp", "-noreset"], "xvfb")
            try:
                wait_until(lambda: server.poll() is not None or Path(f"/tmp/.X11-unix/X{self.number}").exists(),
                           10, "Xvfb")
                if server.poll() is None and self.run_status(["xprop", "-root", "-len", "0", "_XKB_RULES_NAMES"]) == 0:
                    self.server = server
                    return
            except Failure:
                pass
            stop_process(server)
        raise Failure("no display could be started")

    # --- processes
    def run(self, argv, **kwargs):
        """What the command printed."""
        return super().run(argv, text=True, **kwargs).stdout

    def run_status(self, argv):
        return subprocess.run(argv, env=self.env, capture_output=True, timeout=20).returncode

    def start_kiken(self, argv=None, env=None):
        """env: variables to set besides the session's."""
        argv = argv or [str(KIKEN)]
        # The program's windows carry its file name as their class; one that is not ASCII is
        # found by the process instead.
        name = os.path.basename(os.fsdecode(argv[-1]))
        self.class_name = name if name.isascii() else None
        env = dict(self.env, **(env or {}))
        if self.fonts:
            env["FONTCONFIG_FILE"] = str(self.fonts)
        return self.spawn_kiken(argv, "kiken", env=env)

    def save_state(self):
        """The window tree and the program's windows' properties, for a failure's post-mortem."""
        with open(self.dir / "windows.txt", "w") as out:
            out.write(self.run(["xwininfo", "-root", "-tree"]))
            for window in self.program_windows():
                out.write(f"\n== {window:#x}\n" + self.run(["xprop", "-id", str(window)]))
                out.write(self.run(["xwininfo", "-id", str(window)]))

    def close(self):
        if self._dock:
            _xlib.XCloseDisplay(self._dock)
        for process in reversed(self.processes):
            stop_process(process)
        processes.end_scenario(self.name, {p.pid for p in self.processes})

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

    def frame(self, window):
        """The window's place with the window manager's frame around it."""
        x, y, w, h, _ = self.geometry(window)
        left, right, top, bottom = (self.cardinals(window, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0])[:4]
        return x - left, y - top, w + left + right, h + top + bottom

    def bytes_prop(self, window, name):
        """The property's bytes as they are, or None when it is not set."""
        value = self.prop(window, name, ["-f", name, "8x", " = $0+"])
        return None if value is None else bytes(int(v, 0) for v in value.split(",") if v.strip())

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

    def bells_before_mark(self, lines):
        """How many of the bells bellcount reports (lines, as its reader thread fills it) the
        server rang before now: a bell of its own is rung as a mark, and they are counted up to
        it. Bells the program asks for once it has handled an event are counted only after
        something that came of a later event was seen."""
        is_mark = lambda line: line.split()[2:] == [MARK_BELL]  # noqa: E731
        marks = sum(map(is_mark, list(lines)))
        with self._connection() as display:
            _xlib.XkbBell(display, 0, 0, _xlib.XInternAtom(display, MARK_BELL.encode(), 0))
            _xlib.XSync(display, 0)
        marked = wait_until(lambda: [i for i, line in enumerate(list(lines)) if is_mark(line)][marks:], 5,
                            "the bell rung as a mark")
        return marked[0] - marks

    def click(self, x, y):
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "1"])

    def focused(self):
        return int(self.run(["xdotool", "getwindowfocus"]).strip() or 0)

    def screenshot(self, label=None):
        self.shots += 1
        png = self.dir / f"{label or 'shot'}-{self.shots}.png"
        # Silent: import rings the bell around its grab, which a count of the program's bells would take in.
        subprocess.run(["import", "-silent", "-window", "root", str(png)], env=self.env, check=True,
                       capture_output=True)
        return Picture(png, (self.width, self.height))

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

    def set_wm_state(self, window, state):
        """WM_STATE as a window manager writes it: 1 normal, 3 iconic."""
        with self._connection() as display:
            wm_state = _xlib.XInternAtom(display, b"WM_STATE", 0)
            data = (ctypes.c_long * 2)(state, 0)
            _xlib.XChangeProperty(display, window, wm_state, wm_state, 32, PROP_MODE_REPLACE, data, 2)
            _xlib.XFlush(display)

    def request_close(self, window):
        """A pager's close request, which the window manager turns into WM_DELETE_WINDOW."""
        self._send(window, "_NET_CLOSE_WINDOW", [0, 2], to_root=True)

    def delete_window(self, window):
        """The close request itself, as a window manager sends it."""
        self._send(window, "WM_PROTOCOLS", ["WM_DELETE_WINDOW", 0], to_root=False)
