#!/usr/bin/env python3
"""Prints how the saved state fares under faults: kills at random frames (pickups checked),
SIGTERM/SIGINT stops, damaged files read back, and small disks filling up.

Usage: tools/store-faults.py [BUILD_DIR] [--kills N] [--stops N] [--trials N]
BUILD_DIR (default build-test) holds nebula-paws and nebula_tests. It takes a few minutes on
a sanitizer build, so the test command does not run it; tests/app/store_faults_run.sh checks
the small disks and quitting with a locked file on every run.
"""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPT = "1.0 click Accept Button\n2.0 click Play Button\n3.0 click Level Play Button\n"
ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def short_level_assets(work):
    """The game's art with the short test level, whose repetitions keep offering shards."""
    dest = os.path.join(work, "assets")
    os.makedirs(dest)
    for entry in os.listdir(os.path.join(ROOT, "assets")):
        source = os.path.join(ROOT, "assets", entry)
        if entry == "levels":
            source = os.path.join(ROOT, "tests", "app", "data", "levels")
        os.symlink(source, os.path.join(dest, entry))
    return dest


def saved_shards(data):
    db = sqlite3.connect(os.path.join(data, "save.db"))
    try:
        row = db.execute("SELECT int_value FROM entries WHERE key = 'Shard'").fetchone()
        ok = db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
        return (row[0] if row and row[0] is not None else 0), ok
    finally:
        db.close()


def pickups(trace):
    """Frame of every shard pickup in the trace, and the last frame the trace reached."""
    frames, last = [], 0
    with open(trace, errors="replace") as lines:
        for line in lines:
            parts = line.split(" ")
            if not parts[0].isdigit():
                continue
            last = max(last, int(parts[0]))
            if line.startswith(parts[0] + " Collectible.OnCollect Shard"):
                frames.append(int(parts[0]))
    return frames, last


def run_and_stop(game, assets, work, n, how, wait):
    data = os.path.join(work, f"data-{n}")
    trace = os.path.join(work, f"trace-{n}.txt")
    script = os.path.join(work, "input.txt")
    process = subprocess.Popen(
        [game, "--headless", "--frames", "100000000", "--dt", "0.0166667", "--seed", str(n),
         "--data-dir", data, "--input", script, "--trace", trace],
        env=dict(ENV, NEBULA_ASSETS=assets), stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL)
    time.sleep(wait)
    process.send_signal(how)
    status = process.wait()
    frames, last = pickups(trace)
    shards, ok = saved_shards(data)
    return frames, last, shards, ok, status


def kills_and_stops(game, kills, stops):
    work = tempfile.mkdtemp()
    try:
        assets = short_level_assets(work)
        with open(os.path.join(work, "input.txt"), "w") as script:
            script.write(SCRIPT)
        rng = random.Random(1)
        seen = committed = lost = corrupt = 0
        for n in range(kills):
            frames, last, shards, ok, _ = run_and_stop(
                game, assets, work, n, signal.SIGKILL, rng.uniform(4, 12))
            # The last frame in the trace may have died before its commit; every earlier one
            # had committed.
            done = sum(1 for f in frames if f < last)
            seen += len(frames)
            committed += done
            lost += max(0, done - shards)
            corrupt += 0 if ok else 1
        print(f"| SIGKILL at a random frame | {kills} runs | {seen} pickups seen, {committed} "
              f"committed | {lost} committed pickups lost | {corrupt} damaged files |")
        seen = short = bad_exit = corrupt = 0
        for n in range(stops):
            how = signal.SIGTERM if n % 2 == 0 else signal.SIGINT
            frames, _, shards, ok, status = run_and_stop(
                game, assets, work, 1000 + n, how, rng.uniform(4, 12))
            seen += len(frames)
            short += 1 if shards < len(frames) else 0
            bad_exit += 1 if status != 0 else 0
            corrupt += 0 if ok else 1
        print(f"| SIGTERM/SIGINT at a random frame | {stops} runs | {seen} pickups seen | "
              f"{short} runs missing a pickup, {bad_exit} non-zero exits | {corrupt} damaged files |")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def make_save(path, rows):
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=DELETE")
    db.execute("CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
               "text_value TEXT)")
    db.executemany("INSERT INTO entries VALUES(?, NULL, ?)",
                   [(f"k{i}", f"value {i} " + "x" * 60) for i in range(rows)])
    db.commit()
    page_size = db.execute("PRAGMA page_size").fetchone()[0]
    root = db.execute("SELECT rootpage FROM sqlite_master WHERE name = 'entries'").fetchone()[0]
    db.close()
    return page_size, root


def leaf_pages(data, page_size):
    """Pages that are b-tree leaves of a table (type 13), the first one excepted."""
    return [p for p in range(2, len(data) // page_size + 1)
            if data[(p - 1) * page_size] == 13]


def damage(kind, data, page_size, rng):
    data = bytearray(data)
    if kind == "1-4 header bytes changed":
        for _ in range(rng.randint(1, 4)):
            data[rng.randrange(16, 100)] ^= rng.randrange(1, 256)
    elif kind == "random damage (8 runs of 16 bytes)":
        for _ in range(8):
            at = rng.randrange(100, len(data) - 16)
            data[at:at + 16] = bytes(rng.randrange(256) for _ in range(16))
    elif kind == "one table page zeroed":
        page = rng.choice(leaf_pages(data, page_size))
        data[(page - 1) * page_size:page * page_size] = bytes(page_size)
    elif kind == "schema text damaged":
        at = data.find(b"CREATE TABLE entries")
        for _ in range(rng.randint(1, 3)):
            data[at + rng.randrange(0, 60)] ^= rng.randrange(1, 256)
    return bytes(data)


def recovery_table(game, trials, rows):
    work = tempfile.mkdtemp()
    try:
        original = os.path.join(work, "original.db")
        page_size, _ = make_save(original, rows)
        with open(original, "rb") as f:
            clean = f.read()
        rng = random.Random(2)
        print(f"| damage ({trials} trials each, {rows} rows) | rows kept in all | "
              "trials keeping every row | trials keeping none |")
        print("|---|---|---|---|")
        for kind in ("1-4 header bytes changed", "random damage (8 runs of 16 bytes)",
                     "one table page zeroed", "schema text damaged"):
            kept_all = every = none = 0
            for n in range(trials):
                data = os.path.join(work, f"data-{n}")
                shutil.rmtree(data, ignore_errors=True)
                os.makedirs(data)
                with open(os.path.join(data, "save.db"), "wb") as f:
                    f.write(damage(kind, clean, page_size, rng))
                subprocess.run([game, "--headless", "--frames", "1", "--data-dir", data],
                               env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                db = sqlite3.connect(os.path.join(data, "save.db"))
                try:
                    kept = db.execute("SELECT count(*) FROM entries WHERE key LIKE 'k%' AND "
                                      "text_value LIKE 'value %'").fetchone()[0]
                except sqlite3.DatabaseError:
                    kept = 0
                db.close()
                kept_all += kept
                every += 1 if kept == rows else 0
                none += 1 if kept == 0 else 0
            print(f"| {kind} | {kept_all} of {rows * trials} | {every} | {none} |")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def small_disks(tests):
    if not shutil.which("unshare"):
        print("small disks: skipped, no unshare")
        return
    namespace = ["unshare", "-m"] if os.geteuid() == 0 else ["unshare", "-rm"]
    disk = tempfile.mkdtemp()
    try:
        print("| disk | pickups committed, read back |")
        print("|---|---|")
        for size in ("512k", "256k", "128k", "64k"):
            command = (f"mount -t tmpfs -o size={size} tmpfs '{disk}' && "
                       f"NEBULA_SMALL_DISK='{disk}' '{tests}' "
                       "--gtest_filter='StoreSmallDisk.*' --gtest_brief=1")
            out = subprocess.run(namespace + ["sh", "-c", command], env=ENV,
                                 capture_output=True, text=True)
            lines = [l for l in out.stdout.splitlines() if l.startswith("small disk:")]
            verdict = "passed" if out.returncode == 0 else "FAILED"
            if "cannot mount" in out.stderr or "Operation not permitted" in out.stderr:
                verdict = "skipped: cannot mount a tmpfs here"
            print(f"| {size} | {lines[0][len('small disk: '):] if lines else '-'} ({verdict}) |")
    finally:
        os.rmdir(disk)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build-test"))
    parser.add_argument("--kills", type=int, default=20)
    parser.add_argument("--stops", type=int, default=10)
    parser.add_argument("--trials", type=int, default=10)
    parser.add_argument("--rows", type=int, default=2000)
    args = parser.parse_args()
    game = os.path.join(args.build, "nebula-paws")
    tests = os.path.join(args.build, "nebula_tests")
    if not os.path.exists(game):
        sys.exit(f"no {game}: build it first")
    print("| fault | runs | pickups | lost | files |")
    print("|---|---|---|---|---|")
    kills_and_stops(game, args.kills, args.stops)
    print()
    recovery_table(game, args.trials, args.rows)
    print()
    small_disks(tests)


if __name__ == "__main__":
    main()
