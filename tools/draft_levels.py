#!/usr/bin/env python3
"""Drafts the fifteen level files of assets/levels from the shapes and rhythms below.

The level files are the source of truth: they are read and edited by hand once drafted, and
this script only writes a file that does not exist yet (or every file with --force, which
throws hand edits away). Each level's content is drawn from its own weighted mix of patterns
with a random generator seeded by the level's number, so a draft is the same on every run.
Check a drafted level with build-*/nebula-bot before shipping it.
"""

import json
import math
import random
import sys
from pathlib import Path

LEVELS = Path(__file__).resolve().parent.parent / "assets" / "levels"
HALF_W, HALF_H = 2.35, 1.3  # inside the loader's band (2.4 x 1.5), and clear of the card's stars


def fit(points):
    """Scales a shape into the path band, at most a little out of its proportions."""
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    sx = HALF_W / max(1e-6, (max(xs) - min(xs)) / 2)
    sy = HALF_H / max(1e-6, (max(ys) - min(ys)) / 2)
    s = min(sx, sy)
    sx, sy = min(sx, s * 1.4), min(sy, s * 1.4)  # a little wider than true, the field is narrow
    return [[round((x - cx) * sx, 2) + 0.0, round((y - cy) * sy, 2) + 0.0] for x, y in points]


def arc(cx, cy, rx, ry, a0, a1, n):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * k / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]


def tent():
    return [(-1, -0.9), (-0.45, -0.2), (0, 1), (0.45, -0.2), (1, -0.9)]


def crescent():
    outer = arc(0, 0, 1.0, 1.0, 70, 290, 11)
    inner = arc(0.45, 0, 0.75, 0.85, 245, 115, 8)
    return outer + inner + [outer[0]]


def goblet():
    right = [(0.15, -1.05), (0.6, -1.15), (0.12, -0.95), (0.12, -0.15), (0.55, 0.05),
             (0.8, 0.45), (0.85, 1.0)]
    left = [(-x, y) for x, y in reversed(right)]
    return right + left + [right[0]]


def star():
    pts = []
    for k in range(5):
        a = math.radians(90 + 144 * k)
        pts.append((math.cos(a), math.sin(a)))
    return pts + [pts[0]]


def stairway():
    pts = [(0, 0)]
    for k in range(4):
        pts += [(k + 1, k), (k + 1, k + 1)]
    return pts


def snake():
    # Two and a half bends, the head a little raised.
    return [(x / 10, 0.7 * math.sin(x / 10 * 1.25 * math.pi) + 0.08 * x / 10) for x in range(0, 41)]


def basis():
    return [(-1, -0.25), (1, -0.25), (1, 0.05), (0.35, 0.05), (0.35, 0.3), (-0.35, 0.3),
            (-0.35, 0.05), (-1, 0.05), (-1, -0.25)]


def hills():
    return [(x / 12, 0.5 * abs(math.sin(x / 12 * 3 * math.pi / 4)) ** 0.8 * (1.2 - 0.15 * (x // 16)))
            for x in range(0, 49)]


def vortex():
    pts = []
    n = 44
    for k in range(n + 1):
        t = k / n
        r = 1.0 - 0.78 * t
        a = math.radians(90 + 720 * t)
        pts.append((r * math.cos(a), r * math.sin(a)))
    return pts


def dipper():
    handle = [(-1.6, 0.9), (-1.05, 0.75), (-0.55, 0.45), (-0.1, 0.2)]
    bowl = [(0.15, -0.45), (1.05, -0.55), (1.2, 0.25), (-0.1, 0.2)]
    return handle + bowl


def volcano():
    return [(-1.3, -0.8), (-0.35, 0.6), (-0.2, 0.42), (0, 0.55), (0.2, 0.42), (0.35, 0.6),
            (1.3, -0.8), (-1.3, -0.8)]


def trifecta():
    # The trefoil: one line that winds through three loops and back to its start.
    pts = []
    n = 60
    for k in range(n + 1):
        t = 2 * math.pi * k / n
        pts.append((math.sin(t) + 2 * math.sin(2 * t), math.cos(t) - 2 * math.cos(2 * t)))
    return pts


def hive():
    # Three cells of a honeycomb side by side: the outline, with each inner wall walked down
    # and back up as the path comes to it.
    w, h = 0.866, 0.5
    top = [(-3 * w, h), (-2 * w, 2 * h), (-w, h), (0, 2 * h), (w, h), (2 * w, 2 * h), (3 * w, h)]
    bottom = [(3 * w, -h), (2 * w, -2 * h), (w, -h), (0, -2 * h), (-w, -h), (-2 * w, -2 * h),
              (-3 * w, -h)]
    path = []
    for p in top:
        path.append(p)
        if p in ((-w, h), (w, h)):
            path += [(p[0], -h), p]
    return path + bottom + [top[0]]


def ship():
    return [(-1.2, -0.15), (-0.85, -0.75), (0.85, -0.75), (1.3, -0.15), (0.1, -0.15),
            (0.1, 1.0), (0.9, -0.05), (0.1, -0.05), (0.1, -0.15), (-1.2, -0.15)]


def mobius():
    n = 48
    return [(math.sin(2 * math.pi * k / n), 0.55 * math.sin(4 * math.pi * k / n))
            for k in range(n + 1)]


def length(points):
    return sum(math.dist(a, b) for a, b in zip(points, points[1:]))


# name, shape, loop, difficulty, mix of patterns (weights), motif: the level's own rhythm
LEVEL_TABLE = [
    ("Tent", tent, False, "Easy", {"rock": 4, "pair": 3, "trail": 3}, "pair trail rock pair rock trail"),
    ("Crescent", crescent, True, "Easy", {"rock": 3, "pair": 3, "trail": 3, "drift": 1},
     "rock rock trail pair drift trail"),
    ("Goblet", goblet, True, "Easy", {"pair": 3, "trail": 2, "mine": 1, "drift": 2},
     "pair drift trail pair mine trail"),
    ("Star", star, True, "Easy", {"rock": 2, "pair": 2, "comet": 2, "trail": 3},
     "comet pair trail rock comet trail"),
    ("Stairway", stairway, False, "Normal", {"gate": 2, "pair": 2, "trail": 3, "drift": 2},
     "gate trail pair drift gate trail"),
    ("Snake", snake, False, "Normal", {"drift": 3, "pair": 2, "trail": 3, "mine": 1},
     "drift trail drift pair mine trail"),
    ("Basis", basis, True, "Normal", {"gate": 3, "comet": 2, "trail": 2, "rock": 2},
     "gate comet trail rock gate comet"),
    ("Hills", hills, False, "Normal", {"pair": 2, "mine": 2, "drift": 2, "trail": 3},
     "mine trail pair drift mine trail"),
    ("Vortex", vortex, False, "Normal", {"drift": 3, "comet": 2, "rock": 2, "trail": 2},
     "drift comet rock drift trail comet"),
    ("Dipper", dipper, False, "Normal", {"pair": 2, "gate": 2, "mine": 2, "trail": 3, "comet": 1},
     "pair mine trail gate comet trail"),
    ("Volcano", volcano, True, "Hard", {"comet": 3, "rock": 2, "drift": 2, "trail": 2, "mine": 1},
     "comet comet rock trail drift mine"),
    ("Trifecta", trifecta, True, "Hard", {"drift": 3, "gate": 2, "mine": 2, "trail": 2},
     "drift gate trail mine drift trail"),
    ("Hive", hive, True, "Hard", {"pair": 2, "gate": 2, "drift": 2, "comet": 2, "trail": 2, "mine": 1},
     "gate drift comet trail pair mine"),
    ("Ship", ship, True, "Hard", {"drift": 2, "comet": 2, "mine": 2, "pair": 2, "trail": 2},
     "comet drift mine trail pair comet"),
    ("Mobius", mobius, True, "Hard", {"gate": 2, "drift": 3, "comet": 2, "mine": 2, "trail": 2},
     "drift gate comet mine drift trail"),
]

LEADERBOARDS = ["tent", "cresent", "goblet", "star", "stairway", "snake", "basis", "hills",
                "vortex", "dipper", "volcano", "trifecta", "hive", "ship", "mobius"]
STAR_REQ = [0, 1, 2, 3, 4, 6, 8, 10, 12, 15, 17, 21, 25, 29, 33]
SHARD_REQ = [0, 20, 30, 40, 50, 60, 70, 85, 100, 115, 130, 145, 160, 180, 200]
STARS = {"Easy": 1, "Normal": 3, "Hard": 5}
MOVERS = ["moving asteroid h", "moving asteroid v", "moving asteroid dr", "moving asteroid dl",
          "moving asteroid c"]


def rx(rng, lo=-2.3, hi=2.3):
    return round(rng.uniform(lo, hi), 2)


def pattern(kind, y, rng, path_pts):
    out = []
    if kind == "rock":
        out.append(("asteroid", rx(rng), y))
    elif kind == "pair":
        a = rx(rng, -2.3, -0.4)
        b = round(min(2.3, a + rng.uniform(2.3, 3.2)), 2)
        out += [("asteroid", a, y), ("asteroid", b, y + round(rng.uniform(-0.4, 0.4), 2))]
    elif kind == "gate":
        gap = rng.uniform(-1.4, 1.4)
        for x in (-2.2, -1.1, 0.0, 1.1, 2.2):
            if abs(x - gap) > 1.0:
                out.append(("asteroid a" if rng.random() < 0.5 else "asteroid", x, y))
    elif kind == "drift":
        mover = rng.choice(MOVERS)
        lim = 1.0 if mover.endswith(" h") else 1.4
        out.append((mover, rx(rng, -lim, lim), y))
    elif kind == "mine":
        out.append(("mine", rx(rng, -1.9, 1.9), y))
    elif kind == "comet":
        out.append(("shooting star", rx(rng, -2.1, 2.1), y + 4.0))
    elif kind == "trail":
        # Shards along a stretch of the cat's own path, lifted to the row.
        k = rng.randrange(len(path_pts))
        n = rng.randint(3, 5)
        for j in range(n):
            px, py = path_pts[(k + j) % len(path_pts)]
            out.append(("shard", round(px, 2), round(y + 0.45 * j, 2)))
    return out


def draft(number, entry):
    name, shape, loop, difficulty, mix, motif = entry
    rng = random.Random(1000 + number)
    points = fit(shape())
    if loop and points[0] != points[-1]:
        points.append(points[0])
    n = number - 1
    seconds = 60 + n * 1.8
    scroll = round(1.2 + n * 0.09, 2)
    end_y = round(seconds * scroll - 8.3)
    speed = 1.9 + n * 0.09  # world units per second along the path
    move = round(speed / length(points), 3)
    # Sample the path densely, so trails can follow it.
    dense = []
    for a, b in zip(points, points[1:]):
        steps = max(1, int(math.dist(a, b) / 0.45))
        dense += [(a[0] + (b[0] - a[0]) * t / steps, a[1] + (b[1] - a[1]) * t / steps)
                  for t in range(steps)]
    row_seconds = 2.3 - n * 0.095  # rows come closer level by level
    double_row = n / 16              # and more often carry a second pattern
    gap = row_seconds * scroll
    kinds = list(mix)
    weights = [mix[k] for k in kinds]
    beats = motif.split()
    spawns = []
    y = 4.0
    beat = 0
    stars = STARS[difficulty]
    star_rows = []
    while y < end_y - 7:
        kind = beats[beat % len(beats)] if rng.random() < 0.75 else rng.choices(kinds, weights)[0]
        beat += 1
        if kind == "gate":
            y += gap * 0.5  # a breath before a wall, to get to its gap
        spawns += pattern(kind, round(y, 2), rng, dense)
        # A gate spans the field: it never shares its row, and is never the second pattern.
        if kind != "gate" and rng.random() < double_row:
            extra = [k for k in kinds if k != "gate"]
            second = rng.choices(extra, [mix[k] for k in extra])[0]
            spawns += pattern(second, round(y + gap / 2, 2), rng, dense)
        y += gap * rng.uniform(0.85, 1.15)
        star_rows.append(y)
    # Stars: spread over the level, each beside a hazard, so taking it is a choice.
    for s in range(stars):
        y = star_rows[int((s + 0.6) / stars * len(star_rows)) - 1] - gap / 2
        px, py = rng.choice(dense)
        spawns.append(("star %d" % (s + 1), round(px, 2), round(y, 2)))
        side = 0.95 if px < 0 else -0.95
        spawns.append(("asteroid a", round(px + side, 2), round(y + 0.3, 2)))
    spawns.sort(key=lambda s: s[2])
    bg = "backgrounds/bg_level_%d.svg" % (1 + n // 5)
    return {
        "name": name,
        "id": "leaderboard_" + LEADERBOARDS[n],
        "playerMoveSpd": move,
        "difficulty": difficulty,
        "starUnlockReq": STAR_REQ[n],
        "shardUnlockReq": SHARD_REQ[n],
        "bg": bg,
        "loop": loop,
        "points": points,
        "scrollSpd": scroll,
        "end": end_y,
        "spawns": spawns,
    }


def write(level, file):
    pts = ", ".join("[%s, %s]" % (p[0], p[1]) for p in level["points"])
    lines = [
        "{",
        '  "name": "%s",' % level["name"],
        '  "id": "%s",' % level["id"],
        '  "playerMoveSpd": %s,' % level["playerMoveSpd"],
        '  "difficulty": "%s",' % level["difficulty"],
        '  "starUnlockReq": %d,' % level["starUnlockReq"],
        '  "shardUnlockReq": %d,' % level["shardUnlockReq"],
        '  "bg": "%s",' % level["bg"],
        '  "path": {',
        '    "loop": %s,' % ("true" if level["loop"] else "false"),
        '    "points": [%s]' % pts,
        "  },",
        '  "level": {',
        '    "scrollSpd": %s,' % level["scrollSpd"],
        '    "end": { "position": [0, %d], "art": "sprites/level_end.svg" },' % level["end"],
        '    "spawns": [',
    ]
    body = ['      {"name": "%s", "position": [%s, %s]}' % (s[0], round(s[1], 2), round(s[2], 2))
            for s in level["spawns"]]
    lines.append(",\n".join(body))
    lines += ["    ]", "  }", "}", ""]
    text = "\n".join(lines)
    json.loads(text)  # a draft must at least be JSON
    file.write_text(text)


def main():
    force = "--force" in sys.argv
    names = []
    for number, entry in enumerate(LEVEL_TABLE, 1):
        names.append(entry[0])
        file = LEVELS / (entry[0].lower().replace(" ", "_") + ".json")
        if file.exists() and not force:
            continue
        write(draft(number, entry), file)
    (LEVELS / "levels.json").write_text(json.dumps(names) + "\n")


if __name__ == "__main__":
    main()
