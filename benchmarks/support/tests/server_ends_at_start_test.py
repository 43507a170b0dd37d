#!/usr/bin/env python3
"""Runs benchmarks of the model server's services and kills each one's server as soon as it has started, before it
can serve anything: the benchmark must fail soon, naming the service it waited for and the server's exit code,
rather than wait for that service for good. The arguments are pairs of a benchmark program and that service."""

import os
import signal
import subprocess
import sys
import time
import unittest

CASES = list(zip(sys.argv[1::2], sys.argv[2::2]))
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


class ServerThatEndsAtStart(unittest.TestCase):
    def test_fails_the_benchmark_naming_the_service_it_waited_for(self):
        environment = {name: value for name, value in os.environ.items() if name != "QVX_BENCH_TABLE"}
        for program, service in CASES:
            with self.subTest(os.path.basename(program)):
                benchmark = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                             env=environment)
                try:
                    os.kill(started_server(benchmark, 20), signal.SIGKILL)
                    printed, _ = benchmark.communicate(timeout=30)
                finally:
                    benchmark.kill()
                    benchmark.wait()
                self.assertEqual(benchmark.returncode, 1, printed)
                self.assertIn(f"The model server ended with exit code 137 before it served {service}.", printed)


if __name__ == "__main__":
    unittest.main()
