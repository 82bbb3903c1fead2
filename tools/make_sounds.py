#!/usr/bin/env python3
"""Synthesises every sound of the game into assets/audio/ as 16-bit mono WAV files.

Nothing is sampled: each effect and both music loops are made here from oscillators, noise,
envelopes and simple filters, so any sound can be changed by editing this file and running

    python3 tools/make_sounds.py            # all sounds
    python3 tools/make_sounds.py hit star   # only these (file names without .wav)

Only the standard library is used. The music is rendered into a circular buffer: a note that
rings past the end of the loop is folded back onto its start, so the loop joins without a
click or a gap. Every file is normalised to a fixed peak below full scale.
"""

import array
import math
import os
import random
import struct
import sys
import wave

RATE = 22050
TAU = 2 * math.pi
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "audio")

# -4 dBFS: at -1 the pickups, the hits and the turns that overlap in a busy second summed past
# full scale in the mixer (which clips: it has no limiter), a few samples a run.
EFFECT_PEAK = 10 ** (-4.0 / 20)
MUSIC_PEAK = 10 ** (-3.0 / 20)  # -3 dBFS at most: the music sits under the effects
# Both loops are brought to the same integrated loudness (EBU R128), not the same peak: the
# run's drums peak high over a body that is no louder than the menu's pads, and matched peaks
# had the run 4 LU louder than the menu.
MUSIC_LOUDNESS = -18.5  # LUFS
# The move loop plays under the whole run: a quiet bed, well under the music.
MOVE_PEAK = 0.3


# --- building blocks -------------------------------------------------------------------------


def buf(seconds):
    return [0.0] * int(round(seconds * RATE))


def note_hz(name):
    """'A4' -> 440.0; sharps as 'C#5'."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12)


def adsr(n, attack, decay, sustain, release):
    """An envelope of n samples; times in seconds, sustain a level."""
    a, d, r = int(attack * RATE), int(decay * RATE), int(release * RATE)
    env = [0.0] * n
    for i in range(n):
        if i < a:
            v = i / max(a, 1)
        elif i < a + d:
            v = 1 - (1 - sustain) * (i - a) / max(d, 1)
        else:
            v = sustain
        if i >= n - r:
            v *= (n - i) / max(r, 1)
        env[i] = v
    return env


def perc(n, attack, tau):
    """A quick attack and an exponential decay with time constant tau seconds."""
    a = max(int(attack * RATE), 1)
    out = [0.0] * n
    k = 1.0 / (tau * RATE)
    for i in range(n):
        out[i] = (i / a) if i < a else math.exp(-(i - a) * k)
    # The last few milliseconds go to silence, so no effect ends on a step.
    tail = min(n, int(0.004 * RATE))
    for i in range(tail):
        out[n - 1 - i] *= i / tail
    return out


def blep(p, dt):
    """The step correction that keeps a saw or square from folding its edges back down as
    audible aliasing (a polynomial band-limited step)."""
    if p < dt:
        t = p / dt
        return t + t - t * t - 1
    if p > 1 - dt:
        t = (p - 1) / dt
        return t * t + t + t + 1
    return 0.0


def osc(shape, phase, dt):
    p = phase % 1.0
    if shape == "sine":
        return math.sin(TAU * p)
    if shape == "tri":
        return 4 * abs(p - 0.5) - 1
    if shape == "saw":
        return 2 * p - 1 - blep(p, dt)
    if shape == "square":
        v = 1.0 if p < 0.5 else -1.0
        return v + blep(p, dt) - blep((p + 0.5) % 1.0, dt)
    raise ValueError(shape)


def tone(n, freq, shape="sine", freq_end=None, curve=1.0, vibrato=0.0, vib_hz=6.0):
    """n samples of an oscillator gliding from freq to freq_end (curve > 1 glides late)."""
    out = [0.0] * n
    phase = 0.0
    f_end = freq if freq_end is None else freq_end
    for i in range(n):
        t = i / max(n - 1, 1)
        f = freq + (f_end - freq) * (t ** curve)
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * vib_hz * i / RATE)
        phase += f / RATE
        out[i] = osc(shape, phase, min(f / RATE, 0.5))
    return out


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def lowpass(x, cutoff, cutoff_end=None):
    """One-pole low-pass; the cutoff may glide."""
    out = [0.0] * len(x)
    y = 0.0
    c_end = cutoff if cutoff_end is None else cutoff_end
    n = len(x)
    for i, v in enumerate(x):
        c = cutoff + (c_end - cutoff) * i / max(n - 1, 1)
        a = 1 - math.exp(-TAU * c / RATE)
        y += a * (v - y)
        out[i] = y
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, centre, centre_end=None, q=2.0):
    """A state-variable band-pass whose centre may glide."""
    out = [0.0] * len(x)
    low = band = 0.0
    c_end = centre if centre_end is None else centre_end
    n = len(x)
    damp = 1.0 / q
    for i, v in enumerate(x):
        c = centre + (c_end - centre) * i / max(n - 1, 1)
        f = 2 * math.sin(math.pi * min(c, RATE / 6) / RATE)
        low += f * band
        high = v - low - damp * band
        band += f * high
        out[i] = band
    return out


def mul(x, env):
    return [a * b for a, b in zip(x, env)]


def mix_into(dst, src, at=0, gain=1.0, wrap=False):
    n = len(dst)
    for i, v in enumerate(src):
        j = at + i
        if wrap:
            j %= n
        elif j >= n:
            break
        dst[j] += v * gain


def softclip(x, drive=1.0):
    return [math.tanh(v * drive) for v in x]


def normalise(x, peak):
    top = max(abs(v) for v in x) or 1.0
    return [v * peak / top for v in x]


def biquad(x, b0, b1, b2, a1, a2):
    out = [0.0] * len(x)
    x1 = x2 = y1 = y2 = 0.0
    for i, v in enumerate(x):
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out[i] = y
    return out


def loudness(x):
    """Integrated loudness in LUFS (ITU-R BS.1770, as ffmpeg's ebur128 measures it) of a mono
    signal: K-weighted, in 400 ms blocks a quarter apart, gated at -70 LUFS and 10 LU under the
    mean. The weighting's two filters are designed for RATE from their analogue prototypes."""
    k = math.tan(math.pi * 1681.974450955533 / RATE)
    q = 0.7071752369554196
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh**0.4996667741545416
    a0 = 1 + k / q + k * k
    shelf = biquad(x, (vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0,
                   (vh - vb * k / q + k * k) / a0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / RATE)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    weighted = biquad(shelf, 1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    size, hop = int(0.4 * RATE), int(0.1 * RATE)
    squares = [v * v for v in weighted]
    blocks = [sum(squares[s : s + size]) / size for s in range(0, len(squares) - size + 1, hop)]
    level = lambda z: -0.691 + 10 * math.log10(z) if z > 0 else -200.0
    kept = [z for z in blocks if level(z) > -70]
    if not kept:
        return -200.0
    gate = level(sum(kept) / len(kept)) - 10
    kept = [z for z in kept if level(z) > gate]
    return level(sum(kept) / len(kept))


def master(x, lufs, ceiling):
    """Brings a loop to `lufs`; a peak that would then pass `ceiling` is rounded off by a soft
    knee (the few drum hits above it lose a little of their top instead of the whole loop
    losing level)."""
    gain = 10 ** ((lufs - loudness(x)) / 20)
    x = [v * gain for v in x]
    knee = 0.8 * ceiling
    def limit(v):
        a = abs(v)
        if a <= knee:
            return v
        over = (a - knee) / (ceiling - knee)
        return math.copysign(knee + (ceiling - knee) * math.tanh(over), v)
    return [limit(v) for v in x]


def echo(x, delay, feedback, wrap=False):
    """A feedback echo; around a loop when wrap is set (it runs round until it has died)."""
    d = int(delay * RATE)
    out = list(x)
    n = len(out)
    if wrap:
        repeats = math.log(0.001) / math.log(feedback)  # until an echo is 60 dB down
        laps = math.ceil(repeats * d / n) + 1
        for _ in range(laps):
            for i in range(n):
                out[i] = x[i] + feedback * out[(i - d) % n]
    else:
        for i in range(d, n):
            out[i] += feedback * out[i - d]
    return out


# --- MS ADPCM --------------------------------------------------------------------------------
# The music loops are long and noisy enough that 16-bit PCM barely compresses, which makes them
# most of the game's download. Microsoft ADPCM keeps four bits a sample (a quarter of the size)
# and SDL_LoadWAV decodes it itself, so the game reads these files exactly as it reads the PCM
# effects. Of the two ADPCM kinds SDL reads, this one predicts from the last two samples with a
# filter chosen per block, which follows the loops' bass and pads more closely (2 to 3 dB less
# error than IMA ADPCM here). The effects stay PCM: they are small, and their sharp attacks are
# where any ADPCM's slowly adapting step smears.

MS_COEFFICIENTS = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]
MS_ADAPTION = [230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230]
MS_MAX_BLOCK = 1024  # bytes; a block's header resets the decoder to two exact samples


def ms_block_size(frames):
    """The largest block (mono) whose samples divide the clip exactly. SDL drops a partial last
    block unless asked otherwise, so a loop must fill whole blocks or it would come out short
    and jump at its join."""
    for align in range(MS_MAX_BLOCK, 63, -1):
        if frames % (2 * (align - 7) + 2) == 0:
            return align
    raise ValueError(
        f"{frames} samples fill no whole number of MS ADPCM blocks of 64 to {MS_MAX_BLOCK} "
        "bytes: give the clip a length with more small factors (whole seconds do)"
    )


def c_div256(v):
    """The decoder's division, which rounds towards zero."""
    return v // 256 if v >= 0 else -(-v // 256)


def ms_encode_block(x, c1, c2):
    """Encodes one block with one predictor; returns the squared error, the decoded samples
    and the nibbles."""
    s2, s1 = x[0], x[1]
    delta = max(16, abs(x[2] - c_div256(s1 * c1 + s2 * c2)) // 2)
    start_delta = delta
    decoded, nibbles, error = [s2, s1], [], 0
    for v in x[2:]:
        pred = c_div256(s1 * c1 + s2 * c2)
        q = max(-8, min(7, round((v - pred) / delta)))
        # The rounded step or a neighbour, whichever lands nearest once clamped.
        best = None
        for k in (q - 1, q, q + 1):
            if -8 <= k <= 7:
                got = max(-32768, min(32767, pred + delta * k))
                if best is None or abs(v - got) < abs(v - best[1]):
                    best = (k, got)
        k, got = best
        error += (v - got) ** 2
        decoded.append(got)
        nibbles.append(k & 15)
        delta = max(16, min(65535, delta * MS_ADAPTION[k & 15] // 256))
        s2, s1 = s1, got
    return error, decoded, nibbles, start_delta


def ms_encode(pcm):
    """Encodes 16-bit mono samples; returns the data, the block size and the decoded samples
    (what the game will hear, to measure the error)."""
    align = ms_block_size(len(pcm))
    per_block = 2 * (align - 7) + 2
    out = bytearray()
    decoded = []
    for start in range(0, len(pcm), per_block):
        x = pcm[start : start + per_block]
        tries = [ms_encode_block(x, c1, c2) + (i,) for i, (c1, c2) in enumerate(MS_COEFFICIENTS)]
        _, got, nibbles, delta, predictor = min(tries, key=lambda t: t[0])
        # The header holds the second sample before the first.
        out += struct.pack("<BHhh", predictor, delta, x[1], x[0])
        out += bytes(hi << 4 | lo for hi, lo in zip(nibbles[0::2], nibbles[1::2]))
        decoded += got
    return bytes(out), align, decoded


def write_ms_adpcm(path, pcm):
    data, align, decoded = ms_encode(pcm)
    per_block = 2 * (align - 7) + 2
    extra = struct.pack("<HH", per_block, len(MS_COEFFICIENTS))
    extra += b"".join(struct.pack("<hh", c1, c2) for c1, c2 in MS_COEFFICIENTS)
    fmt = struct.pack("<HHIIHHH", 0x0002, 1, RATE, RATE * align // per_block, align, 4, len(extra))
    fmt += extra
    fact = struct.pack("<I", len(pcm))
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"fact" + struct.pack("<I", len(fact)) + fact
    body += b"data" + struct.pack("<I", len(data)) + data
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    noise = sum((a - b) ** 2 for a, b in zip(pcm, decoded)) or 1
    signal = sum(a * a for a in pcm) or 1
    return 10 * math.log10(signal / noise)


def write(name, samples, adpcm=False):
    os.makedirs(OUT, exist_ok=True)
    path = os.path.join(OUT, name + ".wav")
    pcm = [int(round(max(-1.0, min(1.0, v)) * 32767)) for v in samples]
    note = "PCM"
    if adpcm:
        note = f"MS ADPCM, {write_ms_adpcm(path, pcm):.1f} dB signal to error"
    else:
        data = array.array("h", pcm)
        if sys.byteorder == "big":
            data.byteswap()
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(data.tobytes())
    print(f"{name}.wav  {len(samples) / RATE:6.2f} s  {note}")


def effect(seconds):
    return buf(seconds)


# --- effects ---------------------------------------------------------------------------------


def button():
    # A soft, rounded blip: two detuned triangles flicking up a fifth.
    n = int(0.09 * RATE)
    env = perc(n, 0.002, 0.025)
    a = tone(n, 740, "tri", 1110, curve=0.3)
    b = tone(n, 1480, "sine", 2220, curve=0.3)
    return normalise(mul([x + 0.35 * y for x, y in zip(a, b)], env), EFFECT_PEAK * 0.9)


def move():
    # The jetpack's soft rush under the whole run, a two-second loop: a band of faint partials
    # between 400 Hz and 2.4 kHz (every one a whole number of cycles per loop, so the end meets
    # the start exactly) that breathes once per loop. Nothing low: it plays for minutes, and a
    # bass drone under the music tires the ear and masks the bass line.
    seconds = 2
    n = seconds * RATE
    rng = random.Random(7)
    out = [0.0] * n
    for k in range(400 * seconds, 2400 * seconds, 3):  # partials 1.5 Hz apart, a smooth hiss
        f = k / seconds
        g = (400 / f) ** 0.75  # darker towards the top: air, not static
        ph = rng.random()
        w = TAU * f / RATE
        for i in range(n):
            out[i] += g * math.sin(w * i + TAU * ph)
    for i in range(n):
        out[i] *= 0.75 + 0.25 * math.sin(TAU * i / n)
    return normalise(out, EFFECT_PEAK * MOVE_PEAK)


def direction_switch():
    # A quick upward "zip": a filtered square sweeping up an octave and a half.
    n = int(0.14 * RATE)
    sq = tone(n, 330, "square", 990, curve=0.6)
    body = lowpass(sq, 2500, 5000)
    sparkle = tone(n, 1980, "sine", 2970)
    out = [a + 0.2 * b for a, b in zip(body, sparkle)]
    return normalise(mul(out, perc(n, 0.003, 0.05)), EFFECT_PEAK * 0.85)


def direction_switch_hold():
    # The brakes: a falling tone under a hiss that closes down, like thrusters firing back.
    n = int(0.38 * RATE)
    rng = random.Random(11)
    hiss = bandpass(noise(n, rng), 3200, 700, q=1.5)
    fall = lowpass(tone(n, 620, "saw", 210, curve=0.7), 1800, 600)
    out = [0.9 * a + 0.5 * b for a, b in zip(hiss, fall)]
    return normalise(mul(out, adsr(n, 0.01, 0.12, 0.55, 0.2)), EFFECT_PEAK * 0.85)


def shooting_star():
    # A whoosh that falls from bright to dark, with a glitter of high pings on its head.
    n = int(0.85 * RATE)
    rng = random.Random(3)
    whoosh = bandpass(noise(n, rng), 5500, 500, q=3.0)
    env = adsr(n, 0.08, 0.2, 0.6, 0.5)
    out = mul(whoosh, env)
    for k in range(7):
        at = int(rng.uniform(0.0, 0.35) * RATE)
        m = int(0.12 * RATE)
        ping = mul(tone(m, rng.uniform(2600, 4200), "sine"), perc(m, 0.001, 0.03))
        mix_into(out, ping, at, 0.12)
    return normalise(out, EFFECT_PEAK * 0.8)


def hit():
    # An impact on the suit: a thump that drops in pitch, a crunch of noise and a metal clank.
    n = int(0.42 * RATE)
    rng = random.Random(5)
    thump = mul(tone(n, 160, "sine", 38, curve=0.4), perc(n, 0.001, 0.09))
    crunch = mul(lowpass(noise(n, rng), 3000, 400), perc(n, 0.001, 0.05))
    clank = mul(
        [a + b for a, b in zip(tone(n, 523, "square"), tone(n, 741, "square"))], perc(n, 0.001, 0.03)
    )
    clank = lowpass(clank, 2500)
    out = [1.0 * a + 0.7 * b + 0.18 * c for a, b, c in zip(thump, crunch, clank)]
    return normalise(softclip(out, 1.8), EFFECT_PEAK)


def last_life_warning():
    # A soft two-tone alert, looping once a second. Each beep starts and ends at silence, so
    # the loop joins cleanly.
    out = buf(1.0)
    for at, f in ((0.0, 880), (0.25, 660)):
        m = int(0.16 * RATE)
        b = [x + 0.3 * y for x, y in zip(tone(m, f, "tri"), tone(m, 2 * f, "sine"))]
        mix_into(out, mul(b, adsr(m, 0.01, 0.05, 0.7, 0.06)), int(at * RATE))
    return normalise(out, EFFECT_PEAK * 0.8)


def death():
    # The suit's systems powering down: a wobbling saw sliding down four octaves, a low boom
    # and static crackling away.
    n = int(0.95 * RATE)
    rng = random.Random(9)
    slide = lowpass(tone(n, 700, "saw", 45, curve=0.5, vibrato=0.04, vib_hz=9), 2500, 300)
    boom = mul(tone(n, 90, "sine", 30), perc(n, 0.002, 0.25))
    static = mul(bandpass(noise(n, rng), 1800, 400, q=1.2), perc(n, 0.001, 0.2))
    env = adsr(n, 0.005, 0.3, 0.6, 0.45)
    out = [0.7 * a * e + 0.8 * b + 0.4 * c for a, b, c, e in zip(slide, boom, static, env)]
    return normalise(softclip(out, 1.4), EFFECT_PEAK)


def bell(m, f, tau):
    """A glassy bell: a few inharmonic partials decaying at different speeds."""
    out = [0.0] * m
    for ratio, gain, decay in ((1.0, 1.0, 1.0), (2.76, 0.4, 0.5), (5.4, 0.2, 0.3), (2.0, 0.3, 0.7)):
        if f * ratio > 0.45 * RATE:
            continue  # above what the file can hold: it would fold back as a false note
        part = mul(tone(m, f * ratio, "sine"), perc(m, 0.001, tau * decay))
        mix_into(out, part, 0, gain)
    return out


def shard():
    # A crystal "ting": two quick bell notes a fourth apart.
    out = effect(0.42)
    mix_into(out, bell(int(0.3 * RATE), note_hz("G6"), 0.09), 0)
    mix_into(out, bell(int(0.34 * RATE), note_hz("C7"), 0.11), int(0.05 * RATE), 0.9)
    return normalise(out, EFFECT_PEAK * 0.85)


def star():
    # A sparkling run up a major chord, ringing out.
    out = effect(0.7)
    for k, name in enumerate(("C6", "E6", "G6", "C7", "E7")):
        m = int(0.4 * RATE)
        mix_into(out, bell(m, note_hz(name), 0.14), int(k * 0.055 * RATE), 0.8 + 0.05 * k)
    return normalise(echo(out, 0.09, 0.25), EFFECT_PEAK * 0.9)


def purchase():
    # The shop's "ka-ching": two bright square notes and a shimmer of coins.
    out = effect(0.55)
    rng = random.Random(13)
    for at, name, length in ((0.0, "B5", 0.08), (0.07, "E6", 0.35)):
        m = int(length * RATE)
        sq = lowpass(tone(m, note_hz(name), "square"), 4000)
        mix_into(out, mul(sq, perc(m, 0.002, length / 2.5)), int(at * RATE), 0.6)
    for k in range(9):
        m = int(0.2 * RATE)
        ping = bell(m, rng.uniform(3000, 5200), 0.05)
        mix_into(out, ping, int((0.08 + 0.03 * k) * RATE), 0.15)
    return normalise(out, EFFECT_PEAK * 0.9)


def start_level():
    # Lift-off: a rising sweep into a bright major chord.
    n = int(0.95 * RATE)
    rng = random.Random(17)
    out = [0.0] * n
    rise = mul(bandpass(noise(n, rng), 400, 4000, q=2.0), adsr(n, 0.3, 0.1, 0.4, 0.5))
    mix_into(out, rise, 0, 0.6)
    for k, name in enumerate(("C5", "G5", "C6", "E6")):
        at = int((0.18 + 0.07 * k) * RATE)
        m = n - at
        voice = [a + 0.5 * b for a, b in zip(tone(m, note_hz(name), "saw"), tone(m, note_hz(name) * 1.005, "saw"))]
        voice = lowpass(voice, 1200, 4000)
        mix_into(out, mul(voice, adsr(m, 0.02, 0.2, 0.5, 0.35)), at, 0.25)
    return normalise(softclip(out, 1.2), EFFECT_PEAK)


# --- music -----------------------------------------------------------------------------------


class Loop:
    """A music loop of whole bars; everything written into it wraps round its end."""

    def __init__(self, bpm, bars, seed):
        self.beat = 60.0 / bpm
        self.n = int(round(bars * 4 * self.beat * RATE))
        self.out = [0.0] * self.n
        self.rng = random.Random(seed)

    def at(self, beats):
        return int(round(beats * self.beat * RATE))

    def add(self, samples, beats, gain):
        mix_into(self.out, samples, self.at(beats), gain, wrap=True)


def pad_voice(f, seconds, rng, bright=1800):
    m = int(seconds * RATE)
    voice = [0.0] * m
    for detune in (-0.006, 0.0, 0.006):
        mix_into(voice, tone(m, f * (1 + detune), "saw", vibrato=0.002, vib_hz=rng.uniform(3, 5)), 0, 0.33)
    voice = lowpass(voice, bright)
    return mul(voice, adsr(m, seconds * 0.3, 0.2, 0.8, seconds * 0.35))


def pluck(f, seconds, tau, shape="square", cutoff=3000):
    m = int(seconds * RATE)
    return mul(lowpass(tone(m, f, shape), cutoff, cutoff * 0.3), perc(m, 0.002, tau))


def kick(seconds=0.35):
    m = int(seconds * RATE)
    return mul(tone(m, 130, "sine", 42, curve=0.35), perc(m, 0.001, 0.09))


def snare(rng, seconds=0.22):
    m = int(seconds * RATE)
    body = mul(tone(m, 210, "tri", 160), perc(m, 0.001, 0.04))
    hiss = mul(highpass(noise(m, rng), 1800), perc(m, 0.001, 0.06))
    return [0.6 * a + 0.7 * b for a, b in zip(body, hiss)]


def hat(rng, seconds=0.05):
    m = int(seconds * RATE)
    return mul(highpass(noise(m, rng), 6000), perc(m, 0.001, 0.012))


MENU_CHORDS = [  # two bars each: a slow drift through A minor
    ("A3", "C4", "E4", "A2"),
    ("F3", "A3", "C4", "F2"),
    ("C3", "E3", "G3", "C2"),
    ("G3", "B3", "D4", "G2"),
    ("A3", "C4", "E4", "A2"),
    ("F3", "A3", "C4", "F2"),
    ("D3", "F3", "A3", "D2"),
    ("E3", "G#3", "B3", "E2"),
]


def music_menu():
    # 96 bpm, 16 bars (40 s): warm pads, a twinkling arpeggio with echoes and a slow bell
    # melody over it. No drums: the menus should feel like floating.
    loop = Loop(96, 16, 21)
    rng = loop.rng
    for k, (a, b, c, bass) in enumerate(MENU_CHORDS):
        start = k * 8
        for name in (a, b, c):
            loop.add(pad_voice(note_hz(name), 8 * loop.beat + 0.8, rng), start, 0.16)
        loop.add(pad_voice(note_hz(bass), 8 * loop.beat + 0.8, rng, bright=600), start, 0.28)
        arp = [a, b, c, b]
        for step in range(16):  # eighth notes
            name = arp[step % 4]
            f = note_hz(name) * (2 if step % 8 < 4 else 4)
            loop.add(pluck(f, 0.5, 0.12, "tri", 5000), start + step * 0.5, 0.12)
    melody = [
        (0, "E5", 3), (4, "C5", 2), (6, "B4", 2), (8, "A4", 4), (14, "G4", 2),
        (16, "E5", 3), (20, "G5", 2), (22, "F5", 2), (24, "E5", 4), (30, "D5", 2),
        (32, "C5", 3), (36, "E5", 2), (38, "A5", 2), (40, "G5", 4), (46, "E5", 2),
        (48, "F5", 3), (52, "E5", 2), (54, "D5", 2), (56, "B4", 4), (60, "G#4", 2),
    ]
    for beat, name, length in melody:
        m = int((length * loop.beat + 1.2) * RATE)
        loop.add(bell(m, note_hz(name), 0.5), beat, 0.22)
    out = echo(loop.out, loop.beat * 0.75, 0.35, wrap=True)
    return master(softclip(out, 1.1), MUSIC_LOUDNESS, MUSIC_PEAK)


GAME_CHORDS = ["D", "Bb", "F", "C", "D", "Bb", "G", "A"]  # two bars each
# The middle section's chords, a bar each: it leaves D minor's home chord alone for a while.
BRIDGE_CHORDS = ["G", "G", "Bb", "Bb", "F", "F", "A", "A", "G", "Bb", "C", "D", "Bb", "C", "A", "A"]
GAME_TRIADS = {
    "D": ("D4", "F4", "A4"),
    "Bb": ("Bb3", "D4", "F4"),
    "F": ("F4", "A4", "C5"),
    "C": ("C4", "E4", "G4"),
    "G": ("G3", "Bb3", "D4"),
    "A": ("A3", "C#4", "E4"),
}
GAME_BASS = {"D": "D2", "Bb": "Bb1", "F": "F2", "C": "C2", "G": "G1", "A": "A1"}
GAME_LEAD = [  # beats from the start of a phrase of eight bars
    (0, "A5", 1.5), (1.5, "F5", 0.5), (2, "D5", 1), (3, "F5", 1), (4, "G5", 1.5), (5.5, "F5", 0.5),
    (6, "D5", 2), (8, "C5", 1.5), (9.5, "F5", 0.5), (10, "A5", 1), (11, "C6", 1), (12, "G5", 3),
    (16, "A5", 1.5), (17.5, "F5", 0.5), (18, "D5", 1), (19, "F5", 1), (20, "G5", 1), (21, "Bb5", 1),
    (22, "A5", 1), (23, "G5", 1), (24, "A5", 1.5), (25.5, "C#6", 0.5), (26, "E6", 2), (28, "C#6", 3),
]
BRIDGE_LEAD = [  # longer notes over the bridge: a tune that breathes between the busy parts
    (0, "D5", 3), (3, "Bb4", 1), (4, "D5", 2), (6, "F5", 2), (8, "F5", 3), (11, "E5", 1),
    (12, "C#5", 4), (16, "D5", 2), (18, "G5", 2), (20, "F5", 2), (22, "E5", 2),
    (24, "D5", 2), (26, "E5", 2), (28, "C#5", 2), (30, "E5", 2),
]
GAME_BARS = 48  # 90 s: longer than the longest level, so no level hears the loop come round


def music_game():
    # 128 bpm, 48 bars (90 s) in three sections of sixteen bars, so a level hears no part twice:
    #   bars 0-15   a driving octave bass, four-on-the-floor kick, claps on two and four,
    #               sixteenth hats, a bright arpeggio and a lead that answers itself an octave up;
    #   bars 16-31  the bridge: other chords, the drums at half time and no hats for eight bars,
    #               then building back, a slower tune and the arpeggio climbing two octaves;
    #   bars 32-47  the first section's chords with the lead's answer first, sixteenth hats
    #               thinned to eighths, and a snare run in the last bar back into the start.
    loop = Loop(128, GAME_BARS, 42)
    rng = loop.rng
    for bar in range(GAME_BARS):
        b0 = bar * 4
        section, inner = divmod(bar, 16)
        bridge = section == 1
        chord = BRIDGE_CHORDS[inner] if bridge else GAME_CHORDS[inner // 2]
        triad = GAME_TRIADS[chord]
        bass = note_hz(GAME_BASS[chord])
        half_time = bridge and inner < 8
        for beat in range(4):
            if not half_time or beat in (0, 2):
                loop.add(kick(), b0 + beat, 0.9 if not half_time else 0.7)
            if (beat == 2) if half_time else (beat in (1, 3)):
                loop.add(snare(rng), b0 + beat, 0.45)
        if bar == GAME_BARS - 1:  # the run back into the start
            for s in range(8):
                loop.add(snare(rng, 0.12), b0 + 2 + s * 0.25, 0.12 + 0.03 * s)
        if not half_time:
            step = 0.5 if section == 2 else 0.25
            for s in range(int(4 / step)):
                loop.add(hat(rng), b0 + s * step, 0.16 if (s % 2 or step == 0.5) else 0.1)
        for e in range(8):  # octave-jumping bass in eighths; the half-time bars hold it longer
            if half_time and e % 2:
                continue
            f = bass * (2 if e % 2 else 1)
            loop.add(pluck(f, 0.45 if half_time else 0.25, 0.08, "saw", 900), b0 + e * 0.5, 0.5)
        arp = [triad[0], triad[1], triad[2], triad[1]]
        for s in range(16):
            climbing = bridge and inner >= 8 and s >= 8
            octave = 4 if climbing else 2
            f = note_hz(arp[s % 4]) * octave
            loop.add(pluck(f, 0.18, 0.05, "square", 3500), b0 + s * 0.25, 0.07 if octave == 2 else 0.045)
        if bridge or bar % 2 == 0:  # a pad under each chord
            length = 4 if bridge else 8
            for name in triad:
                loop.add(pad_voice(note_hz(name), length * loop.beat + 0.5, rng, bright=1400), b0,
                         0.07 if not bridge else 0.08)

    def lead(notes, start, gain, octave):
        for beat, name, length in notes:
            m = int((length * loop.beat + 0.15) * RATE)
            f = note_hz(name) * octave
            v = [a + 0.6 * b for a, b in zip(tone(m, f, "square", vibrato=0.004, vib_hz=5.5), tone(m, f * 1.004, "saw"))]
            v = mul(lowpass(v, 3500), adsr(m, 0.01, 0.08, 0.7, 0.1))
            loop.add(v, start + beat, gain)

    lead(GAME_LEAD, 0, 0.2, 1)
    lead(GAME_LEAD, 32, 0.17, 2)
    lead(BRIDGE_LEAD, 64, 0.2, 1)
    lead(BRIDGE_LEAD, 96, 0.15, 2)
    lead(GAME_LEAD, 128, 0.15, 2)
    lead(GAME_LEAD, 160, 0.2, 1)
    out = echo(loop.out, loop.beat * 0.75, 0.22, wrap=True)
    return master(softclip(out, 1.3), MUSIC_LOUDNESS, MUSIC_PEAK)


SOUNDS = {
    "button": button,
    "move": move,
    "direction_switch": direction_switch,
    "direction_switch_hold": direction_switch_hold,
    "shooting_star": shooting_star,
    "hit": hit,
    "last_life_warning": last_life_warning,
    "death": death,
    "shard": shard,
    "star": star,
    "purchase": purchase,
    "start_level": start_level,
    "music_menu": music_menu,
    "music_game": music_game,
}


ADPCM = {"music_menu", "music_game"}


def main(names):
    unknown = [n for n in names if n not in SOUNDS]
    if unknown:
        sys.exit("unknown sound(s): " + ", ".join(unknown) + "; known: " + ", ".join(SOUNDS))
    for name in names or SOUNDS:
        write(name, SOUNDS[name](), adpcm=name in ADPCM)


if __name__ == "__main__":
    main(sys.argv[1:])
