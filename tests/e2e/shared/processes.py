"""The processes a suite starts. Each one is the first of a process group of its own, so that
stopping it stops what it started; each carries a mark in its environment naming the suite's run
and the scenario, so that whatever leaves its group (a daemon making a session of its own) is
still found and stopped with its scenario. At its end a suite checks that nothing it marked
remains. How many scenarios run at once is sized for the machine here too."""

import os
import signal
import subprocess
import time
from pathlib import Path

MARK = "KIKEN_E2E_RUN"
_run = None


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


def marked(mark):
    """(pid, command line) of each live process with that mark, or with a mark under it when it
    ends in /."""
    wanted = f"{MARK}={mark}".encode()
    found = []
    for proc in Path("/proc").iterdir():
        if not proc.name.isdigit() or int(proc.name) == os.getpid():
            continue
        try:
            environ = (proc / "environ").read_bytes().split(b"\0")
            if not any(v == wanted or (wanted.endswith(b"/") and v.startswith(wanted)) for v in environ):
                continue
            args = (proc / "cmdline").read_bytes().replace(b"\0", b" ").decode(errors="replace").strip()
        except OSError:  # gone meanwhile, or a kernel thread
            continue
        if args:  # a zombie has none: its parent reaps it
            found.append((int(proc.name), args))
    return found


def stop_group(process, grace=5):
    """Ends the process and its group: asked first, killed after grace seconds."""
    for sig in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(process.pid, sig)
        except (ProcessLookupError, PermissionError):
            pass
        try:
            process.wait(grace)
            return
        except subprocess.TimeoutExpired:
            continue


def kill_marked(mark):
    """Kills what remains of a scenario (or run) after its groups were stopped; returns it."""
    left = marked(mark)
    for pid, _ in left:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    return left


def end_scenario(scenario):
    kill_marked(f"{_run}/{scenario}")


def left_running():
    """Lines naming each process of this run still alive (after a moment for those just
    stopped to go); they are killed, so that the next run starts clean."""
    deadline = time.monotonic() + 3
    while marked(f"{_run}/") and time.monotonic() < deadline:
        time.sleep(0.1)
    return [f"left running: pid {pid}: {args[:200]}" for pid, args in kill_marked(f"{_run}/")]
