#!/usr/bin/env python3
"""Writes the marked variants of the hazards' and pickups' art (sprites/*_marked.svg).

    python3 tools/make_marked_art.py

With the "Hazard marks" setting on, the game draws these in place of the plain art, so that a
player who tells colours apart poorly still reads a hazard as a hazard and a pickup as a
pickup on every background: a hazard gets hazard-tape stripes across its middle and a broken
black-and-white ring around it, a pickup a solid white ring with a dark rim. The plain art
stays as it is; each variant is the plain file with the marks drawn over it, so run this again
after the plain art changes. Only what the SVG renderer of SDL_image draws is used (no clip
paths): the stripes are chords of a circle, worked out here.
"""

import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SPRITES = os.path.join(ROOT, "assets", "sprites")
INK = "#0B1026"

# art: (kind, centre x, centre y, stripes' radius, ring's radius, line scale)
MARKS = {
    "asteroid_a": ("hazard", 50, 50, 30, 46, 1.0),
    "asteroid_b": ("hazard", 50, 50, 30, 46, 1.0),
    "asteroid_c": ("hazard", 50, 50, 30, 46, 1.0),
    "moving_asteroid": ("hazard", 50, 50, 28, 45, 1.0),
    "mine": ("hazard", 50, 46, 9, 40, 1.0),
    "mine_armed": ("hazard", 50, 46, 9, 40, 1.0),
    "shooting_star": ("hazard", 20, 138, 9, 18, 0.55),
    "star": ("pickup", 50, 51, 0, 45, 1.0),
    "shard": ("pickup", 50, 50, 0, 46, 1.0),
}


def stripes(cx, cy, r, scale):
    """Diagonal bands across a circle, dark and light by turns, each a chord's thick line."""
    out = []
    width = 7 * scale
    step = width
    k = -math.floor(r / step)
    while k * step <= r:
        d = k * step
        if abs(d) < r:
            half = math.sqrt(r * r - d * d)
            # The chord at distance d from the centre, at 45 degrees.
            ux, uy = math.sqrt(0.5), -math.sqrt(0.5)  # along the band
            nx, ny = math.sqrt(0.5), math.sqrt(0.5)  # across it
            x1, y1 = cx + nx * d - ux * half, cy + ny * d - uy * half
            x2, y2 = cx + nx * d + ux * half, cy + ny * d + uy * half
            colour = "#FFFFFF" if k % 2 == 0 else INK
            out.append(
                f'<path d="M{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f}" stroke="{colour}" '
                f'stroke-width="{width:.1f}" stroke-opacity="0.8"/>'
            )
        k += 1
    return out


def hazard(cx, cy, r_stripes, r_ring, scale):
    out = []
    if r_stripes > 0:
        out += stripes(cx, cy, r_stripes, scale)
    dash = 9 * scale
    out.append(
        f'<circle cx="{cx}" cy="{cy}" r="{r_ring}" fill="none" stroke="{INK}" '
        f'stroke-width="{8 * scale:.1f}"/>'
    )
    out.append(
        f'<circle cx="{cx}" cy="{cy}" r="{r_ring}" fill="none" stroke="#FFFFFF" '
        f'stroke-width="{4.5 * scale:.1f}" stroke-dasharray="{dash:.1f} {dash:.1f}"/>'
    )
    return out


def pickup(cx, cy, r_ring, scale):
    return [
        f'<circle cx="{cx}" cy="{cy}" r="{r_ring}" fill="none" stroke="{INK}" '
        f'stroke-width="{8 * scale:.1f}"/>',
        f'<circle cx="{cx}" cy="{cy}" r="{r_ring}" fill="none" stroke="#FFFFFF" '
        f'stroke-width="{4.5 * scale:.1f}"/>',
    ]


def main():
    for art, (kind, cx, cy, r_stripes, r_ring, scale) in MARKS.items():
        with open(os.path.join(SPRITES, art + ".svg")) as f:
            plain = f.read()
        end = plain.rindex("</svg>")
        marks = (
            hazard(cx, cy, r_stripes, r_ring, scale)
            if kind == "hazard"
            else pickup(cx, cy, r_ring, scale)
        )
        marked = plain[:end] + "<!-- marks: tools/make_marked_art.py -->\n" + "\n".join(marks) + "\n</svg>\n"
        with open(os.path.join(SPRITES, art + "_marked.svg"), "w") as f:
            f.write(marked)
        print("wrote sprites/" + art + "_marked.svg")


if __name__ == "__main__":
    main()
