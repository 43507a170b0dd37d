#!/usr/bin/env python3
"""Saves a cross-section into a QDB file and reads the target section's records back with sqlite3."""

import os
import sqlite3
import struct
import subprocess
import sys
import tempfile


def name(text):
    return struct.unpack("<i", text.ljust(4).encode("ascii"))[0]


def real(value):
    return struct.unpack("<i", struct.pack("<f", value))[0]


EXPECTED = [
    [0, 7, 8],
    [4, 4, 6, 0, 0, 0, 0, 0],
    [100, 1, 0, name("P1"), real(1), real(2), real(0)],
    [102, 2, 0, name("C1"), real(0), real(0), real(1)],
    [190, 0, 0, name("NEFF"), real(1), real(2), real(3), 0, 0],
    # the split plate joined: the first half's start and words 19 and 20, the second half's end
    [103, 1, 0, name("W1"), real(1), real(2), real(5), real(4), real(0.25), real(0)] + [0] * 9 + [real(0.75), real(1.5)],
]


def main():
    program = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "target.qdb")
        run = subprocess.run([program, path], capture_output=True, text=True)
        if run.returncode != 0:
            print("the save answered", run.returncode, run.stdout, run.stderr)
            return 1
        status, circles = map(int, run.stdout.split())
        if (status, circles) != (0, 2):
            print("status and circle count", status, circles)
            return 1
        with sqlite3.connect(path) as connection:
            rows = connection.execute(
                "SELECT words FROM qdb_record WHERE key_high = 9 AND key_low = 2 ORDER BY number").fetchall()
        records = [list(struct.unpack("<%di" % (len(words) // 4), words)) for (words,) in rows]
        if records != EXPECTED:
            print("stored:", records)
            print("expected:", EXPECTED)
            return 1
    print("the stored section is as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
