#!/usr/bin/env python3
"""Runs scripts/test over a stand-in project whose one test waits, stops it as a terminal or another shell does,
and checks the script's exit status and that it leaves no X server or temporary file behind.

    test_script_test.py <the source folder>
"""
import os
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support" / "processes"))
from processes import CLOSED_TERMINAL, CTRL_BACKSLASH, CTRL_C, KILL_TERM, check_stopped_cleanly
from stand_in import copy_into_stand_in

SOURCE = Path()


class Test(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.root = Path(self._folder.name)
        copy_into_stand_in(SOURCE, self.root, ("scripts/test", "scripts/virtual-display", "cmake/run-test.sh"))
        self.started = self.root / "started"
        # The one test says that it runs, and then takes a few seconds, in folders of its own as every test does.
        (self.root / "CMakeLists.txt").write_text(
            "cmake_minimum_required(VERSION 3.20)\nproject(stand_in NONE)\nenable_testing()\n"
            f"add_test(NAME waits COMMAND sh {self.root}/cmake/run-test.sh console"
            f' sh -c "touch {self.started}; sleep 3")\n')
        self.temporary = self.root / "temporary"
        self.temporary.mkdir()

    def tearDown(self):
        self._folder.cleanup()

    def test_a_signal_ends_the_run_with_its_status_and_leaves_nothing_behind(self):
        # A TERM from another shell reaches the script alone, which ends once the test under way has.
        check_stopped_cleanly(self, ["sh", self.root / "scripts" / "test"],
                              dict(os.environ, TMPDIR=str(self.temporary)), self.started,
                              (CTRL_C, CTRL_BACKSLASH, CLOSED_TERMINAL, KILL_TERM))


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    unittest.main()
