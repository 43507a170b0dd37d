#!/usr/bin/env python3
"""Runs scripts/test over a stand-in project whose one test waits, stops it as a terminal or another shell does,
and checks the script's exit status and that it leaves no X server or temporary file behind.

    test_script_test.py <the source folder>
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

SOURCE = Path()


def running(pid: int) -> bool:
    """Whether the process `pid` still runs: one that has ended and that nobody has collected yet counts as ended."""
    try:
        state = Path("/proc", str(pid), "stat").read_text().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return False
    return state not in ("Z", "X")


def ends_soon(pid: int) -> bool:
    """Whether the process `pid` has ended, or ends within a few seconds."""
    deadline = time.monotonic() + 10
    while running(pid) and time.monotonic() < deadline:
        time.sleep(0.05)
    return not running(pid)


def children(pid: int) -> list:
    """The processes that the process `pid` started and has not yet collected."""
    return [int(child) for child in Path("/proc", str(pid), "task", str(pid), "children").read_text().split()]


class Test(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.root = Path(self._folder.name)
        scripts = self.root / "scripts"
        scripts.mkdir()
        for script in ("test", "virtual-display"):
            shutil.copy(SOURCE / "scripts" / script, scripts)
        (scripts / "setup").write_text("#!/bin/sh\n")  # the machine's packages are not this test's business
        (scripts / "setup").chmod(0o755)
        self.started = self.root / "started"
        # The one test says that it runs, and then takes a few seconds.
        (self.root / "CMakeLists.txt").write_text(
            "cmake_minimum_required(VERSION 3.20)\nproject(stand_in NONE)\nenable_testing()\n"
            f'add_test(NAME waits COMMAND sh -c "touch {self.started}; sleep 3")\n')
        self.temporary = self.root / "temporary"
        self.temporary.mkdir()

    def tearDown(self):
        self._folder.cleanup()

    def test_a_signal_ends_the_run_with_its_status_and_leaves_nothing_behind(self):
        # A terminal sends a Ctrl-C, a Ctrl-\ and, as it closes, a hang-up to its foreground process group, here the
        # script's own; a TERM from another shell reaches the script alone, which ends when the test under way has.
        cases = (
            ("Ctrl-C", signal.SIGINT, os.killpg),
            ("Ctrl-\\", signal.SIGQUIT, os.killpg),
            ("a closed terminal", signal.SIGHUP, os.killpg),
            ("kill -TERM", signal.SIGTERM, os.kill),
        )
        for what, number, send in cases:
            self.started.unlink(missing_ok=True)
            for left in self.temporary.iterdir():  # of a case before that failed
                left.unlink()
            with self.subTest(what):
                script = subprocess.Popen(["sh", self.root / "scripts" / "test"], stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL, process_group=0,
                                          env=dict(os.environ, TMPDIR=str(self.temporary)))
                run = []  # the X server and ctest
                try:
                    deadline = time.monotonic() + 30
                    while not self.started.exists() and time.monotonic() < deadline:
                        time.sleep(0.05)
                    run = children(script.pid)
                    send(script.pid, number)
                    self.assertEqual(script.wait(timeout=20), 128 + number)
                    self.assertEqual([pid for pid in run if not ends_soon(pid)], [], "left running")
                    self.assertEqual(list(self.temporary.iterdir()), [])
                finally:
                    script.kill()
                    script.wait()
                    for pid in run:
                        if running(pid):
                            os.kill(pid, signal.SIGKILL)


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    unittest.main()
