"""Whether beeps keep the countdown's one-second grid. The ticks are due at whole seconds from the
start, so a late one does not move the next: the program drifts only when its timer is measured
from the previous tick's end. What times a beep here (the sound server's sample count, a bell
counter reading the X server's events) is a process of a busy machine too, so one beep heard late
now and then is the machine's, not the program's: the grid is fitted through the beeps robustly
(the median of the slopes between every two, as Theil and Sen did), a few late ones are let be
(a stall of the machine may hold up two or three in a row), and every other beep must lie close
to its second: a countdown that lost its grid would leave the rest late too."""

import statistics


def grid_problem(times, tolerance=0.05, rate=0.002, late_share=1 / 6):
    """None when the beeps at `times` (seconds, in order) keep a one-second grid: their period is
    within `rate` of a second, none comes more than `tolerance` early, and all but `late_share` of
    them lie within `tolerance` of their seconds, those few late by less than half a second.
    Otherwise what is wrong. Also returns a line saying how they lie, for the report."""
    pairs = [(times[j] - times[i]) / (j - i) for i in range(len(times)) for j in range(i + 1, len(times))]
    period = statistics.median(pairs)
    phase = statistics.median(t - period * n for n, t in enumerate(times))
    off = [t - (phase + period * n) for n, t in enumerate(times)]
    on_time = [d for d in off if abs(d) <= tolerance]
    late = [(n + 1, d) for n, d in enumerate(off) if d > tolerance]
    how = (f"{period:.4f} s apart, {min(on_time, default=0) * 1000:+.0f}..{max(on_time, default=0) * 1000:+.0f} ms "
           f"off their seconds" + "".join(f"; beep {n} {d * 1000:+.0f} ms late" for n, d in late))
    if abs(period - 1) > rate:
        return f"beeps {how}: the countdown drifts", how
    early = [(n + 1, d) for n, d in enumerate(off) if d < -tolerance]
    if early:
        return f"beeps {how}; beep {early[0][0]} {early[0][1] * 1000:+.0f} ms early", how
    if len(late) > int(len(times) * late_share) or any(d >= 0.5 for _, d in late):
        return f"beeps {how}: more late than a busy machine explains", how
    return None, how
