"""What every suite's scenarios are made of: the build's executables, a failed check, waiting for
something to happen, display numbers, screenshots as pixels, CPU time, and the processes a
session starts for its scenario (each in a group of its own, its output in the scenario's
folder), the program among them with its exit status and any sanitizer report it printed."""

import contextlib
import os
import re
import subprocess
import threading
import time
from pathlib import Path

import debian_root
import processes

ROOT = Path(__file__).resolve().parents[3]
BIN = ROOT / "build" / "linux" / "bin"
# The program under test; KIKEN_EXECUTABLE names another build of it (the sanitized one).
KIKEN = Path(os.environ.get("KIKEN_EXECUTABLE", BIN / "kiken")).resolve()
BELLCOUNT = BIN / "bellcount"

_display_lock = threading.Lock()
# KIKEN_E2E_DISPLAY_BASE moves the numbers, so that two checkouts can run their suites at once.
_next_display = 40 + int(os.environ.get("KIKEN_E2E_DISPLAY_BASE", 0))


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def check_no_sanitizer_report(log):
    """A sanitized build reports what it found on stderr: any report fails the scenario."""
    report = re.search(r"^.*(?:Sanitizer|runtime error:).*$", log.read_text(errors="replace"), re.M)
    check(report is None, f"sanitizer: {report and report.group(0)}")


def printed_by_program(log):
    """What the program wrote on stderr, less the summary of suppressions a sanitized build adds."""
    return re.sub(r"-+\nSuppressions used:\n.*?-+\n\n?", "", log.read_text(errors="replace"), flags=re.S)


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
    """A screenshot as raw RGB bytes. size: what it must measure, where known beforehand.
    tolerance: how far each channel of a pixel counted as a colour may be off it (a compositor
    may blend; an X screen drawn alone is exact)."""

    def __init__(self, png, size=None, tolerance=0):
        self.png, self.tolerance = png, tolerance
        if size is None:
            out = subprocess.run(["identify", "-format", "%w %h", str(png)], check=True, capture_output=True,
                                 text=True)
            size = tuple(map(int, out.stdout.split()))
        self.width, self.height = size
        self.data = subprocess.run(["convert", str(png), "-depth", "8", "rgb:-"], check=True,
                                   capture_output=True).stdout
        check(len(self.data) == self.width * self.height * 3, f"unexpected screenshot size of {png}")

    def at(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def pixels(self, box):
        x0, y0, w, h = box
        for y in range(max(y0, 0), min(y0 + h, self.height)):
            for x in range(max(x0, 0), min(x0 + w, self.width)):
                yield x, y, self.at(x, y)

    def count(self, box, colour, tolerance=None):
        tolerance = self.tolerance if tolerance is None else tolerance
        return sum(1 for _, _, p in self.pixels(box) if all(abs(a - b) <= tolerance for a, b in zip(p, colour)))


def cpu_seconds(pid):
    """The CPU time, user and system, a process has used so far."""
    fields = Path(f"/proc/{pid}/stat").read_bytes().rsplit(b")", 1)[1].split()  # its name may be any bytes
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def cpu_shares(cpu_seconds, seconds, limit=None):
    """The share of a core each of what cpu_seconds() measures ({name: CPU seconds so far}) uses
    over the given time. Given a limit, a share at or over it is measured once more and each keeps
    the lower of its two: counting costs the same every second, while a one-off (a window manager
    finishing its start, a keymap compiled for a client) falls into one window only."""
    def measure():
        before, start = cpu_seconds(), time.monotonic()
        time.sleep(seconds)
        after, took = cpu_seconds(), time.monotonic() - start
        return {name: (after[name] - before[name]) / took for name in before}

    shares = measure()
    if limit is not None and any(share >= limit for share in shares.values()):
        again = measure()
        shares = {name: min(share, again.get(name, share)) for name, share in shares.items()}
    return shares


def group_cpu_seconds(pgid):
    """The CPU time the live processes of a process group have used so far: a window manager or
    compositor with the helpers it started (its session bus, its X server)."""
    total = 0
    for stat in Path("/proc").glob("[0-9]*/stat"):
        with contextlib.suppress(OSError):
            fields = stat.read_bytes().rsplit(b")", 1)[1].split()
            if int(fields[2]) == pgid:
                total += int(fields[11]) + int(fields[12])
    return total / os.sysconf("SC_CLK_TCK")


def stop_process(process):
    """Terminates a process of a test and its group, or kills them when they do not go within 5 s."""
    processes.stop_group(process)


class ScenarioProcesses:
    """The processes a session starts for its scenario, each in a process group of its own, as
    the session's user (in its Debian root) where it has one, else as the suite's. A session sets
    dir (the scenario's folder), env, processes (a list), user, root and runtime (None where it
    runs as the suite), and kiken and kiken_log once the program is started."""

    user = root = runtime = None
    kiken = kiken_log = None
    log_mode = "w"  # a log named again starts afresh, or ("a") is added to

    def _as_user(self, argv):
        if self.user is None:
            return argv, {}
        return debian_root.as_user(self.root, argv, self.user, self.runtime)

    def spawn(self, argv, log, env=None, **kwargs):
        """Starts a process; its output goes to log (a name in the session's folder, or a path)."""
        out = open(log if isinstance(log, Path) else self.dir / f"{log}.log", self.log_mode)
        argv, user = self._as_user(argv)
        process = subprocess.Popen(argv, **user, env=env or self.env, stdout=kwargs.pop("stdout", out), stderr=out,
                                   stdin=subprocess.DEVNULL, start_new_session=True, **kwargs)
        self.processes.append(process)
        return process

    def run(self, argv, timeout=20, env=None, **kwargs):
        """Runs a command to its end, its output captured."""
        argv, user = self._as_user(argv)
        return subprocess.run(argv, **user, env=env or self.env, capture_output=True, timeout=timeout, **kwargs)

    def spawn_kiken(self, argv, log, env=None):
        """Starts the program (argv: it, or what it runs under); log as spawn's."""
        self.kiken_log = log if isinstance(log, Path) else self.dir / f"{log}.log"
        self.kiken = self.spawn(argv, self.kiken_log, env=env)
        return self.kiken

    def exit_status(self, timeout):
        try:
            status = self.kiken.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"kiken still runs {timeout} s later")
        check_no_sanitizer_report(self.kiken_log)
        return status


def chosen(name, words):
    """Whether the scenario of that name is one the words on the command line ask for (all when
    there are none). A scenario in a Debian root is chosen only by a word that names Debian, so
    that asking for a host scenario never makes a root for its twin there."""
    if not words:
        return True
    in_root = "Debian" in name
    return any(word in name and (not in_root or "Debian" in word) for word in words)
