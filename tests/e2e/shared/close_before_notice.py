"""A close of the warning screen made just before its countdown would end: the program ends at
once with status 0, and no notice comes, though one would have been due moments later."""

import time

COUNTDOWN = 30  # seconds from the start to the notice
AHEAD = 0.5  # how long before the earliest notice the close is made


def close_just_before_notice(started, seen, close, notice_shown, exit_status):
    """started: time.monotonic() just before the program was started, so its countdown cannot
    have begun earlier; seen: when its warning screen was first seen, by which the countdown
    runs. close() makes the close; notice_shown() whether a notice is on the screen;
    exit_status(timeout) the program's status (raising when it still runs). Returns a problem,
    or None."""
    time.sleep(max(0.0, started + COUNTDOWN - AHEAD - time.monotonic()))
    closed_at = time.monotonic()
    close()
    # The notice of a countdown that began with the warning screen seen would be up by then.
    deadline = max(seen + COUNTDOWN, closed_at + AHEAD)
    while time.monotonic() < deadline:
        if notice_shown():
            return f"a notice appeared {time.monotonic() - closed_at:.1f} s after the close"
        try:
            status = exit_status(0.05)
        except AssertionError:
            continue
        if status != 0:
            return f"exit status {status} after the close"
        return None
    return f"still running {deadline - closed_at:.1f} s after the close, when the notice was due"
