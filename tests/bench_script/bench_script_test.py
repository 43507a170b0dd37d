#!/usr/bin/env python3
"""Runs scripts/bench over stand-in benchmark programs, each adding rows to the run's table and ending in its own
way, and checks the row that the script adds for a program, the script's own exit status, and that a run stopped
by a signal leaves no process or temporary file behind.

    bench_script_test.py <the source folder>
"""
import os
import re
import signal
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "support" / "processes"))
from processes import (CLOSED_TERMINAL, CTRL_BACKSLASH, CTRL_C, KILL_HUP, KILL_TERM, appears,
                       check_stopped_cleanly, children, ends_soon, in_a_group_of_its_own)
from stand_in import copy_into_stand_in

SOURCE = Path()

# scripts/bench builds the tree before it runs the programs: here the tree is an empty project.
PROJECT = "cmake_minimum_required(VERSION 3.20)\nproject(stand_in NONE)\n"


def row(result: str) -> str:
    """A row of the closing table, as the benchmark library writes it, with `result` as its last field."""
    return "\t".join(("a comparison", "2 ms", "1 ms", "2.00", "<= 1.5", result))


class Bench(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.root = Path(self._folder.name)
        copy_into_stand_in(SOURCE, self.root, ("scripts/bench", "scripts/bench-table", "scripts/virtual-display"))
        (self.root / "CMakeLists.txt").write_text(PROJECT)
        self.programs = self.root / "build" / "benchmark-bin"
        self.programs.mkdir(parents=True)
        # The script's own temporary files go here, where a test sees what it left behind.
        self.temporary = self.root / "temporary"
        self.temporary.mkdir()

    def tearDown(self):
        self._folder.cleanup()

    def write_program(self, rows, end):
        """Makes the one program of the run a stand-in that writes `rows` to the table and then runs `end`."""
        for old in self.programs.iterdir():
            old.unlink()
        program = self.programs / "stand_in"
        lines = "".join(f"printf '%s\\n' '{text}' >>\"$QVX_BENCH_TABLE\"\n" for text in rows)
        program.write_text(f"#!/bin/sh\n{lines}{end}\n")
        program.chmod(0o755)

    def environment(self, time_limit=None):
        """The script's environment; `time_limit` is the seconds the script gives a program."""
        environment = dict(os.environ, TMPDIR=str(self.temporary))
        if time_limit is not None:
            environment["QVX_BENCH_TIME_LIMIT"] = str(time_limit)
        return environment

    def run_program(self, rows, end, time_limit=None):
        """The result of the row that scripts/bench adds for a program that writes `rows` and then runs `end` (None
        where it adds none), and the script's exit status."""
        self.write_program(rows, end)
        done = subprocess.run(["sh", self.root / "scripts" / "bench"], capture_output=True, text=True, timeout=60,
                              env=self.environment(time_limit))
        added = [re.split(r"\s{2,}", line)[-1] for line in done.stdout.splitlines() if line.startswith("stand_in ")]
        self.assertLessEqual(len(added), 1, done.stdout)
        return (added[0] if added else None), done.returncode

    def started_run(self, environment):
        """The script started as a terminal starts it; see in_a_group_of_its_own."""
        return in_a_group_of_its_own(["sh", self.root / "scripts" / "bench"], environment)

    def test_a_program_that_ends_otherwise_than_its_rows_say_gets_a_row_of_its_own(self):
        cases = (
            ("every row held", [row("ok")], "exit 0", None, 0),
            ("a row failed, and then status 1", [row("OVER")], "exit 1", None, 1),
            ("a row could not run, and then status 1", [row("not run: no display")], "exit 1", None, 1),
            ("no row failed, yet status 1", [row("ok")], "exit 1", "failed: exit 1", 1),
            ("no row at all", [], "exit 1", "failed: exit 1", 1),
            ("a row failed, and then status 2", [row("ok"), row("WRONG")], "exit 2", "failed: exit 2", 1),
            ("a signal after a row that failed", [row("OVER")], "kill -SEGV $$", "failed: signal SEGV", 1),
            ("a signal before any row", [], "kill -ABRT $$", "failed: signal ABRT", 1),
            ("a row failed, yet status 0", [row("WRONG")], "exit 0", None, 1),
        )
        for what, rows, end, added, status in cases:
            with self.subTest(what):
                self.assertEqual(self.run_program(rows, end), (added, status))

    def test_a_run_whose_display_ended_early_keeps_its_status_and_leaves_no_file(self):
        # The stand-in ends the run's X server, a child of the script as timeout is, and waits until the script has
        # collected it.
        end = ("script=$(cut -d ' ' -f 4 /proc/$PPID/stat)\n"
               "for child in $(cat /proc/$script/task/$script/children); do\n"
               "  [ \"$(cat /proc/$child/comm)\" = Xvfb ] && server=$child\n"
               "done\n"
               "kill $server; while kill -0 $server 2>/dev/null; do sleep 0.05; done")
        self.assertEqual(self.run_program([row("ok")], end), (None, 0))
        self.assertEqual(list(self.temporary.iterdir()), [])

    def test_a_program_that_hangs_is_stopped_with_what_it_started(self):
        started = self.root / "started"
        end = f"sleep 300 & echo $! >{started}; wait"
        self.assertEqual(self.run_program([row("ok")], end, time_limit=1), ("failed: timed out after 1 s", 1))
        self.assertTrue(ends_soon(int(started.read_text())), "the program's child was left running")

    def test_a_time_limit_that_is_no_whole_number_of_seconds_is_refused_before_anything_runs(self):
        ran = self.root / "ran"
        self.write_program([row("ok")], f"touch {ran}")
        for time_limit in ("15m", "0", "1.5", "0900", " 900", "900\n1"):
            with self.subTest(time_limit):
                done = subprocess.run(["sh", self.root / "scripts" / "bench"], capture_output=True, text=True,
                                      timeout=60, env=self.environment(time_limit))
                self.assertEqual(done.returncode, 2)
                self.assertIn(f'QVX_BENCH_TIME_LIMIT is a whole number of seconds above 0, not "{time_limit}"',
                              done.stderr)
                self.assertFalse(ran.exists())

    def test_a_time_out_is_told_apart_from_an_end_of_the_programs_own(self):
        cases = (
            ("outlives the TERM, and is killed after the grace", "trap '' TERM; sleep 60", 1,
             "failed: timed out after 1 s"),
            ("ends with timeout's status of itself", "exit 124", 60, "failed: exit 124"),
            ("is killed of itself", "kill -KILL $$", 60, "failed: signal KILL"),
        )
        for what, end, time_limit, added in cases:
            with self.subTest(what):
                self.assertEqual(self.run_program([row("ok")], end, time_limit), (added, 1))

    def test_a_ctrl_c_while_the_display_starts_leaves_nothing_behind(self):
        # A stand-in X server that never says its display and outlives a Ctrl-C, as a real one outlives a hang-up.
        started = self.root / "server started"
        servers = self.root / "servers"
        servers.mkdir()
        (servers / "Xvfb").write_text(f"#!/bin/sh\ntouch '{started}'\nexec sleep 300\n")
        (servers / "Xvfb").chmod(0o755)
        environment = self.environment()
        environment["PATH"] = f"{servers}:{environment['PATH']}"
        self.write_program([row("ok")], "exit 0")
        with self.started_run(environment) as (script, server):
            appears(started)
            server += children(script.pid)
            os.killpg(script.pid, signal.SIGINT)
            self.assertEqual(script.wait(timeout=20), 128 + signal.SIGINT)
            self.assertTrue(all(ends_soon(pid) for pid in server), "the X server was left running")
            self.assertEqual(list(self.temporary.iterdir()), [])

    def test_a_signal_that_ends_the_run_stops_the_program_under_way_and_what_it_started(self):
        started = self.root / "started"
        self.write_program([], f"sleep 300 & echo $! >{started}.part; mv {started}.part {started}; wait")
        check_stopped_cleanly(self, ["sh", self.root / "scripts" / "bench"], self.environment(), started,
                              (CTRL_C, CTRL_BACKSLASH, CLOSED_TERMINAL, KILL_HUP, KILL_TERM),
                              also_started=lambda: [int(started.read_text())])  # the program's child


if __name__ == "__main__":
    SOURCE = Path(sys.argv.pop(1))
    unittest.main()
