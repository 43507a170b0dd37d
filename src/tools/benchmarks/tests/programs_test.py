#!/usr/bin/env python3
"""Runs one of the two shipped benchmark programs, "render" or "cad" as the argument says, from a folder of its own:
it writes its report there, finds what it needs beside its own file, and leaves no model server running."""

import os
import subprocess
import sys
import tempfile

RUN_DIR = os.environ["QVX_RUN_DIR"]
CONTROL_SERVICE = os.path.join(os.environ["XDG_RUNTIME_DIR"], "quorvex", "Software", "Quorvex", "RPC3", "Registry",
                               "quorvex.model.ModelServer")


def run_program(name, folder):
    result = subprocess.run([os.path.join(RUN_DIR, name + "_26_x64")], cwd=folder, capture_output=True, text=True,
                            timeout=200)
    assert result.returncode == 0, result.stderr
    return result.stdout


def report(folder, name, benchmarks):
    with open(os.path.join(folder, name)) as file:
        html = file.read()
    for benchmark in benchmarks:
        assert "<h2>" + benchmark + "</h2>" in html, benchmark
    assert 'class="failed"' not in html, html
    return html


def check_render_program(folder):
    run_program("benchmark_rebar_render_direct", folder)
    report(folder, "benchmark_rebar_render_direct.html",
           ["create_pixmap 96    1x", "create_pixmap 96   10x", "create_pixmap 300   1x", "create_pixmap 300  10x"])


def check_cad_program(folder):
    printed = run_program("benchmark_quorvex.model.cad", folder)
    assert "add_rebar 1000x: mean " in printed, printed
    html = report(folder, "benchmark.html",
                  ["add_rebar     1x", "add_rebar   10x", "add_rebar  100x", "add_rebar 1000x", "add_rebar 10x 100x"])
    assert "100 samples, 100000 bootstrap resamples, 95.0 % confidence interval" in html
    assert os.path.isfile(os.path.join(RUN_DIR, "benchmark.db"))
    assert not os.path.exists(os.path.join(folder, "benchmark.db"))


# Each program is checked by a test of its own, so that the two run side by side.
CHECKS = {"render": check_render_program, "cad": check_cad_program}


def main():
    name = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        CHECKS[name](folder)
        assert not os.path.exists(CONTROL_SERVICE) or os.path.getsize(CONTROL_SERVICE) == 0, "a server still runs"
    print(f"benchmark program ({name}): all checks passed")


if __name__ == "__main__":
    sys.exit(main())
