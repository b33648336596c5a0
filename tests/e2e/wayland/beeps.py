"""The beeps in a recording of the sound server's output: when each one starts."""

import array
import math
import wave


def beep_onsets(path, window_ms=5, threshold=0.02, quiet_ms=300, sound_ms=30):
    """Seconds from the start of the recording at which a sound of at least sound_ms starts
    after at least quiet_ms of silence (peak amplitude under threshold, as a fraction of full
    scale). A click shorter than that is no beep."""
    with wave.open(str(path)) as recording:
        rate, channels, width = recording.getframerate(), recording.getnchannels(), recording.getsampwidth()
        if width != 2:
            raise ValueError(f"{path}: {8 * width}-bit samples, expected 16")
        samples = array.array("h", recording.readframes(recording.getnframes()))
    step = max(1, rate * window_ms // 1000) * channels
    loud = [max((abs(s) for s in samples[i:i + step]), default=0) / 32768 >= threshold
            for i in range(0, len(samples), step)]
    # What sounds as the recording starts has no silence before it: no beep can be told there.
    onsets, quiet_since, lasting = [], 0.0, sound_ms // window_ms
    for n, is_loud in enumerate(loud):
        t = n * window_ms / 1000
        if is_loud and t - quiet_since >= quiet_ms / 1000 and sum(loud[n:n + 2 * lasting]) >= lasting:
            onsets.append(t)
        if is_loud:
            quiet_since = math.inf
        elif quiet_since == math.inf:
            quiet_since = t
    return onsets
