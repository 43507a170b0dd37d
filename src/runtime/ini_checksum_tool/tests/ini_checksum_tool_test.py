#!/usr/bin/env python3
"""Runs ini_checksum_tool on files and checks what it writes against a checksum computed here.

    ini_checksum_tool_test.py <path of ini_checksum_tool>
"""
import os
import random
import resource
import signal
import stat
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[4] / "examples" / "ini_checksum"))
from verify_sealed_ini import checksum, read_seal  # noqa: E402

TOOL = ""

USAGE = ("*" * 56 + "\n"
         "This tool claculates the checksum of an inputfile.\n"
         "Then it adds the checksum at the end fo the file or create a copy and add the checksum.\n"
         "It uses qvx_lib_crc32() to calculate the checksum.\n\n"
         "usage 1: ini_checksum_tool <test.ini>\n"
         "usage 2: ini_checksum_tool -c <test.ini> <new.ini>\n\n"
         + "*" * 57 + "\n\n")
FAILURE = "Failed to calculate checksum. Aborting."
# Text whose checksum is -1, which a failure must not be mistaken for.
MINUS_ONE_TEXT = b"[Bending]\nKey=f @df"


def full_disk():
    """Holds the files that the tool writes to 512 bytes, as a full disk would."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (512, resource.getrlimit(resource.RLIMIT_FSIZE)[1]))


def sealed(covered: bytes) -> bytes:
    return covered + b"[SECURE]\nCRC32=" + str(checksum(covered)).encode()


def swapping_links(name: Path, targets):
    """Another program that renames a fresh link to each of `targets` over `name` in turn, every 100 µs, until it is
    killed; a target of None takes the name away instead, and one that starts with "=" is given a hard link."""
    script = (
        "import os, sys, time\n"
        "name, targets = sys.argv[1], [None if t == '-' else t for t in sys.argv[2:]]\n"
        "fresh = name + '.swap'\n"
        "while True:\n"
        "    for target in targets:\n"
        "        try:\n"
        "            if target is None:\n"
        "                os.unlink(name)\n"
        "            else:\n"
        "                os.link(target[1:], fresh) if target[0] == '=' else os.symlink(target, fresh)\n"
        "                os.rename(fresh, name)\n"
        "        except OSError:\n"
        "            pass\n"
        "        time.sleep(0.0001)\n"
    )
    return subprocess.Popen([sys.executable, "-c", script, str(name), *("-" if t is None else t for t in targets)])


def slow_name(folder: Path, name: str) -> str:
    """`name` in `folder` through many ".", so that each look at it takes long enough for a link to change."""
    return str(folder) + "/." * 800 + "/" + name


class ToolCase(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = Path(self._folder.name)

    def tearDown(self):
        self._folder.cleanup()

    def run_tool(self, *arguments, preexec_fn=None):
        return subprocess.run([TOOL, *map(str, arguments)], capture_output=True, text=True, cwd=self.folder,
                              preexec_fn=preexec_fn)

    def file(self, name: str, content: bytes) -> Path:
        path = self.folder / name
        path.write_bytes(content)
        return path

    def assert_sealed(self, arguments, expected: bytes, result_file: Path):
        result = self.run_tool(*arguments)
        self.assertEqual((result.returncode, result.stdout), (0, ""))
        self.assertEqual(result_file.read_bytes(), expected)


class Checksums(ToolCase):
    def test_known_values(self):
        self.assertEqual(checksum(b"abc"), -891568446)
        cases = [
            (b"abc", False, b"abc[SECURE]\nCRC32=-891568446"),
            (b"abc", True, b"abc\n[SECURE]\nCRC32=1199013553"),
            (b"123456789", False, b"123456789[SECURE]\nCRC32=543881307"),
            (b"", False, b"[SECURE]\nCRC32=0"),
        ]
        for content, copy, expected in cases:
            with self.subTest(content=content, copy=copy):
                source = self.file("input.ini", content)
                if copy:
                    self.assert_sealed(["-c", source, "output.ini"], expected, self.folder / "output.ini")
                else:
                    self.assert_sealed([source], expected, source)

    def test_random_files_match_the_independent_checksum(self):
        generator = random.Random(20260)
        for round_number in range(150):
            content = generator.randbytes(generator.randint(0, 4000))
            if round_number % 7 == 0:
                cut = generator.randint(0, len(content))
                content = content[:cut] + b"[SECURE]" + content[cut:]
            with self.subTest(round=round_number, length=len(content)):
                source = self.file("random.ini", content)
                self.assert_sealed([source], sealed(content.split(b"[SECURE]", 1)[0]), source)
                self.assertTrue(read_seal(source.read_bytes()).matches)
                if round_number % 10 == 0:
                    self.file("random.ini", content)
                    expected = sealed((content + b"\n").split(b"[SECURE]", 1)[0])
                    self.assert_sealed(["-c", source, "copy.ini"], expected, self.folder / "copy.ini")


class Sealing(ToolCase):
    def test_cuts_at_the_first_section_and_reseals_to_the_same_file(self):
        source = self.file("twice.ini", b"[A]\nx=1\n[SECURE]\nCRC32=5\n[B]\n[SECURE]\nCRC32=7")
        self.assert_sealed([source], sealed(b"[A]\nx=1\n"), source)
        self.assert_sealed([source], sealed(b"[A]\nx=1\n"), source)

    def test_copy_of_a_sealed_file_covers_the_same_text(self):
        source = self.file("sealed.ini", sealed(b"[A]\n"))
        self.assert_sealed(["-c", source, "copy.ini"], sealed(b"[A]\n"), self.folder / "copy.ini")

    def test_copy_replaces_an_existing_output(self):
        source = self.file("input.ini", b"[A]\n")
        self.file("output.ini", b"an older, longer file" * 100)
        self.assert_sealed(["-c", source, "output.ini"], sealed(b"[A]\n\n"), self.folder / "output.ini")

    def test_copy_replaces_an_output_link_instead_of_writing_through_it(self):
        source = self.file("input.ini", b"[A]\n")
        other = self.file("other.ini", b"someone else's file")
        os.symlink("other.ini", self.folder / "output.ini")
        self.assert_sealed(["-c", source, "output.ini"], sealed(b"[A]\n\n"), self.folder / "output.ini")
        self.assertFalse((self.folder / "output.ini").is_symlink())
        self.assertEqual(other.read_bytes(), b"someone else's file")

    def test_copy_option_is_any_argument_starting_with_dash_c(self):
        source = self.file("input.ini", b"abc")
        self.assert_sealed(["-cx", source, "output.ini"], sealed(b"abc\n"), self.folder / "output.ini")

    def test_arguments_after_the_file_are_ignored(self):
        source = self.file("input.ini", b"abc")
        self.assert_sealed([source, "other.ini"], sealed(b"abc"), source)
        self.assertFalse((self.folder / "other.ini").exists())

    def test_names_are_utf8(self):
        source = self.file("Bügel.ini", b"abc")
        self.assert_sealed(["-c", source, "Bügel kopiert.ini"], sealed(b"abc\n"), self.folder / "Bügel kopiert.ini")


class CommandLine(ToolCase):
    def test_prints_the_usage_for_wrong_argument_counts(self):
        for arguments in [[], ["-c"], ["-c", "a.ini"], ["-c", "a.ini", "b.ini", "c.ini"]]:
            with self.subTest(arguments=arguments):
                result = self.run_tool(*arguments)
                self.assertEqual((result.returncode, result.stdout), (1, USAGE))

    def test_reports_a_missing_input_and_writes_nothing(self):
        for arguments in [["missing.ini"], ["-c", "missing.ini", "output.ini"]]:
            with self.subTest(arguments=arguments):
                result = self.run_tool(*arguments)
                self.assertEqual((result.returncode, result.stdout), (1, "File not found: missing.ini"))
                self.assertEqual(list(self.folder.iterdir()), [])


class Mends(ToolCase):
    def test_copy_onto_its_own_input_fails_and_leaves_it_alone(self):
        source = self.file("a.ini", b"[A]\nx=1\n")
        os.link(source, self.folder / "hard.ini")
        os.symlink("a.ini", self.folder / "soft.ini")
        for output in ["a.ini", "./a.ini", self.folder / "a.ini", "hard.ini", "soft.ini"]:
            with self.subTest(output=output):
                result = self.run_tool("-c", "a.ini", output)
                self.assertEqual((result.returncode, result.stdout), (1, FAILURE))
                self.assertEqual(source.read_bytes(), b"[A]\nx=1\n")
        self.assertEqual(sorted(path.name for path in self.folder.iterdir()), ["a.ini", "hard.ini", "soft.ini"])

    def test_a_checksum_of_minus_one_is_success(self):
        self.assertEqual(checksum(MINUS_ONE_TEXT), -1)
        source = self.file("minus.ini", MINUS_ONE_TEXT)
        self.assert_sealed([source], MINUS_ONE_TEXT + b"[SECURE]\nCRC32=-1", source)

    def test_seals_by_replacing_the_file_with_its_mode(self):
        source = self.file("mode.ini", b"[A]\n")
        source.chmod(0o640)
        old_inode = source.stat().st_ino
        self.assert_sealed([source], sealed(b"[A]\n"), source)
        self.assertNotEqual(source.stat().st_ino, old_inode)
        self.assertEqual(stat.S_IMODE(source.stat().st_mode), 0o640)
        self.assert_sealed(["-c", source, "copy.ini"], sealed(b"[A]\n"), self.folder / "copy.ini")
        self.assertEqual(stat.S_IMODE((self.folder / "copy.ini").stat().st_mode), 0o640)
        self.assertEqual(sorted(path.name for path in self.folder.iterdir()), ["copy.ini", "mode.ini"])

    def test_a_full_disk_leaves_the_earlier_files_and_is_reported(self):
        text = b"[A]\n" + b"key=value\n" * 100
        source = self.file("full.ini", text)
        copy = self.file("copy.ini", b"earlier")
        for arguments in [["full.ini"], ["-c", "full.ini", "copy.ini"]]:
            with self.subTest(arguments=arguments):
                result = self.run_tool(*arguments, preexec_fn=full_disk)
                self.assertEqual((result.returncode, result.stdout), (1, FAILURE))
        self.assertEqual(source.read_bytes(), text)
        self.assertEqual(copy.read_bytes(), b"earlier")
        self.assertEqual(sorted(path.name for path in self.folder.iterdir()), ["copy.ini", "full.ini"])

    def test_sealing_through_a_link_keeps_the_link(self):
        target = self.file("real.ini", b"[A]\n")
        os.symlink("real.ini", self.folder / "link.ini")
        self.assert_sealed(["link.ini"], sealed(b"[A]\n"), target)
        self.assertTrue((self.folder / "link.ini").is_symlink())

    def test_reads_and_seals_one_file_while_another_program_swaps_the_link(self):
        # The text was read through the name and the sealed text written through it again: with the link swapped
        # between the two, one file was given the other's text.
        texts = {"a.ini": b"[A]\nx=1\n", "b.ini": b"[B]\ny=2\n"}
        swapper = swapping_links(self.folder / "name.ini", list(texts))
        mixed = 0
        try:
            for _ in range(150):
                for name, text in texts.items():
                    self.file(name, text)
                self.run_tool(slow_name(self.folder, "name.ini"))
                mixed += any((self.folder / name).read_bytes() not in (text, sealed(text))
                             for name, text in texts.items())
        finally:
            swapper.kill()
            swapper.wait()
        self.assertEqual(mixed, 0)

    def test_a_seal_ends_while_another_program_swaps_a_pipe_under_the_name(self):
        # The name was looked at and then opened again to be read: a pipe without a writer put under it meanwhile
        # kept the tool waiting for good, with its new file left beside.
        os.mkfifo(self.folder / "pipe")
        self.file("a.ini", b"[A]\nx=1\n")
        swapper = swapping_links(self.folder / "name.ini", ["a.ini", "=" + str(self.folder / "pipe")])
        hung = 0
        try:
            for _ in range(150):
                try:
                    subprocess.run([TOOL, slow_name(self.folder, "name.ini")], capture_output=True, timeout=5)
                except subprocess.TimeoutExpired:
                    hung += 1
        finally:
            swapper.kill()
            swapper.wait()
        self.assertEqual(hung, 0)
        self.assertIn((self.folder / "a.ini").read_bytes(), (b"[A]\nx=1\n", sealed(b"[A]\nx=1\n")))
        self.assertEqual([name.name for name in self.folder.iterdir() if name.name.startswith(".")], [])

    def test_a_copy_writes_over_no_input_that_another_program_links_under_the_output_name(self):
        # The output name was looked at, a link under it taken away, and the copy then written through the name
        # again: a link to the input put back meanwhile had the input written over.
        source = self.file("a.ini", b"[A]\nx=1\n")
        swapper = swapping_links(self.folder / "out.ini", ["a.ini", None])
        written = 0
        try:
            for _ in range(150):
                self.run_tool("-c", "a.ini", slow_name(self.folder, "out.ini"))
                written += source.read_bytes() != b"[A]\nx=1\n"
                source.write_bytes(b"[A]\nx=1\n")
        finally:
            swapper.kill()
            swapper.wait()
        self.assertEqual(written, 0)


if __name__ == "__main__":
    TOOL = sys.argv.pop(1)
    unittest.main(verbosity=1)
