"""Other Debian releases on this machine: a root made once with debootstrap, kept under build/
(build/debian-<version>), reused while its package list is unchanged, and removed by
`make e2e-reset`. A program runs there as it would on a machine of that release: its own
libraries, servers and desktops, with /tmp, /dev and the kernel's views shared with the host (so
an X server or a Wayland socket made there is reachable from the host, and the host's tools can
take screenshots or type keys). The build's executables are seen there at the same path as on
the host, as a user copies them in.

Each command runs in a mount namespace of its own, made when it starts: nothing is mounted on
the host, so nothing is left mounted when a run is killed, and removing a root never reaches
through into /tmp or /dev.

    python3 tests/e2e/shared/debian_root.py 13          # makes the root (or says it is ready)
    python3 tests/e2e/shared/debian_root.py 13 -- CMD   # runs CMD in it, as root
    python3 tests/e2e/shared/debian_root.py 13 --user NAME -- CMD   # as that user, in its environment
    python3 tests/e2e/shared/debian_root.py all         # makes every release's root, side by side"""

import contextlib
import fcntl
import os
import pwd
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

REPO = Path(__file__).resolve().parents[3]
BUILD = REPO / "build"
# The mirror apt uses here: the same registry serves the other releases.
SOURCES = Path("/etc/apt/sources.list.d/debian.sources")

# What the program needs at run time (as on a user's machine), and what the suites use there.
RUNTIME = [
    "libx11-6", "libxft2", "libfontconfig1", "libfreetype6", "libxrandr2", "libxdamage1", "libxkbcommon0",
    "libxkbcommon-x11-0", "libx11-xcb1", "libwayland-client0", "libpixman-1-0", "libcanberra0",
    "libcanberra-pulse", "sound-theme-freedesktop", "fonts-noto-cjk", "fonts-dejavu-core", "fontconfig",
]
TOOLS = ["xvfb", "xauth", "x11-utils", "x11-xserver-utils", "xdotool", "xclip", "dbus", "dbus-x11",
         "dbus-daemon", "procps", "pulseaudio", "pulseaudio-utils", "wl-clipboard", "grim", "wtype"]
RELEASES = {
    # version: (codename, packages)
    # The oldest release the executable is built for: it runs there as a user copies it in.
    "11": ("bullseye", RUNTIME + ["xvfb", "xauth"]),
    # Machines as a user's before the program is installed: its package brings what it needs.
    "12-clean": ("bookworm", []),
    "13-clean": ("trixie", []),
    "13": ("trixie", RUNTIME + TOOLS + [
        "libdecor-0-0", "libdecor-0-plugin-1-gtk", "xwayland", "sway", "swaybg", "weston",
        "gnome-shell", "mutter", "kwin-wayland", "kwin-x11", "plasma-workspace", "plasma-desktop",
        "qt6-wayland", "qdbus-qt6", "kwin-style-breeze",
    ]),
}


def path(version):
    return BUILD / f"debian-{version}"


def _mirror():
    for line in SOURCES.read_text().splitlines():
        if line.startswith("URIs:"):
            return line.split()[1]
    return "http://deb.debian.org/debian"


def ensure(version, log=sys.stderr):
    """The root of that release, made if it is missing, with what the list names installed in it
    (a list that grew adds its new packages to a root made before). Several suites may ask at
    once: one makes it, the others wait."""
    root = path(version)
    BUILD.mkdir(exist_ok=True)
    # Beside the root itself, wherever build/ points it (checkouts may share one).
    with open(root.resolve().parent / f"debian-{version}.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        begin = time.monotonic()
        if not (root / ".kiken-root").exists():
            print(f"making the Debian {version} root in {root} (once per machine)", file=log, flush=True)
            _make(version, root)
        missing = _missing(version, root)
        if missing:
            print(f"installing {' '.join(missing)} in the Debian {version} root", file=log, flush=True)
            _install(root, missing)
        if missing or time.monotonic() - begin > 1:
            print(f"the Debian {version} root took {time.monotonic() - begin:.0f} s", file=log, flush=True)
    return root


def _make(version, root):
    codename, _ = RELEASES[version]
    if not shutil.which("debootstrap"):
        _run(["apt-get", "install", "-y", "-qq", "--no-install-recommends", "debootstrap"])
    partial = root.with_name(root.name + ".partial")
    for old in (root, partial):
        if old.exists():
            _run(["rm", "-rf", "--one-file-system", str(old)])
    _run(["debootstrap", "--variant=minbase", codename, str(partial), _mirror()])
    # Packages are installed as on a user's machine; no service is started in the root.
    (partial / "usr/sbin/policy-rc.d").write_text("#!/bin/sh\nexit 101\n")
    os.chmod(partial / "usr/sbin/policy-rc.d", 0o755)
    (partial / ".kiken-root").write_text(codename + "\n")
    partial.rename(root)


def _missing(version, root):
    _, packages = RELEASES[version]
    if not packages:
        return []
    listed = subprocess.run(command(root, ["dpkg-query", "-W", "-f=${Package} ${Status}\\n", *packages]),
                            env={"PATH": "/usr/bin:/bin"}, capture_output=True, text=True).stdout
    installed = {line.split()[0] for line in listed.splitlines() if line.endswith("install ok installed")}
    return [p for p in packages if p not in installed]


def _install(root, packages):
    env = {"DEBIAN_FRONTEND": "noninteractive", "PATH": "/usr/sbin:/usr/bin:/sbin:/bin"}
    _run(command(root, ["apt-get", "install", "-y", "-qq", "--no-install-recommends", *packages]), env=env)
    _run(command(root, ["apt-get", "clean"]), env=env)


def _run(argv, env=None):
    result = subprocess.run(argv, env=dict(os.environ, **(env or {})), stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(argv[:6])}...: status {result.returncode}: {result.stderr.strip()[-2000:]}")


# Run in a new mount namespace: the kernel's views and the shared folders bound into the root,
# then the command chrooted there, as the given user where one is given. The host's tools are
# named by path: the PATH given is the root's, for the command, and lacks /usr/sbin.
_ENTER = r"""set -e
root=$1 user=$2; shift 2
/usr/bin/mount --make-rprivate /
/usr/bin/mount -t proc proc "$root/proc"
/usr/bin/mount --rbind /sys "$root/sys"
/usr/bin/mount --rbind /dev "$root/dev"
/usr/bin/mount --bind /tmp "$root/tmp"
IFS=:
for shared in $KIKEN_ROOT_SHARES; do
    /usr/bin/mkdir -p "$root$shared"
    /usr/bin/mount --bind "$shared" "$root$shared"
done
unset IFS KIKEN_ROOT_SHARES
if [ -n "$user" ]; then
    exec /usr/sbin/chroot --userspec="$user" --groups="${user#*:}" "$root" "$@"
fi
exec /usr/sbin/chroot "$root" "$@"
"""


def command(root, argv, user=None, cwd=None):
    """argv as run in the root: as root, or as user (a pwd entry), whose name the root is
    told of (see add_user); in cwd (a shared folder), else in the root's /. The environment the
    caller passes goes with it; PATH in it should be the root's own (/usr/bin:/bin). The build's
    folders of executables are shared. Every step execs the next: the pid is the command's."""
    userspec = f"{user.pw_uid}:{user.pw_gid}" if user else ""
    shares = ":".join(str(p) for p in _shares())
    if cwd:
        argv = ["env", f"--chdir={cwd}", *argv]
    return ["env", f"KIKEN_ROOT_SHARES={shares}", "unshare", "--mount", "--", "/bin/sh", "-c", _ENTER, "enter",
            str(root), userspec, *argv]


def as_user(root, argv, user, cwd):
    """(argv, subprocess's keywords) that run argv as user (a pwd entry) in cwd: on this machine
    where root is None, else in the root, which takes the user on entering it. The pid is the
    command's either way."""
    if root:
        return command(root, argv, user, cwd), {"cwd": cwd}
    return argv, {"user": user.pw_uid, "group": user.pw_gid, "extra_groups": [], "cwd": cwd}


def _shares():
    """The build's folders a run in the root reads or writes: the executables, and the Wayland
    suite's (where its compositors read their settings and its clients write screenshots)."""
    return [p for p in (BUILD / "linux", BUILD / "linux-asan", BUILD / "e2e-wayland") if p.is_dir()]


def add_user(root, user):
    """Tells the root of a user made on the host (same name, ids and home)."""
    entry = f"{user.pw_name}:x:{user.pw_uid}:{user.pw_gid}::{user.pw_dir}:/bin/sh\n"
    group = f"{user.pw_name}:x:{user.pw_gid}:\n"
    with _users_locked(root):
        for name, line in (("passwd", entry), ("group", group)):
            table = root / "etc" / name
            lines = [item for item in table.read_text().splitlines(keepends=True)
                     if not item.startswith(f"{user.pw_name}:")]
            table.write_text("".join(lines) + line)


def roots_for(releases, user, log=sys.stdout):
    """The roots of the releases a run needs (None stands for this machine), made or found before
    its first scenario, each told of the run's test user: {release: root}. A root that could not
    be made is there as the error that says why: each of its scenarios fails with it (see
    checked), the others run."""
    roots = {}
    for release in sorted(set(releases) - {None}):
        try:
            roots[release] = ensure(release, log)
            add_user(roots[release], user)
        except (OSError, RuntimeError) as error:
            roots[release] = error
    return roots


def checked(root):
    """The root, or the error raised again that kept it from being made (see roots_for)."""
    if isinstance(root, Exception):
        raise RuntimeError(f"no Debian root: {root}")
    return root


def forget_user(roots, user):
    """Removes the run's test user from the roots that were told of it (roots_for)."""
    for root in roots.values():
        if isinstance(root, Path):
            remove_user(root, user)


def remove_user(root, user):
    with _users_locked(root):
        for name in ("passwd", "group", "shadow"):
            table = root / "etc" / name
            if table.exists():
                table.write_text("".join(item for item in table.read_text().splitlines(keepends=True)
                                         if not item.startswith(f"{user.pw_name}:")))


@contextlib.contextmanager
def _users_locked(root):
    """The root's user tables, for one suite at a time: suites of several checkouts share a root,
    and two rewriting /etc/passwd at once would lose one's user."""
    with open(root.resolve().parent / f"{root.name}.users.lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def ensure_all(log=sys.stdout):
    """Every release's root, made side by side (each waits mostly on the mirror and the disk):
    the roots a whole test run uses, made before its first scenario. False if one could not be."""
    def one(release):
        try:
            ensure(release, log)
            return True
        except (OSError, RuntimeError) as error:
            print(f"the Debian {release} root could not be made: {error}", file=log, flush=True)
            return False
    with ThreadPoolExecutor(max_workers=len(RELEASES)) as pool:
        return all(list(pool.map(one, RELEASES)))


def main():
    args = sys.argv[1:]
    if args == ["all"]:
        sys.exit(0 if ensure_all() else 1)
    if not args or args[0] not in RELEASES:
        sys.exit(f"usage: {sys.argv[0]} {{{','.join(RELEASES)}}} [--user NAME] [-- COMMAND...] | all")
    root = ensure(args[0])
    user = None
    if args[1:2] == ["--user"] and len(args) > 2:
        user, args = pwd.getpwnam(args[2]), args[:1] + args[3:]
    if args[1:2] == ["--"]:
        # A user's command keeps the environment it is given (a session's); root's gets a plain one.
        env = dict(os.environ) if user else {"PATH": "/usr/sbin:/usr/bin:/sbin:/bin", "HOME": "/root",
                                              "TERM": os.environ.get("TERM", "dumb")}
        argv = command(root, args[2:], user)
        os.execvpe(argv[0], argv, dict(env, PATH=env.get("PATH", "/usr/bin:/bin")))
    print(root)


if __name__ == "__main__":
    main()
