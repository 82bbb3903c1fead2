#!/usr/bin/env python3
"""Records what the game plays and prints how loud it is, to compare builds of the sounds.

    python3 tools/measure_mix.py after=build-release/nebula-paws
    python3 tools/measure_mix.py before=OLD/nebula-paws,OLD/assets after=build-release/nebula-paws

Each NAME=GAME[,ASSETS] is a build (and an assets folder; the build's own by default). For each,
three launches play in a window (SDL's offscreen video driver) while SDL's disk audio driver
writes the mix the sound card would get (44,100 Hz, 16-bit stereo) to a file:

  menu  the main menu, after the policy is accepted;
  run   a whole level, Tent, played without a hit by its replay (tests/app/replays/tent.txt);
  end   a level of its own that costs every life in about 9 s, then the end screen.

Printed per build: the loudness of menu and run (RMS in dBFS, the mean and range of each
second's), the run minus the menu, the end screen's loudness in its first and its last five
seconds, the samples at full scale in all three (the mix clipped there), and the integrated
loudness (EBU R128, LUFS) of the two music files and of each recording, when ffmpeg is there
(tools/install-deps.sh --sound installs it). The launches take real time: about 80 s per build,
the builds one after another, the three launches of a build at once.
"""

import array
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
RATE = 44100
FPS = 60  # a window's game steps 60 times a second
FULL_SCALE = 32767


def header(path, key):
    with open(path) as f:
        for line in f:
            if line.startswith(f"# {key} "):
                return line.split(None, 2)[2].strip()
    raise SystemExit(f"{path}: no '# {key}' line")


def level_alone(assets, work, levels_folder, stem):
    """A copy of `assets` (links) whose level list holds one level file of `levels_folder`."""
    folder = os.path.join(work, "assets")
    os.makedirs(os.path.join(folder, "levels"))
    for entry in os.listdir(assets):
        if entry != "levels":
            os.symlink(os.path.join(assets, entry), os.path.join(folder, entry))
    name = header_name(os.path.join(levels_folder, stem + ".json"))
    with open(os.path.join(folder, "levels", "levels.json"), "w") as f:
        f.write(f'["{name}"]\n')
    os.symlink(os.path.join(levels_folder, stem + ".json"), os.path.join(folder, "levels", stem + ".json"))
    return folder


def header_name(level_file):
    with open(level_file) as f:
        found = re.search(r'"name"\s*:\s*"([^"]*)"', f.read())
    if not found:
        raise SystemExit(f"{level_file}: no name")
    return found.group(1)


def record(game, assets, work, frames, script, seed="1"):
    """Plays one launch in a window; returns the recorded samples and the trace's lines."""
    os.makedirs(work, exist_ok=True)
    raw, trace, script_file = (os.path.join(work, n) for n in ("mix.raw", "trace.txt", "input.txt"))
    with open(script_file, "w") as f:
        f.write(script)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="disk",
               SDL_DISKAUDIOFILE=raw, NEBULA_ASSETS=assets)
    with open(os.path.join(work, "out.txt"), "w") as out:
        status = subprocess.run(
            [game, "--frames", str(frames), "--seed", seed, "--data-dir", os.path.join(work, "data"),
             "--input", script_file, "--trace", trace], env=env, stdout=out, stderr=out).returncode
    if status != 0 or not os.path.exists(raw):
        raise SystemExit(f"{game} exited {status}: see {work}/out.txt")
    samples = array.array("h")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder == "big":
        samples.byteswap()
    with open(trace) as f:
        return samples, f.read().splitlines()


def first_frame(trace, event):
    for line in trace:
        frame, _, name = line.partition(" ")
        if name.split(" ")[0] == event:
            return int(frame)
    raise SystemExit(f"the trace has no {event}: a launch was too slow or its replay no longer fits")


def seconds_rms(samples, start, end):
    """dBFS RMS of each whole second between the two times (seconds), both channels."""
    out = []
    per = 2 * RATE
    for s in range(int(start), int(end)):
        chunk = samples[s * per : (s + 1) * per]
        if len(chunk) < per:
            break
        mean = sum(v * v for v in chunk) / per
        out.append(10 * math.log10(mean / FULL_SCALE**2) if mean > 0 else -120.0)
    return out


def power_mean(levels):
    return 10 * math.log10(sum(10 ** (l / 10) for l in levels) / len(levels)) if levels else -120.0


def full_scale(samples):
    return sum(1 for v in samples if v >= FULL_SCALE or v <= -FULL_SCALE - 1)


def lufs(path, raw=False):
    """Integrated loudness by ffmpeg's ebur128 filter; None without ffmpeg."""
    if not shutil.which("ffmpeg"):
        return None
    source = ["-f", "s16le", "-ar", str(RATE), "-ac", "2"] if raw else []
    run = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", *source, "-i", path, "-af", "ebur128",
                          "-f", "null", "-"], capture_output=True, text=True)
    found = re.findall(r"I:\s+(-?[\d.]+|-inf) LUFS", run.stderr)
    return float(found[-1]) if found and found[-1] != "-inf" else None


def measure(game, assets):
    replays = os.path.join(ROOT, "tests", "app", "replays")
    tent = os.path.join(replays, "tent.txt")
    run_frames = int(header(tent, "frames")) + 2 * FPS
    with tempfile.TemporaryDirectory(prefix="measure-mix-") as work:
        run_assets = level_alone(assets, os.path.join(work, "run"), os.path.join(assets, "levels"), "tent")
        crash = os.path.join(ROOT, "tests", "app", "data", "crash", "levels")
        end_assets = level_alone(assets, os.path.join(work, "end"), crash, "crash_course")
        with open(tent) as f:
            tent_script = f.read()
        jobs = {
            "menu": (assets, 22 * FPS, "1.0 click Accept Button\n", "1"),
            "run": (run_assets, run_frames, tent_script, header(tent, "seed")),
            "end": (end_assets, 30 * FPS,
                    "1.0 click Accept Button\n2.0 click Play Button\n2.8 click Level Play Button\n", "7"),
        }
        with ThreadPoolExecutor(len(jobs)) as pool:
            done = {k: pool.submit(record, game, a, os.path.join(work, k, "launch"), f, s, seed)
                    for k, (a, f, s, seed) in jobs.items()}
            got = {k: v.result() for k, v in done.items()}
        figures = {}
        menu, _ = got["menu"]
        figures["menu"] = seconds_rms(menu, 4, len(menu) / (2 * RATE))
        run, trace = got["run"]
        start = first_frame(trace, "GameStateManager.OnGameStart") / FPS
        stop = first_frame(trace, "LevelEndTrigger.OnLevelEndTriggerHit") / FPS
        figures["run"] = seconds_rms(run, start + 1, stop)
        end, trace = got["end"]
        ended = first_frame(trace, "GameStateManager.OnGameEnd") / FPS
        figures["end first 5 s"] = seconds_rms(end, ended, ended + 5)
        figures["end last 5 s"] = seconds_rms(end, ended + 10, ended + 15)
        figures["full"] = {k: full_scale(s) for k, (s, _) in got.items()}
        figures["seconds"] = {k: len(s) / (2 * RATE) for k, (s, _) in got.items()}
        figures["lufs"] = {}
        for k, (s, _) in got.items():
            raw = os.path.join(work, k, "launch", "mix.raw")
            figures["lufs"][k + " recording"] = lufs(raw, raw=True)
        for clip in ("music_menu", "music_game"):
            files = [f for f in os.listdir(os.path.join(assets, "audio")) if f.startswith(clip + ".")]
            figures["lufs"][clip] = lufs(os.path.join(assets, "audio", files[0])) if files else None
    return figures


def main(args):
    if not args:
        sys.exit(__doc__)
    builds = []
    for arg in args:
        name, _, rest = arg.partition("=")
        game, _, assets = rest.partition(",")
        if not name or not game:
            sys.exit(f"not NAME=GAME[,ASSETS]: {arg}")
        builds.append((name, os.path.abspath(game), os.path.abspath(assets or os.path.join(ROOT, "assets"))))
    results = [(name, measure(game, assets)) for name, game, assets in builds]

    def row(label, cells):
        print(f"{label:<40}" + "".join(f"{c:>24}" for c in cells))

    row("", [name for name, _ in results])
    for key in ("menu", "run", "end first 5 s", "end last 5 s"):
        row(f"{key}: dBFS RMS, mean (range)",
            [f"{power_mean(f[key]):.1f} ({min(f[key]):.1f}..{max(f[key]):.1f})" for _, f in results])
    row("run minus menu: dB", [f"{power_mean(f['run']) - power_mean(f['menu']):+.1f}" for _, f in results])
    for key in ("menu", "run", "end"):
        row(f"{key}: full-scale samples", [f"{f['full'][key]} in {f['seconds'][key]:.0f} s" for _, f in results])
    for key in results[0][1]["lufs"]:
        row(f"{key}: LUFS integrated",
            ["no ffmpeg" if f["lufs"][key] is None else f"{f['lufs'][key]:.1f}" for _, f in results])


if __name__ == "__main__":
    main(sys.argv[1:])
