#!/usr/bin/python3
"""Shows screenshots as players with the three common colour vision deficiencies see them, and
measures how well the hazards' and pickups' outlines stand out from each level's background.

    tools/colour_vision.py simulate OUT_DIR SHOT.png [SHOT.png ...]
    tools/colour_vision.py contrast SHOT.png [SHOT.png ...]

simulate writes, for each screenshot, OUT_DIR/<name>-cvd.png: the screenshot as it is and as
seen with protanopia, deuteranopia and tritanopia side by side (Machado, Oliveira and Fernandes
2009, full severity, applied to linear RGB), to look at.

contrast takes screenshots of runs on the level backgrounds (the game's --screenshot) and
prints, for each, the WCAG contrast ratio that each hazard's and pickup's outline keeps against
the background where it is weakest: the background is the median colour of each 60-pixel tile
of the shot (the content is small beside it), an outline the best-standing of the colours its
art draws its edges with (read from assets/sprites, plain and marked), in normal vision and in
the three simulated ones. 3:1 is WCAG's floor for graphics that must be seen.

Run with Debian's Python, which has the packages: tools/install-deps.sh --colour installs them
(python3-pil, python3-numpy).
"""

import os
import re
import sys

try:
    import numpy as np
    from PIL import Image
except ImportError:
    sys.exit("colour_vision.py needs python3-pil and python3-numpy: tools/install-deps.sh --colour")

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SPRITES = os.path.join(ROOT, "assets", "sprites")

# Machado et al. 2009, severity 1.0, for linear RGB.
MATRICES = {
    "protanopia": np.array(
        [[0.152286, 1.052583, -0.204868], [0.114503, 0.786281, 0.099216], [-0.003882, -0.048116, 1.051998]]
    ),
    "deuteranopia": np.array(
        [[0.367322, 0.860646, -0.227968], [0.280085, 0.672501, 0.047413], [-0.011820, 0.042940, 0.968881]]
    ),
    "tritanopia": np.array(
        [[1.255528, -0.076749, -0.178779], [-0.078411, 0.930809, 0.147602], [0.004733, 0.691367, 0.303900]]
    ),
}

# The art whose edges are measured, with the colours that draw those edges: its stroke colours.
ART = ["asteroid_a", "moving_asteroid", "mine", "mine_armed", "shooting_star", "star", "shard"]


def to_linear(srgb):
    srgb = np.asarray(srgb, dtype=np.float64) / 255.0
    return np.where(srgb <= 0.04045, srgb / 12.92, ((srgb + 0.055) / 1.055) ** 2.4)


def to_srgb(linear):
    linear = np.clip(linear, 0.0, 1.0)
    srgb = np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)
    return np.round(srgb * 255.0).astype(np.uint8)


def simulate(rgb, kind):
    """rgb: (..., 3) sRGB bytes; the same as seen with `kind`, or as it is for "normal"."""
    if kind == "normal":
        return np.asarray(rgb, dtype=np.uint8)
    return to_srgb(to_linear(rgb) @ MATRICES[kind].T)


def luminance(rgb):
    lin = to_linear(rgb)
    return lin[..., 0] * 0.2126 + lin[..., 1] * 0.7152 + lin[..., 2] * 0.0722


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (np.maximum(la, lb) + 0.05) / (np.minimum(la, lb) + 0.05)


def edge_colours(art):
    with open(os.path.join(SPRITES, art + ".svg")) as f:
        svg = f.read()
    found = {c.upper() for c in re.findall(r'stroke="#([0-9A-Fa-f]{6})"', svg)}
    return [tuple(int(c[i : i + 2], 16) for i in (0, 2, 4)) for c in sorted(found)]


def background_tiles(shot):
    pixels = np.asarray(Image.open(shot).convert("RGB"))
    h, w, _ = pixels.shape
    tiles = []
    # Below the HUD band, where the content passes.
    for y in range(h // 4, h - 60, 60):
        for x in range(0, w - 60, 60):
            tiles.append(np.median(pixels[y : y + 60, x : x + 60].reshape(-1, 3), axis=0))
    return np.array(tiles)


def run_simulate(out_dir, shots):
    os.makedirs(out_dir, exist_ok=True)
    for shot in shots:
        image = np.asarray(Image.open(shot).convert("RGB"))
        views = [simulate(image, kind) for kind in ["normal", *MATRICES]]
        sheet = Image.fromarray(np.concatenate(views, axis=1))
        name = os.path.splitext(os.path.basename(shot))[0]
        out = os.path.join(out_dir, name + "-cvd.png")
        sheet.save(out)
        print(out + ": as it is, protanopia, deuteranopia, tritanopia")


def run_contrast(shots):
    kinds = ["normal", *MATRICES]
    print("weakest contrast of an outline against the background (WCAG ratio; 3.0 is the floor)")
    print(f"{'shot':<28} {'art':<24}" + "".join(f"{k:>14}" for k in kinds))
    for shot in shots:
        tiles = background_tiles(shot)
        for art in ART:
            for variant in (art, art + "_marked"):
                if not os.path.exists(os.path.join(SPRITES, variant + ".svg")):
                    continue
                edges = np.array(edge_colours(variant), dtype=np.float64)
                row = []
                for kind in kinds:
                    seen_tiles = simulate(tiles, kind)
                    seen_edges = simulate(edges, kind)
                    # For each tile the best edge colour; then the worst tile.
                    best = np.max(contrast(seen_edges[None, :, :], seen_tiles[:, None, :]), axis=1)
                    row.append(float(np.min(best)))
                name = os.path.basename(shot)
                print(f"{name:<28} {variant:<24}" + "".join(f"{v:>14.1f}" for v in row))


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "simulate":
        run_simulate(sys.argv[2], sys.argv[3:])
    elif len(sys.argv) >= 3 and sys.argv[1] == "contrast":
        run_contrast(sys.argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
