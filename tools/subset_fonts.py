#!/usr/bin/env python3
"""Cuts the fonts the game draws beyond Quicksand down to the characters its string tables use.

Usage: tools/subset_fonts.py ASSETS_DIR
Reads ASSETS_DIR/strings/*.json and writes ASSETS_DIR/fonts/subset/: Noto Sans (Cyrillic and
whatever else Quicksand lacks) and Noto Sans CJK in its Japanese, Korean and Simplified Chinese
forms, each weight, from Debian's fonts-noto-core and fonts-noto-cjk, with fonttools' pyftsubset.
Each CJK face holds its own language's characters and every language's own name (the options list
them all); Noto Sans holds the characters of every table. Each face is written through a
temporary file, so builds running side by side never read half a font.
"""
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

NOTO = Path("/usr/share/fonts/truetype/noto")
CJK = Path("/usr/share/fonts/opentype/noto")
# Indexes of the regional faces in Noto Sans CJK's collection.
CJK_FACES = {"ja": 0, "ko": 1, "zh": 2}
# Always there: the no-break spaces that group digits (platform/text/NumberFormat.cpp).
ALWAYS = "\u00a0\u202f0123456789"


def texts(table):
    for value in table.values():
        if isinstance(value, dict):
            yield from value.values()
        else:
            yield value


def run(source, font_number, characters, out):
    temporary = out.with_name(out.name + ".%d.tmp" % os.getpid())
    text_file = out.with_name(out.name + ".%d.txt" % os.getpid())
    text_file.write_text(characters, encoding="utf-8")
    command = [shutil.which("pyftsubset") or "pyftsubset", str(source),
               "--text-file=" + str(text_file), "--output-file=" + str(temporary),
               "--no-hinting", "--layout-features=*"]
    if font_number is not None:
        command.append("--font-number=%d" % font_number)
    try:
        subprocess.run(command, check=True)
    finally:
        text_file.unlink(missing_ok=True)
    os.replace(temporary, out)


def main():
    assets = Path(sys.argv[1])
    if not shutil.which("pyftsubset") or not (CJK / "NotoSansCJK-Regular.ttc").exists() or \
            not (NOTO / "NotoSans-Regular.ttf").exists():
        print("subset_fonts: pyftsubset, fonts-noto-core or fonts-noto-cjk is missing "
              "(tools/install-deps.sh installs them); Cyrillic and CJK texts will show empty boxes")
        return 0
    tables = {}
    for file in sorted((assets / "strings").glob("*.json")):
        tables[file.stem] = json.loads(file.read_text(encoding="utf-8"))
    names = "".join(t.get("language.name", "") for t in tables.values())
    everything = "".join(sorted(set("".join("".join(texts(t)) for t in tables.values()) + ALWAYS)))
    out = assets / "fonts" / "subset"
    out.mkdir(parents=True, exist_ok=True)
    for weight in ("Regular", "Bold"):
        run(NOTO / ("NotoSans-%s.ttf" % weight), None, everything, out / ("NotoSans-%s.ttf" % weight))
        for language, number in CJK_FACES.items():
            own = "".join(texts(tables.get(language, {}))) + names + ALWAYS
            run(CJK / ("NotoSansCJK-%s.ttc" % weight), number, "".join(sorted(set(own))),
                out / ("NotoSansCJK-%s-%s.otf" % (language, weight)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
