#!/usr/bin/env python3
"""Names the call stacks a benchmark printed with NP_ALLOCATION_TRACE set.

    NP_ALLOCATION_TRACE=1 build-release/nebula_level_bench 2>trace.txt
    tools/alloc-stacks.py < trace.txt

Each section lists its allocations grouped by the first few functions of the program itself on
the stack (libraries without symbols show only as the program's call into them).
"""
import collections
import re
import subprocess
import sys

names = {}


def name(binary, offset):
    if (binary, offset) not in names:
        out = subprocess.run(["addr2line", "-f", "-C", "-e", binary, hex(offset - 1)],
                             capture_output=True, text=True).stdout
        names[(binary, offset)] = out.split("\n")[0][:100]
    return names[(binary, offset)]


def report(title, stacks):
    if title is None:
        return
    print(title)
    by_caller = collections.Counter()
    for count, frames in stacks:
        ours = []
        for frame in frames[2:]:  # past the counter and malloc
            m = re.match(r"^(.*?)\(\+(0x[0-9a-f]+)\)", frame)
            if m and "/lib" not in m.group(1):
                ours.append(name(m.group(1), int(m.group(2), 16)))
                if len(ours) == 3:
                    break
        by_caller[" <- ".join(ours) or frames[-1]] += count
    for caller, count in by_caller.most_common(20):
        print(f"  {count:8d}  {caller}")


title, stacks = None, []
for line in sys.stdin.read().split("\n"):
    if line.startswith("Allocations "):
        report(title, stacks)
        title, stacks = line, []
    elif re.match(r"^\d+ x$", line):
        stacks.append([int(line.split()[0]), []])
    elif stacks and line:
        stacks[-1][1].append(line)
report(title, stacks)
