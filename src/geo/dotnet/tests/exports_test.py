#!/usr/bin/env python3
"""Checks with nm -D that the .NET binding exports, unmangled, every name that the managed caller declares.

Usage: exports_test.py <libqvx_geo_dotnet> <exports.txt>
"""

import subprocess
import sys


def main():
    library, listing = sys.argv[1], sys.argv[2]
    symbols = subprocess.run(["nm", "-D", "--defined-only", library], check=True, capture_output=True,
                             text=True).stdout.split()
    exported = set(symbols)
    with open(listing, encoding="utf-8") as names:
        expected = [line.strip() for line in names if line.strip() and not line.startswith("#")]
    missing = [name for name in expected if name not in exported]
    if missing:
        sys.exit("not exported:\n  " + "\n  ".join(missing))
    if len(expected) < 3:
        sys.exit("the list of exports is empty")
    print(f"{len(expected)} exports present")


if __name__ == "__main__":
    main()
