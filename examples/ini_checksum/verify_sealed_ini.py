#!/usr/bin/env python3
"""Checks INI files sealed with a "[SECURE]" section, the way the suite's programs check them.

    verify_sealed_ini.py <file.ini>...

Prints one line for each file. The exit code is 0 when every file is sealed and its checksum matches.
The format is described in docs/ini-checksum.md.
"""
import re
import sys
from typing import NamedTuple, Optional

SECTION = b"[SECURE]"
_SEAL = re.compile(rb"\[SECURE\]\nCRC32=(-?[0-9]+)(?:\n|$)")


def _signed_32(value: int) -> int:
    return value - (1 << 32) if value >= 1 << 31 else value


def _table_entry(index: int) -> int:
    entry = index
    for _ in range(8):
        entry = (entry >> 1) ^ 0xEDB88320 if entry & 1 else entry >> 1
    return _signed_32(entry)


# Signed entries keep every step within 32 bits: Python's ">>" on a negative number shifts in one bits,
# as the sealing programs do.
_TABLE = [_table_entry(index) for index in range(256)]


def checksum(data: bytes) -> int:
    """The checksum of a sealed file's covered text, as a signed 32-bit number."""
    running = -1
    for byte in data:
        running = (running >> 8) ^ _TABLE[(running ^ byte) & 0xFF]
    return ~running


class Seal(NamedTuple):
    covered_length: int
    stored: Optional[int]
    computed: int

    @property
    def matches(self) -> bool:
        return self.stored == self.computed


def read_seal(data: bytes) -> Seal:
    """The covered text's length, the checksum the file holds (None without a section) and the one computed."""
    covered = data.split(SECTION, 1)[0]
    found = _SEAL.match(data, len(covered))
    return Seal(len(covered), int(found.group(1)) if found else None, checksum(covered))


def main(names) -> int:
    all_match = True
    for name in names:
        with open(name, "rb") as file:
            seal = read_seal(file.read())
        if seal.stored is None:
            print(f"{name}: not sealed (no [SECURE] section with CRC32=)")
        elif seal.matches:
            print(f"{name}: sealed, CRC32={seal.stored} matches the {seal.covered_length} bytes before [SECURE]")
        else:
            print(f"{name}: CHANGED since it was sealed: CRC32={seal.stored} is stored, "
                  f"the {seal.covered_length} bytes before [SECURE] give {seal.computed}")
        all_match = all_match and seal.matches
    return 0 if all_match else 1


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__.strip())
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
