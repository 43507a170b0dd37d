#!/usr/bin/env python3
"""Drawing items packed by Python's struct module read back in the core library, and are packed again alike."""
import os
import struct
import subprocess
import sys
import tempfile

DUMP = sys.argv[1]
HEAD = struct.Struct("<4H")


def pack(code, identifier=0, values=(), points=()):
    data = HEAD.pack(code, identifier, len(values), len(points)) + struct.pack(f"<{len(values)}i", *values)
    for x, y in points:
        data += struct.pack("<ffi", x, y, 0)
    return data


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAILED:", what)


def dump(block):
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "items")
        again = os.path.join(folder, "again")
        with open(source, "wb") as file:
            file.write(block)
        run = subprocess.run([DUMP, source, again], capture_output=True, text=True)
        with open(again, "rb") as file:
            return run.returncode, run.stdout.splitlines(), file.read()


polyline = pack(11, points=[(0.5, -1.25), (3.0, 4.0)])
colour = pack(24, values=[0x4FF])
text = pack(13, values=[72, 105], points=[(1.0, 2.0)])
escape = pack(6, identifier=301)
check(len(polyline) == 32, "a polyline of two points takes 32 bytes")
check(len(colour) == 12, "a colour item takes 12 bytes")

block = polyline + colour + text + escape
code, lines, again = dump(block)
check(code == 0, "a whole block reads to its end")
check(lines == ["11 0 | | 0.5 -1.25 0 3 4 0", "24 0 | 1279 |", "13 0 | 72 105 | 1 2 0", "6 301 | |"],
      f"the items as packed: {lines}")
check(again == block, "the items pack again to the same bytes")

code, lines, again = dump(block[:32 + 11])
check(code == 1 and lines[-1] == "cut at 32", f"a cut colour item ends the reading at 32: {lines}")
check(again == polyline, "only the whole polyline before the cut is read")

sys.exit(1 if failures else 0)
