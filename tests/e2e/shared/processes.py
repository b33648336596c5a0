"""The processes a suite starts. Each one is the first of a process group of its own, so that
stopping it stops what it started; each carries a mark in its environment naming the suite's run
and the scenario, so that whatever leaves its group (a daemon making a session of its own) is
still found and stopped with its scenario. At its end a suite fails, naming them, when a process
had left its group or anything it marked remains. How many scenarios run at once is sized for
the machine here too."""

import contextlib
import os
import signal
import subprocess
import threading
import time
from pathlib import Path

MARK = "KIKEN_E2E_RUN"
_run = None
_escaped = []  # lines naming the processes found outside their scenario's groups
_escaped_lock = threading.Lock()


def begin(suite):
    """Names this run of the suite; every process started afterwards inherits the mark."""
    global _run
    _run = f"{suite}-{os.getpid()}"
    os.environ[MARK] = f"{_run}/"
    return _run


def marked_env(env, scenario):
    """env with the mark of the scenario."""
    return dict(env, **{MARK: f"{_run}/{scenario}"})


def scenario_slots(per_core):
    """How many scenarios run at once: per_core for each core (measured for this suite), or
    KIKEN_E2E_JOBS."""
    return int(os.environ.get("KIKEN_E2E_JOBS") or max(1, int((os.cpu_count() or 1) * per_core)))


def marked(mark, exact=False):
    """(pid, command line, its mark) of each live process whose mark is mark, or starts with it."""
    wanted = f"{MARK}={mark}".encode()
    found = []
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit() or int(proc.name) == os.getpid():
            continue
        try:
            environ = (proc / "environ").read_bytes().split(b"\0")
            value = next((v for v in environ if v == wanted or (not exact and v.startswith(wanted))), None)
            if value is None:
                continue
            args = (proc / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:  # gone meanwhile, or a kernel thread
            continue
        if args:  # a zombie has none: its parent reaps it
            found.append((int(proc.name), args, value.decode(errors="replace").split("=", 1)[1]))
    return found


def stop_group(process, grace=5):
    """Ends the process and its group: asked first, killed after grace seconds. A process that
    leads no group of its own (the bench starts its servers in its own group) is ended alone."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            process.send_signal(sig)
        except PermissionError:
            pass
        try:
            process.wait(grace)
            return
        except subprocess.TimeoutExpired:
            continue


def descriptors(pid):
    """What the process's open descriptors are, as /proc names them ("pipe:[1234]", a path...)."""
    found = set()
    with contextlib.suppress(FileNotFoundError, ProcessLookupError):
        for fd in Path(f"/proc/{pid}/fd").iterdir():
            with contextlib.suppress(OSError):  # closed meanwhile
                found.add(os.readlink(fd))
    return found


def process_group(pid):
    try:
        return int(Path(f"/proc/{pid}/stat").read_bytes().rsplit(b")", 1)[1].split()[2])
    except (OSError, IndexError, ValueError):
        return None


def kill(pid):
    with contextlib.suppress(ProcessLookupError):
        os.kill(pid, signal.SIGKILL)


def end_scenario(scenario, groups):
    """Kills what remains of the scenario once the groups it started (their leaders' pids) were
    stopped. A process outside those groups that does not end by itself within a few seconds
    (as a client does when its compositor goes) is noted: it had escaped them."""
    deadline = time.monotonic() + 3
    while True:
        left = [(pid, args, process_group(pid)) for pid, args, _ in marked(f"{_run}/{scenario}", exact=True)]
        for pid, _, group in left:
            if group in groups:
                kill(pid)
        outside = [(pid, args) for pid, args, group in left if group not in groups]
        if not outside or time.monotonic() > deadline:
            break
        time.sleep(0.1)
    for pid, args in outside:
        kill(pid)
        with _escaped_lock:
            _escaped.append(f"left its scenario's process groups ({scenario}): pid {pid}: {args[:200]}")


def left_running():
    """Lines naming each process of this run that had escaped its scenario, and each still alive
    (after a moment for those just stopped to go); they are killed, so that the next run starts
    clean."""
    deadline = time.monotonic() + 3
    while marked(f"{_run}/") and time.monotonic() < deadline:
        time.sleep(0.1)
    left = marked(f"{_run}/")
    for pid, _, _ in left:
        kill(pid)
    return _escaped + [f"left running: pid {pid}: {args[:200]}" for pid, args, _ in left]
