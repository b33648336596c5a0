"""One stretch at a time, across the suites that run side by side, of what times the program or
loads the machine for minutes: a scenario counting the program's bells on their grid, and the Wine
suite's emulated 32-bit part (its prefix made and its runs under qemu, a core's worth of work for
minutes). A beep found late must then be the program's, not the emulator's beside it."""

import contextlib
import fcntl
import os
from pathlib import Path

LOCK = Path(__file__).resolve().parents[3] / "build" / "e2e-locks" / "quiet-machine"


@contextlib.contextmanager
def alone():
    """Waits until no other such stretch runs, in this process or another, and holds the machine
    for the block."""
    LOCK.parent.mkdir(parents=True, exist_ok=True)
    fd = os.open(LOCK, os.O_RDWR | os.O_CREAT, 0o644)
    try:
        fcntl.flock(fd, fcntl.LOCK_EX)  # per open file: threads of one suite wait for each other too
        yield
    finally:
        os.close(fd)
