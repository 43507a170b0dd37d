#!/usr/bin/env python3
"""Reads the BVBS files of the sample project from outside: lines, record kinds, the demo record and every
checksum, and that the files are the same bytes under a German locale, written by the service and by a
process that took the locale."""

import math
import os
import subprocess
import sys
import tempfile
import unittest

PROGRAM = sys.argv.pop(1)
DEMO = b"BF2D@HjDemo@rS1@p1@l1000@n10@e8.878141@d12@gB500B@s48@v@Gl400@w90@l600@C72@"


def checksum(line: bytes) -> int:
    """96 less the remainder, with the sum's sign, of the signed byte sum by 32."""
    total = sum(byte - 256 if byte > 127 else byte for byte in line)
    return 96 - int(math.fmod(total, 32))


def export(locale: str) -> tuple[bytes, bytes]:
    """The sample's file as the service writes it and as this locale's process writes it."""
    with tempfile.TemporaryDirectory() as folder:
        by_service, in_process = os.path.join(folder, "service.bvbs"), os.path.join(folder, "process.bvbs")
        environment = dict(os.environ, LC_ALL=locale)
        subprocess.run([PROGRAM, by_service, in_process], env=environment, check=True, timeout=120)
        with open(by_service, "rb") as first, open(in_process, "rb") as second:
            return first.read(), second.read()


def german_locale_available() -> bool:
    probe = subprocess.run(["python3", "-c", "import locale; locale.setlocale(locale.LC_ALL, 'de_DE.UTF-8')"],
                           capture_output=True)
    return probe.returncode == 0


class BvbsFile(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.service, cls.process = export("C")

    def lines(self):
        self.assertTrue(self.service.endswith(b"\r\n"))
        return self.service[:-2].split(b"\r\n")

    def test_holds_one_line_per_record_bars_first(self):
        lines = self.lines()
        self.assertEqual([line[:4] for line in lines], [b"BF2D"] * 3 + [b"BFMA"])
        self.assertTrue(all(b"\r" not in line and b"\n" not in line for line in lines))
        self.assertEqual(lines[0], DEMO)

    def test_every_checksum_is_96_less_the_signed_remainder(self):
        seen = set()
        for line in self.lines():
            head, _, value = line[:-1].rpartition(b"C")
            self.assertTrue(line.endswith(b"@"), line)
            self.assertEqual(int(value), checksum(head + b"C"), line)
            seen.add(int(value) > 96)
        self.assertEqual(seen, {False, True}, "a text of many non-ASCII letters gives a negative sum")

    def test_numbers_are_written_without_the_locale(self):
        self.assertIn(b"@e1234.567890@", self.service)
        self.assertEqual(self.process, self.service)
        if not german_locale_available():
            self.skipTest("de_DE.UTF-8 is not installed and could not be made")
        self.assertEqual(export("de_DE.UTF-8"), (self.service, self.service))


if __name__ == "__main__":
    unittest.main()
