#!/usr/bin/env python3
"""Builds a small program with a precompiled header through cmake/ccache-launcher.sh and a cache of its own, and
checks that each change of the header reaches the program and that a header made again is found in the cache.

    ccache_launcher_test.py <launcher> <ccache> <C++ compiler> <its CMake id>
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

LAUNCHER = CCACHE = COMPILER = COMPILER_ID = ""

# As the build's own targets have it: a header that is refused stops the build rather than being parsed again.
PROJECT = """cmake_minimum_required(VERSION 3.20)
project(probe CXX)
add_executable(probe probe.cpp)
target_include_directories(probe PRIVATE include)
target_precompile_headers(probe PRIVATE <value.h>)
target_compile_options(probe PRIVATE -Winvalid-pch -Werror)
"""
# The program sees the value only through the precompiled header. GCC's dependency file of the program does not
# name the header's own includes: there, only the header's checksum tells ccache that the value changed.
PROGRAM = '#include <cstdio>\nint main() { std::printf("%d\\n", header_value); }\n'


class Launcher(unittest.TestCase):
    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        folder = Path(self._folder.name)
        self.source, self.build = folder / "source", folder / "build"
        (self.source / "include").mkdir(parents=True)
        (self.source / "CMakeLists.txt").write_text(PROJECT)
        (self.source / "probe.cpp").write_text(PROGRAM)
        # ccache's settings from the calling shell would change what is found; only the cache folder is set.
        self.environment = {name: value for name, value in os.environ.items() if not name.startswith("CCACHE_")}
        self.environment["CCACHE_DIR"] = str(folder / "cache")
        self.run_checked("cmake", "-S", self.source, "-B", self.build, "-G", "Ninja",
                         f"-DCMAKE_CXX_COMPILER={COMPILER}",
                         f"-DCMAKE_CXX_COMPILER_LAUNCHER={LAUNCHER};{self.source};{CCACHE}")

    def tearDown(self):
        self._folder.cleanup()

    def run_checked(self, *command) -> str:
        done = subprocess.run([str(part) for part in command], capture_output=True, text=True,
                              env=self.environment)
        self.assertEqual(done.returncode, 0, f"{command}\n{done.stdout}{done.stderr}")
        return done.stdout

    def build_and_run(self):
        """What the program prints once built, and how many of its two compiles missed the cache."""
        self.run_checked(CCACHE, "--zero-stats")
        self.run_checked("cmake", "--build", self.build)
        statistics = dict(line.split("\t") for line in self.run_checked(CCACHE, "--print-stats").splitlines())
        return self.run_checked(self.build / "probe").strip(), int(statistics["cache_miss"])

    def write_header(self, value: str):
        """Writes the header in a second of its own. Clang's header records the times of its files in whole
        seconds: one made from a header written again within the second of the last is the same byte for byte
        as the one made before, and its user is rightly found in the cache."""
        header = self.source / "include" / "value.h"
        last = int(header.stat().st_mtime) if header.exists() else None
        while True:
            header.write_text(f"inline constexpr int header_value = {value};\n")
            if last is None or int(header.stat().st_mtime) > last:
                return
            time.sleep(0.1)

    def test_each_header_reaches_the_program_and_is_found_again(self):
        # Clang's header records the times of the files it was made from, and ccache takes one from the cache
        # only where those times are unchanged: a header written again is compiled again, and its user with it.
        written_again_misses = 2 if COMPILER_ID == "Clang" else 0
        steps = (
            ("written", "1", 2),
            ("written", "2", 2),
            ("written", "1", written_again_misses),
            ("cleaned", "1", 0),
        )
        for step, value, misses in steps:
            with self.subTest(step=step, value=value):
                if step == "written":
                    self.write_header(value)
                else:
                    self.run_checked("ninja", "-C", self.build, "-t", "clean")
                self.assertEqual(self.build_and_run(), (value, misses))


if __name__ == "__main__":
    LAUNCHER, CCACHE, COMPILER, COMPILER_ID = sys.argv[1:5]
    unittest.main(argv=sys.argv[:1] + sys.argv[5:])
