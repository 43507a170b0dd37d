#!/usr/bin/env python3
"""Runs benchmarks of the model server's services and kills each one's server before the benchmark has used it: as
soon as the server has started, or once the benchmark begins to write a file that it makes before its first call.
The benchmark must fail soon, naming what the server's end was reported as, rather than wait for that service for
good. The arguments are triples of a benchmark program, the moment ("start" or the name of that file) and the text
expected in its output."""

import os
import signal
import subprocess
import sys
import time
import unittest

CASES = list(zip(sys.argv[1::3], sys.argv[2::3], sys.argv[3::3]))
del sys.argv[1:]


def started_server(benchmark: subprocess.Popen, limit: float) -> int:
    """The process id of the model server that `benchmark` started, looked for until `limit` seconds have passed."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        for task in os.listdir(f"/proc/{benchmark.pid}/task"):
            with open(f"/proc/{benchmark.pid}/task/{task}/children") as children:
                for child in children.read().split():
                    with open(f"/proc/{child}/cmdline", "rb") as command:
                        if b"quorvex.model.server" in command.read():
                            return int(child)
        time.sleep(0.0005)
    raise AssertionError("the benchmark started no model server")


def wait_for_file(name: str, limit: float) -> None:
    """Returns once a file called `name` exists below the temporary folder, where the benchmarks keep their files."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        for _, _, files in os.walk(os.environ.get("TMPDIR", "/tmp")):
            if name in files:
                return
        time.sleep(0.01)
    raise AssertionError(f"the benchmark wrote no {name}")


class ServerThatEndsBeforeItIsUsed(unittest.TestCase):
    def test_fails_the_benchmark_saying_that_the_server_ended(self):
        environment = {name: value for name, value in os.environ.items() if name != "QVX_BENCH_TABLE"}
        for program, moment, expected in CASES:
            with self.subTest(f"{os.path.basename(program)} at {moment}"):
                benchmark = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                             env=environment)
                try:
                    server = started_server(benchmark, 20)
                    if moment != "start":
                        wait_for_file(moment, 60)
                    os.kill(server, signal.SIGKILL)
                    printed, _ = benchmark.communicate(timeout=30)
                finally:
                    benchmark.kill()
                    benchmark.wait()
                self.assertEqual(benchmark.returncode, 1, printed)
                self.assertIn(expected, printed)


if __name__ == "__main__":
    unittest.main()
