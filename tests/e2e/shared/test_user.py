"""The test user a run's Wayland and desktop sessions run as (compositors, sound servers and
session buses refuse root), and the X socket folder as that user's X servers need it."""

import os
import pwd
import subprocess
import time
from pathlib import Path

from harness import Failure

# The test user of this run, made at the suite's start and removed at its end: a name of its own,
# so that suites run from other checkouts at the same time keep theirs.
USER_PREFIX = "kiken-wl-"


def make_user():
    """The test user the compositors and the sound server run as (they refuse root). Another
    program changing the user database at the same moment makes useradd fail with the files
    locked: it is asked again."""
    name = f"{USER_PREFIX}{os.getpid()}"
    for _ in range(20):
        result = subprocess.run(["useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", name],
                                capture_output=True, text=True)
        if result.returncode == 0:
            return pwd.getpwnam(name)
        time.sleep(0.5)
    raise Failure(f"useradd {name}: {result.stderr.strip()}")


def own_x_socket_folder():
    """/tmp/.X11-unix as a system makes it: root's, writable by all, sticky. The first X server to
    start makes it otherwise, as its own user's; an X server of a later run's test user (sway's
    Xwayland) then refuses it as "not owned by root or us"."""
    folder = Path("/tmp/.X11-unix")
    folder.mkdir(mode=0o1777, exist_ok=True)
    os.chown(folder, 0, 0)
    os.chmod(folder, 0o1777)


def remove_user(user):
    """None, or why the user could not be removed."""
    result = subprocess.run(["userdel", user.pw_name], capture_output=True, text=True)
    return None if result.returncode == 0 else f"userdel {user.pw_name}: {result.stderr.strip()}"
