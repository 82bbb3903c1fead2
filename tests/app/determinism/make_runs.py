#!/usr/bin/env python3
"""Writes the random-input runs of the cross-build check into tests/app/determinism/runs.

Run once; the files are committed, so every build plays exactly these. Each is an input
script for --input whose header names its seed, its frames and its video answer. A run
accepts the policy, may claim the daily reward, watch a video for shards, buy power-ups and
open the options, then plays the first level with taps, holds, space presses, pauses (by
button and by key), trips to the main menu and back, and clicks on the end screen's buttons
(revive by video or shards, retry, menu) that only act once a run has ended.

Usage: tests/app/determinism/make_runs.py [COUNT]   (default 24; the generator's own seed is fixed)
"""
import math
import random
import sys
from pathlib import Path

DT = 0.0166667
OUT = Path(__file__).resolve().parent / "runs"


def menu_extras(rng, t, lines):
    if rng.random() < 0.5:
        for name in ("Gift Button", "Daily Claim Button", "Daily Close Button"):
            t += rng.uniform(0.5, 1.0)
            lines.append((t, f"click {name}"))
    if rng.random() < 0.4:
        t += rng.uniform(0.5, 1.0)
        lines.append((t, "click Shard Video Button"))
        t += rng.uniform(0.8, 1.5)
        lines.append((t, "click Video Close Button"))
    if rng.random() < 0.3:
        t += rng.uniform(0.5, 1.0)
        lines.append((t, "click Settings Button"))
        t += rng.uniform(0.5, 1.0)
        lines.append((t, "click Options Done Button"))
    return t


def level_select(rng, t, lines):
    t += rng.uniform(0.7, 1.2)
    lines.append((t, "click Play Button"))
    if rng.random() < 0.5:
        t += rng.uniform(0.5, 1.0)
        lines.append((t, "click Power Up Button"))
        for _ in range(rng.randint(1, 3)):
            t += rng.uniform(0.4, 0.8)
            lines.append((t, f"click Power Up {rng.randint(1, 3)} Button"))
            t += rng.uniform(0.4, 0.8)
            lines.append((t, "click Purchase Button"))
        t += rng.uniform(0.4, 0.8)
        lines.append((t, "click Shop Close Button"))
    t += rng.uniform(0.7, 1.2)
    lines.append((t, "click Level Play Button"))
    return t


def play(rng, t, seconds, lines):
    end = t + seconds
    while t < end:
        t += rng.uniform(0.1, 1.5)
        kind = rng.choices(
            ["tap", "hold", "space", "pause", "pause key", "menu trip", "end screen"],
            weights=[30, 20, 10, 5, 5, 2, 6])[0]
        if kind == "tap":
            lines.append((t, "down"))
            t += rng.uniform(0.03, 0.2)
            lines.append((t, "up"))
        elif kind == "hold":
            lines.append((t, "down"))
            t += rng.uniform(0.3, 2.5)
            lines.append((t, "up"))
        elif kind == "space":
            lines.append((t, "key space"))
        elif kind == "pause":
            lines.append((t, "click Pause Button"))
            t += rng.uniform(0.5, 3)
            lines.append((t, "click Resume Button"))
        elif kind == "pause key":
            lines.append((t, "key escape"))
            t += rng.uniform(0.5, 3)
            lines.append((t, "key escape"))
        elif kind == "menu trip":
            lines.append((t, "click Pause Button"))
            t += rng.uniform(0.5, 1)
            lines.append((t, "click Pause Menu Button"))
            t += rng.uniform(0.4, 0.8)
            lines.append((t, "click Menu Yes Button"))
            t = level_select(rng, t, lines)
        else:
            name = rng.choice(["Revive Video Button", "Revive Shard Button", "Retry Button",
                               "End Menu Button"])
            lines.append((t, f"click {name}"))
            if name == "End Menu Button":
                t = level_select(rng, t, lines)
    return t


def main():
    count = int(sys.argv[1]) if len(sys.argv) > 1 else 24
    rng = random.Random(20261225)
    OUT.mkdir(exist_ok=True)
    for n in range(1, count + 1):
        lines = [(1.0, "click Accept Button")]
        t = menu_extras(rng, 1.0, lines)
        t = level_select(rng, t, lines)
        t = play(rng, t, rng.uniform(20, 80), lines)
        frames = math.ceil((t + 2) / DT)
        seed = rng.randint(0, 2**32 - 1)
        ads = rng.choice(["finished", "finished", "skipped", "failed"])
        text = [f"# Random input for the cross-build check (make_runs.py), run {n}.",
                f"# seed {seed}", f"# frames {frames}", f"# ads {ads}"]
        text += [f"{when:.3f} {what}" for when, what in lines]
        (OUT / f"run{n:02d}.txt").write_text("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
