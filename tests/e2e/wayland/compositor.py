"""A private Wayland compositor for one end-to-end scenario (headless sway or weston; weston
with a seat, nested in an Xvfb of its own, whose keyboard is then the seat's; or an X server,
Xvfb, to compare), run as a test user since sway and PulseAudio refuse root, optionally with a
PulseAudio server in the same session, and what a person or another client sees and does there:
screenshots, keys, the clipboard, the window tree (sway), the CPU time of the program and of the
compositor."""

import contextlib
import os
import re
import shutil
import subprocess
import tempfile
import threading
from pathlib import Path

import debian_root
import processes
from harness import (BIN, KIKEN, ROOT, Failure, Picture, ScenarioProcesses, check, claim_display, group_cpu_seconds,
                     stop_process, wait_until)

WIDTH, HEIGHT = 1280, 800
ACTIVATION_TOKEN = BIN / "activation_token"
# Where a seat's pointer rests, a box of the output: its last pixel.
POINTER_REST = (WIDTH - 1, HEIGHT - 1, 1, 1)

_lock = threading.Lock()
# Weston names its socket; sway's is named wayland-N inside the scenario's own runtime folder.
_next_socket = int(os.environ.get("KIKEN_E2E_DISPLAY_BASE", 0))


class Session(ScenarioProcesses):
    def __init__(self, name, user, kind, scale=None, sound=False, seat=False, size=(WIDTH, HEIGHT), sway_config="",
                 root=None):
        """sway_config: lines added to sway's configuration. root: a Debian root of another
        release (debian_root.ensure) the session runs in, its compositor, servers and clients; the
        program is the build's, seen there at the same path. The user is one the root was told of."""
        self.name, self.kind = name, kind
        self.user, self.root = user, debian_root.checked(root)
        self.dir = ROOT / "build" / "e2e-wayland" / name
        shutil.rmtree(self.dir, ignore_errors=True)
        self.dir.mkdir(parents=True)
        # XDG_RUNTIME_DIR and HOME of the session; short, since socket paths are limited.
        self.runtime = Path(tempfile.mkdtemp(prefix="kiken-wl-"))
        # The user writes screenshots, recordings and traces here.
        for folder in [self.dir, self.runtime]:
            os.chown(folder, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.runtime, 0o700)
        self.processes, self.kiken, self.shots = [], None, 0
        # No session bus: without one named, a D-Bus client (the sound server's) would start one
        # through the X display, which would outlive the session.
        self.env = processes.marked_env({"PATH": "/usr/bin:/bin", "XDG_RUNTIME_DIR": str(self.runtime),
                                         "HOME": str(self.runtime), "LANG": "C.UTF-8",
                                         "DBUS_SESSION_BUS_ADDRESS": "disabled:"}, name)
        try:
            if kind == "sway":
                self._start_sway(scale, size, sway_config)
            elif kind == "weston":
                self._start_weston(seat)
            else:
                self.env["DISPLAY"] = self._start_xvfb()
            if sound:
                self._start_pulseaudio()
        except BaseException:
            self.close()  # nobody else would stop what was started
            raise

    # --- processes
    def _start_sway(self, scale, size, extra):
        config = self.dir / "sway.config"
        output = f"output HEADLESS-1 resolution {size[0]}x{size[1]} bg #808080 solid_color"
        config.write_text(output + (f" scale {scale}" if scale else "") + "\nxwayland enable\n" + extra)
        env = dict(self.env, WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1")
        self.compositor = self.spawn(["sway", "-c", str(config)], "sway", env=env)
        socket = wait_until(lambda: self.compositor.poll() is None and next(self.runtime.glob("wayland-*[0-9]"), None),
                            10, "sway's socket")
        self.env["WAYLAND_DISPLAY"] = socket.name
        self.env["SWAYSOCK"] = str(wait_until(lambda: next(self.runtime.glob("sway-ipc.*.sock"), None), 10, "sway's IPC"))
        # The session's X display, as sway gives it to the programs it starts, once its X server
        # listens.
        self.env["DISPLAY"] = wait_until(self._sway_display, 10, "the DISPLAY sway gives its programs")
        self._wait_for_x_socket(self.env["DISPLAY"], "sway's X server")
        # A keyboard plugged in for the whole session, as a person's is: each wtype is a keyboard
        # of its own that comes and goes, and a key it sends before the program has taken the
        # keyboard that just came would be lost. This one sleeps and never types.
        self.spawn(["wtype", "-s", "3600000", "-k", "F24"], "keyboard")

    def _start_weston(self, seat):
        global _next_socket
        with _lock:
            socket = f"wayland-kw{_next_socket}"
            _next_socket += 1
        ini = self.dir / "weston.ini"
        # No fades: a screenshot taken while the desktop or a window fades in has other colours.
        ini.write_text("[shell]\nbackground-color=0xff808080\npanel-position=none\nstartup-animation=none\n"
                       "animation=none\nclose-animation=none\n")
        # With a seat: weston draws its output into a window of an X server of its own and takes
        # that server's keyboard, which xdotool then types on.
        self.host = self._start_xvfb(f"{WIDTH + 100}x{HEIGHT + 100}") if seat else None
        backend = "x11-backend.so" if seat else "headless-backend.so"
        env = dict(self.env, DISPLAY=self.host) if seat else None
        self.compositor = self.spawn(["weston", f"--backend={backend}", "--use-pixman", f"--socket={socket}",
                                      f"--width={WIDTH}", f"--height={HEIGHT}", "--xwayland", "--debug",
                                      f"--config={ini}"], "weston", env=env)
        wait_until(lambda: self.compositor.poll() is None and (self.runtime / socket).exists(), 10, "weston's socket")
        self.env["WAYLAND_DISPLAY"] = socket
        if seat:
            self._focus_weston()
            # weston 14 draws its cursor where its pointer is: the output's middle until the X
            # server's pointer moves over its window. Moved to the output's last pixel, only the
            # arrow's tip shows (POINTER_REST).
            result = subprocess.run(["xdotool", "mousemove", str(POINTER_REST[0]), str(POINTER_REST[1])],
                                    env=dict(os.environ, DISPLAY=self.host), capture_output=True, timeout=20)
            check(result.returncode == 0, f"xdotool could not move the pointer: {result.stderr.decode().strip()}")
        # Its Xwayland starts when an X client first connects; the session names it all the same.
        self.env["DISPLAY"] = wait_until(lambda: self._weston_display(), 10, "weston's X display")
        self._wait_for_x_socket(self.env["DISPLAY"], "weston's X server")

    def _sway_display(self):
        """DISPLAY in the environment of a program sway starts, or None while it has none. The
        program writes it whole (renamed into place), and it is read line by line."""
        probe, partial = self.runtime / "session-env", self.runtime / "session-env.part"
        probe.unlink(missing_ok=True)
        self.run(["swaymsg", "exec", f"env > {partial} && mv {partial} {probe}"])
        with contextlib.suppress(Failure):
            wait_until(probe.exists, 3, "the session's environment")
            lines = probe.read_text().splitlines()
            return next((line.split("=", 1)[1] for line in lines if line.startswith("DISPLAY=")), None)
        return None

    def _wait_for_x_socket(self, display, what):
        number = re.fullmatch(r":(\d+)", display)
        check(number, f"{what}: display {display!r}")
        wait_until(lambda: Path(f"/tmp/.X11-unix/X{number.group(1)}").exists(), 10, f"{what}'s socket")

    def _start_xvfb(self, size=f"{WIDTH}x{HEIGHT}"):
        """Starts an Xvfb; returns its display name."""
        number = claim_display()
        server = self.spawn(["Xvfb", f":{number}", "-screen", "0", f"{size}x24", "-dpi", "96", "-nolisten", "tcp"],
                            f"xvfb-{number}")
        wait_until(lambda: server.poll() is None and Path(f"/tmp/.X11-unix/X{number}").exists(), 10, "Xvfb")
        return f":{number}"

    def _focus_weston(self):
        """Gives weston's window the keyboard of its X server, once and before any client runs,
        as a person's session has it from the start. Moving the focus there later, just before
        a key, makes weston take its seat's focus away and give it back (focus out, focus in),
        and under load the keys have been seen to come in between, reaching no window."""
        xdotool = ["xdotool", "search", "--sync", "--class", "^Weston Compositor$", "windowfocus", "--sync"]
        result = subprocess.run(xdotool, env=dict(os.environ, DISPLAY=self.host), capture_output=True, timeout=20)
        check(result.returncode == 0, f"xdotool could not focus weston's window: {result.stderr.decode().strip()}")

    def _weston_display(self):
        """The display weston's log names in its line "xserver listening on display :N"."""
        for line in (self.dir / "weston.log").read_text().splitlines():
            if m := re.search(r"xserver listening on display (:\d+)$", line):
                return m.group(1)
        return None

    def _start_pulseaudio(self):
        # Without rewinds: a sink that rewinds to mix in a new stream has already handed the
        # silence it replaces to its monitor, and the recording would miss sounds.
        self.pulseaudio = self.spawn(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                                      "-L", "module-null-sink norewinds=1", "-L", "module-native-protocol-unix"],
                                     "pulseaudio")
        wait_until(lambda: (self.runtime / "pulse" / "native").exists(), 10, "the sound server")

    def record(self, wav):
        # A short latency also makes the sink mix in blocks that short: a sound that comes
        # between two waits for the next. What parec still holds when stopped is lost.
        recorder = self.spawn(["parec", "-d", "null.monitor", "--latency-msec=10", "--file-format=wav", str(wav)],
                              "parec")
        # Recording, not only started: a loaded machine can take a second to get there.
        second = 44100 * 2 * 2
        wait_until(lambda: wav.exists() and wav.stat().st_size > second // 4, 10, "the recording")
        return recorder

    def start_kiken(self, wrapper=(), env=None):
        return self.spawn_kiken([*wrapper, str(KIKEN)], "kiken", env=env)

    def favour(self, *processes):
        """Runs the processes before any other work, where allowed, at the lowest real-time
        priority (threads they start later inherit it): on a machine loaded by other work the
        timing measured is then the program's, not the scheduler's. A raised nice priority once
        let a beep come 90 ms late in a run of the whole suite."""
        for process in processes:
            for thread in Path(f"/proc/{process.pid}/task").iterdir():
                with contextlib.suppress(PermissionError, ProcessLookupError):
                    os.sched_setscheduler(int(thread.name), os.SCHED_RR, os.sched_param(1))

    def close(self):
        for process in reversed(self.processes):
            stop_process(process)
        processes.end_scenario(self.name, {p.pid for p in self.processes})
        shutil.rmtree(self.runtime, ignore_errors=True)

    # --- what a person sees and does
    def screenshot(self, label=None):
        self.shots += 1
        png = self.dir / f"{label or 'shot'}-{self.shots}.png"
        if self.kind == "sway":
            check(self.run(["grim", str(png)]).returncode == 0, "grim failed")
        else:
            before = set(self.runtime.glob("wayland-screenshot-*.png"))
            check(self.run(["weston-screenshooter"]).returncode == 0, "weston-screenshooter failed")
            made = wait_until(lambda: set(self.runtime.glob("wayland-screenshot-*.png")) - before, 5, "the screenshot")
            shutil.move(str(made.pop()), png)
        return Picture(png, tolerance=3)

    def press(self, keys):
        """A key, or a chord such as "ctrl+c", pressed on the session's keyboard."""
        if self.kind == "sway":
            *modifiers, key = keys.split("+")
            args = [a for m in modifiers for a in ("-M", m)] + ["-k", key] + [a for m in modifiers for a in ("-m", m)]
            check(self.run(["wtype", *args]).returncode == 0, f"wtype {args} failed")
        else:
            # Typed on the keyboard of weston's X server, whose focus is weston's window.
            result = subprocess.run(["xdotool", "key", keys], env=dict(os.environ, DISPLAY=self.host),
                                    capture_output=True, timeout=20)
            check(result.returncode == 0, f"xdotool {keys} failed: {result.stderr.decode().strip()}")

    def clipboard(self):
        result = self.run(["wl-paste", "--no-newline"], timeout=10)
        return result.stdout if result.returncode == 0 else None

    def windows(self):
        """The program's windows in sway's tree, by its app id: (shell, app_id, rect, focused)."""
        import json
        tree = json.loads(self.run(["swaymsg", "-t", "get_tree"]).stdout)
        found = []

        def walk(node):
            if node.get("app_id") == "kiken" or (node.get("window_properties") or {}).get("class") == "kiken":
                found.append((node.get("shell"), node.get("app_id"), node["rect"], node.get("focused")))
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        walk(tree)
        return found

    def focused_app_id(self):
        """The app id of the window sway gives the keyboard, or None."""
        import json
        tree = json.loads(self.run(["swaymsg", "-t", "get_tree"]).stdout)
        nodes = [tree]
        while nodes:
            node = nodes.pop()
            if node.get("focused"):
                return node.get("app_id")
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def cpu_seconds(self):
        """The user and system CPU time so far of the program and of the compositor (with its X
        server and background)."""
        return {"the program": group_cpu_seconds(self.kiken.pid), self.kind: group_cpu_seconds(self.compositor.pid)}
