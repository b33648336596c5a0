"""A GNOME or KDE Plasma session for the end-to-end suite, started as its users' sessions start:
as a test user, inside a session bus of its own (dbus-run-session), gnome-shell with a private
system bus besides (it aborts without one). The Wayland sessions are nested in an Xvfb of their
own, whose window is their one output of 1280x800 and whose keyboard and pointer are their seat;
the X11 sessions run on an Xvfb of that size, the window manager replacing none. The desktop is
a plain grey where the session lets one set it. What a person or another client sees and does
there: screenshots of the output, keys, clicks, the clipboard, kwin's window captions, the CPU
time of the program and of the display server.

A session may run in a Debian root of another release (debian_root.py) instead of this machine:
then everything of it does (its Xvfb, bus, shell and the clients asked about it), and the
program is the build's executable, seen there at the same path as a user copies it in."""

import json
import os
import re
import shutil
import subprocess
import tempfile
import time
from pathlib import Path

import debian_root
from harness import (KIKEN, Failure, Picture, ScenarioProcesses, check, claim_display, cpu_seconds, stop_process,
                     wait_until)
import processes

ROOT = Path(__file__).resolve().parents[3]
BIN = ROOT / "build" / "linux" / "bin"
SKULL_BMP = ROOT / "build" / "linux" / "resources" / "skull.bmp"
WIDTH, HEIGHT = 1280, 800
DESKTOP_GREY = (128, 128, 128)
# A nested compositor's window on its Xvfb, with room around it: the pointer is parked there, so
# that the cursor the compositor draws on its output is not in the screenshots. A compositor that
# has seen the pointer keeps drawing its cursor where the pointer left: it leaves by the output's
# last pixel, where only the arrow's tip shows (POINTER_REST, a box of the output).
HOST_SIZE = (WIDTH + 100, HEIGHT + 100)
PARKED_POINTER = (HOST_SIZE[0] - 10, HOST_SIZE[1] - 10)
POINTER_REST = (WIDTH - 1, HEIGHT - 1, 1, 1)

# What each session is: its shell, whether it is a Wayland compositor (nested) or an X11 window
# manager, and the process that composites the output.
KINDS = {
    "GNOME, Wayland": ("gnome", "wayland", "gnome-shell"),
    "GNOME, X11": ("gnome", "x11", "gnome-shell"),
    "KDE Plasma, Wayland": ("kde", "wayland", "kwin_wayland"),
    "KDE Plasma, X11": ("kde", "x11", "kwin_x11"),
}
# The sessions by name: this machine's (Debian 12's), and each kind again in the root of every
# other release, named after it ("Debian 13, GNOME, X11"): (release or None, kind).
# Only the roots made with the desktops' packages have the sessions (the others are for the program alone).
DESKTOP_RELEASES = ["13"]
SESSIONS = {kind: (None, kind) for kind in KINDS}
SESSIONS.update({f"Debian {release}, {kind}": (release, kind) for release in DESKTOP_RELEASES for kind in KINDS})
# kwin's D-Bus client, and its scripts' names for the list of windows and the active one: Plasma 6
# renamed them.
KWIN_API = {None: ("qdbus", "clientList", "activeClient"), "13": ("qdbus6", "windowList", "activeWindow")}

# GNOME's settings, read from a key file: a plain grey desktop, no notification banners over it.
GNOME_KEYFILE = """[org/gnome/desktop/background]
picture-uri=''
picture-uri-dark=''
primary-color='#808080'
secondary-color='#808080'
color-shading-type='solid'
picture-options='none'

[org/gnome/desktop/notifications]
show-banners=false

[org/gnome/desktop/screensaver]
lock-enabled=false

[org/gnome/desktop/session]
idle-delay=uint32 0
"""

# Inside dbus-run-session: names the session bus for the test's own clients, starts the private
# system bus where asked, then becomes the compositor (or window manager).
SESSION_SCRIPT = """#!/bin/sh
echo "$DBUS_SESSION_BUS_ADDRESS" > "$XDG_RUNTIME_DIR/session-bus.tmp"
mv "$XDG_RUNTIME_DIR/session-bus.tmp" "$XDG_RUNTIME_DIR/session-bus"
if [ -n "$SYSTEM_BUS" ]; then
    dbus-daemon --session --nofork --address="unix:path=$XDG_RUNTIME_DIR/sysbus" &
    while [ ! -S "$XDG_RUNTIME_DIR/sysbus" ]; do sleep 0.05; done
    export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/sysbus"
fi
if [ -n "$SHORTCUTS_DAEMON" ]; then
    QT_QPA_PLATFORM=xcb "$SHORTCUTS_DAEMON" &
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.NameHasOwner string:org.kde.kglobalaccel 2>/dev/null | grep -q true && break
        sleep 0.1
    done
    unset SHORTCUTS_DAEMON
fi
exec "$@"
"""

# Plasma 6 on X11 has its global shortcuts (Alt+F4 among them) from a daemon the session starts
# before kwin; Plasma 5's was started by the bus when kwin first asked for it.
SHORTCUTS_DAEMON = "/usr/lib/x86_64-linux-gnu/libexec/kglobalacceld"

# Started by kwin_wayland once its Xwayland is up, as a session's first program: writes the
# environment kwin gives its programs (DISPLAY, WAYLAND_DISPLAY), then becomes the panel.
KDE_PANEL_SCRIPT = """#!/bin/sh
env > "$XDG_RUNTIME_DIR/programs-env.tmp"
mv "$XDG_RUNTIME_DIR/programs-env.tmp" "$XDG_RUNTIME_DIR/programs-env"
export QT_QPA_PLATFORM=wayland
exec plasmashell
"""

# A kwin script that prints every window's caption, frame and whether it is active to kwin's
# log, one line each; then asks the windows of process CLOSE as wide as the output to close, as
# the window menu's Close does.
KWIN_WINDOWS_SCRIPT = """const clients = workspace.LIST();
for (let i = 0; i < clients.length; i++) {
    const c = clients[i], g = c.frameGeometry;
    print("kiken-window " + MARK + " " + c.pid + " " + g.x + " " + g.y + " " + g.width + " " + g.height + " "
          + (c.dialog ? "dialog" : "normal") + " " + (c === workspace.ACTIVE ? "active" : "inactive") + " "
          + JSON.stringify(c.caption));
}
for (let i = 0; i < clients.length; i++) {
    if (clients[i].pid === CLOSE && clients[i].frameGeometry.width === WIDTH) clients[i].closeWindow();
}
"""


class Desktop(ScenarioProcesses):
    log_mode = "a"  # the program's runs of one session share its log

    def __init__(self, name, user, folder, root=None):
        """name: one of SESSIONS; root: the Debian root of its release (debian_root.ensure), None
        for this machine's sessions. The user is one the root was told of (debian_root.add_user)."""
        self.name = name
        self.release, kind = SESSIONS[name]
        check((root is None) == (self.release is None), f"{name}: the root given is {root}")
        self.root = debian_root.checked(root)
        self.shell, self.protocol, self.compositor_name = KINDS[kind]
        self.qdbus, self.kwin_list, self.kwin_active = KWIN_API[self.release]
        self.user = user
        self.dir = folder
        shutil.rmtree(self.dir, ignore_errors=True)
        self.dir.mkdir(parents=True)
        # XDG_RUNTIME_DIR of the session, its HOME inside; short, since socket paths are limited.
        self.runtime = Path(tempfile.mkdtemp(prefix="kiken-wl-"))
        self.home = self.runtime / "home"
        self.home.mkdir()
        self.processes, self.kiken, self.shots, self.scripts = [], None, 0, 0
        self.mark = re.sub(r"[^a-z0-9]+", "-", folder.name.lower()).strip("-")
        self.env = processes.marked_env({"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": str(self.runtime),
                                         "HOME": str(self.home), "LANG": "C.UTF-8"}, self.mark)
        try:
            self._prepare_home()
            if self.protocol == "wayland":
                self.host = self._start_xvfb(HOST_SIZE)
            else:
                self.host = self.env["DISPLAY"] = self._start_xvfb((WIDTH, HEIGHT))
            self.xvfb = self.processes[-1]
            {"gnome": self._start_gnome, "kde": self._start_kde}[self.shell]()
            self._wait_for_grey_desktop()
        except BaseException:
            self.close()  # nobody else would stop what was started
            raise

    # --- processes
    def file(self, path):
        """A file of the session's system (/usr/bin/..., in the root where it runs in one)."""
        return (self.root or Path("/")) / str(path).lstrip("/")

    def host_run(self, argv, timeout=20):
        """A client of the X server that shows the session: the Xvfb it is nested in, or its own."""
        result = subprocess.run(argv, env=dict(os.environ, DISPLAY=self.host), capture_output=True, text=True,
                                timeout=timeout)
        check(result.returncode == 0, f"{' '.join(argv)}: {result.stderr.strip()}")
        return result.stdout

    def _prepare_home(self):
        keyfile = self.home / ".config" / "glib-2.0" / "settings" / "keyfile"
        keyfile.parent.mkdir(parents=True)
        keyfile.write_text(GNOME_KEYFILE)
        (self.runtime / "session.sh").write_text(SESSION_SCRIPT)
        (self.runtime / "panel.sh").write_text(KDE_PANEL_SCRIPT)
        for script in ["session.sh", "panel.sh"]:
            os.chmod(self.runtime / script, 0o755)
        for path in [self.runtime, *self.runtime.rglob("*"), self.dir]:
            os.chown(path, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.runtime, 0o700)

    def _start_xvfb(self, size):
        """Starts an Xvfb at 96 dots per inch; returns its display name."""
        number = claim_display()
        server = self.spawn(["Xvfb", f":{number}", "-screen", "0", f"{size[0]}x{size[1]}x24", "-dpi", "96",
                             "-nolisten", "tcp", "-noreset"], f"xvfb-{number}")
        wait_until(lambda: server.poll() is None and Path(f"/tmp/.X11-unix/X{number}").exists(), 10, "Xvfb")
        return f":{number}"

    def _in_session_bus(self, argv, log, env, system_bus=False):
        """Starts argv inside a session bus of its own; the bus's address joins the session's env."""
        env = dict(env, SYSTEM_BUS="1" if system_bus else "")
        process = self.spawn(["dbus-run-session", "--", str(self.runtime / "session.sh"), *argv], log, env=env)
        bus = self.runtime / "session-bus"
        wait_until(lambda: process.poll() is None and bus.exists(), 20, "the session bus")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.read_text().strip()
        return process

    def _log(self, name):
        path = self.dir / f"{name}.log"
        return path.read_text(errors="replace") if path.exists() else ""

    def _start_gnome(self):
        env = dict(self.env, DISPLAY=self.host, GSETTINGS_BACKEND="keyfile")
        if self.protocol == "wayland":
            socket = "wayland-gn"
            env["MUTTER_DEBUG_DUMMY_MODE_SPECS"] = f"{WIDTH}x{HEIGHT}"
            argv = ["gnome-shell", "--nested", "--wayland", f"--wayland-display={socket}"]
        else:
            argv = ["gnome-shell", "--x11", "--replace"]
        self.session = self._in_session_bus(argv, "gnome-shell", env, system_bus=True)
        self.env["GSETTINGS_BACKEND"] = "keyfile"
        wait_until(lambda: self.session.poll() is None and "GNOME Shell started" in self._log("gnome-shell"), 60,
                   "gnome-shell to start")
        self.compositor = wait_until(lambda: self._process_named("gnome-shell"), 5, "gnome-shell's process")
        if self.protocol == "wayland":
            self.env["WAYLAND_DISPLAY"] = socket
            # Its Xwayland takes the first free display, as the log says, with a key of its own.
            display = re.search(r"Using public X11 display (:\d+)", self._log("gnome-shell"))
            check(display, "gnome-shell names no X display")
            self.env["DISPLAY"] = display.group(1)
            self.env["XAUTHORITY"] = str(wait_until(lambda: next(self.runtime.glob(".mutter-Xwaylandauth.*"), None),
                                                    10, "Xwayland's key"))
        self._settle_input()
        # The shell opens its overview at start; Escape leaves it, as a person would.
        self.key("Escape")

    def _start_kde(self):
        env = dict(self.env, DISPLAY=self.host, QT_LOGGING_RULES="kwin_scripting.debug=true")
        if self.protocol == "wayland":
            # kwin_wayland carries a file capability that a container refuses to grant: a copy
            # without it runs.
            kwin = self.runtime / "kwin_wayland"
            shutil.copy(self.file("/usr/bin/kwin_wayland"), kwin)
            os.chown(kwin, self.user.pw_uid, self.user.pw_gid)
            socket = "wayland-kd"
            # kwin 6 gives the panel its list of windows only when it trusts the panel's
            # executable by its installed desktop file, which it fails to in a root: the task
            # manager would stay empty. (This machine's kwin 5.27 trusts it; told this, its
            # session never showed its desktop.)
            if self.root:
                env["KWIN_WAYLAND_NO_PERMISSION_CHECKS"] = "1"
            argv = [str(kwin), "--x11-display", self.host, "--width", str(WIDTH), "--height", str(HEIGHT),
                    "--socket", socket, "--xwayland", str(self.runtime / "panel.sh")]
            self.session = self._in_session_bus(argv, "kwin", env)
            programs_env = self.runtime / "programs-env"
            wait_until(lambda: self.session.poll() is None and programs_env.exists(), 60, "kwin_wayland to start")
            given = dict(line.split("=", 1) for line in programs_env.read_text().splitlines() if "=" in line)
            self.env["WAYLAND_DISPLAY"] = given.get("WAYLAND_DISPLAY", socket)
            self.env["DISPLAY"] = given["DISPLAY"]
            if given.get("XAUTHORITY"):
                self.env["XAUTHORITY"] = given["XAUTHORITY"]
        else:
            if self.file(SHORTCUTS_DAEMON).exists():
                env["SHORTCUTS_DAEMON"] = SHORTCUTS_DAEMON
            self.session = self._in_session_bus(["kwin_x11", "--replace"], "kwin", env)
            wait_until(lambda: self.session.poll() is None and "window id" in
                       self.host_run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), 60, "kwin_x11 to start")
            self.spawn(["plasmashell"], "plasmashell", env=dict(self.env, QT_QPA_PLATFORM="xcb"))
        self.compositor = wait_until(lambda: self._process_named(self.compositor_name), 5, "kwin's process")
        self._settle_input()
        # The panel takes a few seconds to offer its D-Bus interface; until then this fails.
        wallpaper = self.runtime / "grey.png"
        subprocess.run(["convert", "-size", f"{WIDTH}x{HEIGHT}", "xc:rgb(128,128,128)", str(wallpaper)], check=True)
        os.chown(wallpaper, self.user.pw_uid, self.user.pw_gid)
        wait_until(self._set_wallpaper, 60, "plasmashell to take a wallpaper", step=1)

    def _set_wallpaper(self):
        """Whether plasmashell took the grey wallpaper. It may take it before its desktop is
        up, and then not show it (seen on a loaded machine with Plasma 6.3): asked again then."""
        qt = "wayland" if self.protocol == "wayland" else "xcb"
        result = self.run(["plasma-apply-wallpaperimage", str(self.runtime / "grey.png")],
                          env=dict(self.env, QT_QPA_PLATFORM=qt))
        return result.returncode == 0

    def _process_named(self, name):
        """The pid of the session's process whose command is name."""
        for pid, args, _ in processes.marked(self.env[processes.MARK], exact=True):
            if os.path.basename(args.split()[0]) == name:
                return pid
        return None

    def _settle_input(self):
        """Gives the nested compositor's window the keyboard of its Xvfb for good and parks the
        pointer outside it, so that keys reach the session's seat and no cursor is drawn on its
        output."""
        if self.protocol == "wayland":
            self.output_window = wait_until(self._nested_window, 20, "the compositor's window")
            self.host_run(["xdotool", "windowfocus", str(self.output_window)])
        self.host_run(["xdotool", "mousemove", *map(str, PARKED_POINTER if self.protocol == "wayland"
                                                    else POINTER_REST[:2])])

    def _nested_window(self):
        """The window of the host Xvfb that shows the nested compositor's output."""
        out = self.host_run(["xwininfo", "-root", "-children"])
        found = re.findall(rf"^\s+(0x[0-9a-f]+) .*\s{WIDTH}x{HEIGHT}\+0\+0", out, re.M)
        return int(found[0], 16) if found else None

    def _wait_for_grey_desktop(self):
        """Until the desktop's grey shows in the middle of the output: the shell has drawn it,
        and GNOME has left its overview."""
        def grey():
            picture = self.screenshot("desktop")
            return picture.at(WIDTH // 2, HEIGHT // 2) == DESKTOP_GREY
        try:
            wait_until(grey, 30, "the grey desktop", step=1)
        except Failure:
            if self.shell == "gnome":  # the overview may have missed the first Escape
                self.key("Escape")
            else:
                check(self._set_wallpaper(), "plasmashell refused the wallpaper the second time")
            wait_until(grey, 15, "the grey desktop", step=1)
        for png in self.dir.glob("desktop-*.png"):
            if png != self.dir / f"desktop-{self.shots}.png":
                png.unlink()

    def close(self):
        for process in reversed(self.processes):
            stop_process(process)
        # What the leaders started ends by itself once they have gone (an Xwayland removes its
        # lock and socket then): a moment for it before the rest is killed.
        groups = {p.pid for p in self.processes}
        deadline = time.monotonic() + 5
        while time.monotonic() < deadline and any(processes.process_group(pid) in groups for pid, _, _ in
                                                  processes.marked(self.env[processes.MARK], exact=True)):
            time.sleep(0.1)
        processes.end_scenario(self.mark, groups)
        self._remove_stale_x_locks()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def _remove_stale_x_locks(self):
        """The lock files and sockets of the session's X servers that were killed (a compositor
        stopped makes its Xwayland's, and leaves them): the test user's, whose server is gone."""
        for lock in Path("/tmp").glob(".X*-lock"):
            try:
                if lock.stat().st_uid != self.user.pw_uid or Path(f"/proc/{int(lock.read_text())}").exists():
                    continue
            except (OSError, ValueError):
                continue
            lock.unlink(missing_ok=True)
            Path(f"/tmp/.X11-unix/X{lock.name[2:-5]}").unlink(missing_ok=True)

    # --- the program
    def program_env(self, native):
        """The program's environment: the session's, without WAYLAND_DISPLAY when it is to use the
        session's X server (Xwayland) instead."""
        env = dict(self.env)
        if not native:
            env.pop("WAYLAND_DISPLAY", None)
        return env

    def start_kiken(self, folder, native):
        """Starts the program; its log goes to folder (the scenario's)."""
        return self.spawn_kiken([str(KIKEN)], folder / "kiken.log", env=self.program_env(native))

    def start_yardstick(self, folder, native):
        """Starts a plain program that counts down as the program does, without its class library
        (the bench's): a Wayland client where native, else an X one; its log goes to folder."""
        argv = [str(BIN / "baseline_wayland"), "-c", str(SKULL_BMP)] if native else [str(BIN / "baseline"),
                                                                                      str(SKULL_BMP)]
        return self.spawn(argv, folder / "yardstick.log", env=self.program_env(native))

    def stop_kiken(self):
        if self.kiken and self.kiken.poll() is None:
            stop_process(self.kiken)

    # --- what a person sees and does
    def screenshot(self, label, folder=None):
        """The session's output, 1280x800, as shown: the nested compositor's window, or the X
        screen."""
        self.shots += 1
        png = (folder or self.dir) / f"{label}-{self.shots}.png"
        window = str(self.output_window) if self.protocol == "wayland" else "root"
        subprocess.run(["import", "-window", window, str(png)], env=dict(os.environ, DISPLAY=self.host), check=True,
                       capture_output=True, timeout=20)
        return Picture(png, tolerance=3)

    def key(self, keys):
        """A key or chord typed on the session's keyboard (that of the Xvfb it is nested in)."""
        self.host_run(["xdotool", "key", "--delay", "50", keys])

    def click(self, x, y):
        """A click at x, y of the output; the pointer is parked again afterwards."""
        self.host_run(["xdotool", "mousemove", str(x), str(y), "sleep", "0.3", "click", "1"])
        self._park_pointer()

    def drag(self, start, end):
        """The left button pressed at start, the pointer moved to end in a few steps, the button
        released there; the pointer is parked again afterwards."""
        (x0, y0), (x1, y1) = start, end
        argv = ["xdotool", "mousemove", str(x0), str(y0), "sleep", "0.3", "mousedown", "1"]
        for i in range(1, 6):
            argv += ["sleep", "0.1", "mousemove", str(x0 + (x1 - x0) * i // 5), str(y0 + (y1 - y0) * i // 5)]
        self.host_run(argv + ["sleep", "0.3", "mouseup", "1"])
        self._park_pointer()

    def _park_pointer(self):
        time.sleep(0.3)
        self.host_run(["xdotool", "mousemove", *map(str, POINTER_REST[:2])])
        if self.protocol == "wayland":
            self.host_run(["xdotool", "sleep", "0.2", "mousemove", *map(str, PARKED_POINTER)])

    def clipboard(self, native):
        """The clipboard's text as the program's own window system gives it: wl-paste on Wayland,
        xclip on X (the session's X server)."""
        if native:
            result = self.run(["wl-paste", "--no-newline"], timeout=10)
        else:
            result = self.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"], timeout=10)
        return result.stdout if result.returncode == 0 else None

    def kwin_windows(self, close=-1):
        """(pid, x, y, width, height, kind, caption, active) of each window as kwin has it, from a
        kwin script that prints them to kwin's log; then kwin closes the windows of process close
        that are as wide as the output."""
        check(self.shell == "kde", "only kwin is asked for its windows")
        self.scripts += 1
        mark = f"{os.getpid()}-{self.scripts}"
        script = self.runtime / f"windows-{self.scripts}.js"
        script.write_text(KWIN_WINDOWS_SCRIPT.replace("MARK", repr(mark)).replace("CLOSE", str(close))
                          .replace("WIDTH", str(WIDTH)).replace("LIST", self.kwin_list)
                          .replace("ACTIVE", self.kwin_active))
        os.chown(script, self.user.pw_uid, self.user.pw_gid)
        loaded = self.run([self.qdbus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.loadScript", str(script),
                           f"kiken-{mark}"])
        check(loaded.returncode == 0, f"kwin did not load the script: {loaded.stderr.decode().strip()}")
        self.run([self.qdbus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.start"])
        pattern = re.compile(rf"kiken-window {re.escape(mark)} (\d+) (-?\d+) (-?\d+) (\d+) (\d+) (\w+) (\w+) (\".*\")$",
                             re.M)

        def printed():
            found = pattern.findall(self._log("kwin"))
            return found or None
        try:
            found = wait_until(printed, 5, "kwin's list of windows")
        finally:
            self.run([self.qdbus, "org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting.unloadScript", f"kiken-{mark}"])
        return [(int(pid), int(x), int(y), int(w), int(h), kind, json.loads(caption), active == "active")
                for pid, x, y, w, h, kind, active, caption in found]

    def idle_processes(self, native, program=None):
        """The processes whose CPU time counting may cost: the program (kiken unless another is
        given), the compositor (the window manager on X11), the X server it draws through (Xvfb
        on X11, Xwayland for an X client of a Wayland session).

        The Xvfb that shows a nested Wayland session is left out: it stands where a real
        desktop has its display hardware, and what a frame costs it is the nested compositor's
        choice. gnome-shell sends it either the changed boxes or whole frames, by session: a
        plain program counting down has cost it 0.2% of a core in one session and 2-3% in the
        next, and the choice has been seen to change within a session."""
        found = {"the program": (program or self.kiken).pid, self.compositor_name: self.compositor}
        if self.protocol == "x11":
            found["Xvfb"] = self.xvfb.pid
        elif not native:
            xwayland = self._process_named("Xwayland")
            if xwayland:
                found["Xwayland"] = xwayland
        return found

    def cpu_seconds(self, pids):
        return {name: cpu_seconds(pid) for name, pid in pids.items()}
