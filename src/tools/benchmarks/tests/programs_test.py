#!/usr/bin/env python3
"""Runs one of the two shipped benchmark programs, "render" or "cad" as the argument says, from a folder of its own:
it writes its report there, finds what it needs beside its own file, and leaves no model server running. The second
argument is a stand-in for the model server that announces itself and ends without serving, the third one whose
project fails the call that QVX_FAILING_CALL names."""

import os
import shutil
import subprocess
import sys
import tempfile

RUN_DIR = os.environ["QVX_RUN_DIR"]
# A stand-in for the model server that announces itself and ends without serving.
VANISHING_SERVER = sys.argv[2]
FAILING_SERVER = sys.argv[3]
CONTROL_SERVICE = os.path.join(os.environ["XDG_RUNTIME_DIR"], "quorvex", "Software", "Quorvex", "RPC3", "Registry",
                               "quorvex.model.ModelServer")


def run_program(name, folder, program_folder=RUN_DIR, timeout=200, exit_code=0, **settings):
    environment = dict(os.environ, LD_LIBRARY_PATH=RUN_DIR, **settings)
    result = subprocess.run([os.path.join(program_folder, name + "_26_x64")], cwd=folder, capture_output=True,
                            text=True, timeout=timeout, env=environment)
    assert result.returncode == exit_code, (result.returncode, result.stderr)
    return result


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


def check_render_program_without_its_codes(folder):
    """A copy of the program in a folder without "data" draws nothing: every row fails and names the folder."""
    program_folder = os.path.join(folder, "program")
    os.mkdir(program_folder)
    shutil.copy(os.path.join(RUN_DIR, "benchmark_rebar_render_direct_26_x64"), program_folder)
    printed = run_program("benchmark_rebar_render_direct", folder, program_folder).stdout
    shapes = os.path.join(program_folder, "data", "cad", "schedule", "codes", "iso", "shapes")
    with open(os.path.join(folder, "benchmark_rebar_render_direct.html")) as file:
        html = file.read()
    for name, width in [("create_pixmap 96    1x", 188), ("create_pixmap 96   10x", 188),
                        ("create_pixmap 300   1x", 590), ("create_pixmap 300  10x", 590)]:
        reason = f"create_pixmap drew no picture in place of one {width} pixels wide, as the folder {shapes} is missing"
        assert f"{name}: failed: {reason}\n" in printed, printed
    assert html.count('class="failed"') == 4, html
    assert "µs" not in printed, printed


def check_cad_program(folder):
    printed = run_program("benchmark_quorvex.model.cad", folder).stdout
    assert "add_rebar 1000x: mean " in printed, printed
    html = report(folder, "benchmark.html",
                  ["add_rebar     1x", "add_rebar   10x", "add_rebar  100x", "add_rebar 1000x", "add_rebar 10x 100x"])
    assert "100 samples, 100000 bootstrap resamples, 95.0 % confidence interval" in html
    assert os.path.isfile(os.path.join(RUN_DIR, "benchmark.db"))
    assert not os.path.exists(os.path.join(folder, "benchmark.db"))


def check_cad_program_with_a_vanishing_server(folder):
    """A server that ends just after it was seen serving projects fails each row within a few seconds, naming the
    project it could not open, instead of holding the program for good."""
    program_folder = os.path.join(folder, "program")
    os.mkdir(program_folder)
    shutil.copy(os.path.join(RUN_DIR, "benchmark_quorvex.model.cad_26_x64"), program_folder)
    # The stand-in announces the control service and the project manager, and ends half a second later.
    shutil.copy(VANISHING_SERVER, os.path.join(program_folder, "quorvex.model.server_26_x64"))
    printed = run_program("benchmark_quorvex.model.cad", folder, program_folder, timeout=60).stdout
    project = os.path.join(program_folder, "benchmark.db")
    reason = f'The benchmark project {project} cannot be opened: No service is announced as ' \
             '"quorvex.model.cad.ProjectManager".'
    for name in ["add_rebar     1x", "add_rebar   10x", "add_rebar  100x", "add_rebar 1000x", "add_rebar 10x 100x"]:
        assert f"{name}: failed: {reason}\n" in printed, printed
    with open(os.path.join(folder, "benchmark.html")) as file:
        assert file.read().count('class="failed"') == 5


def check_cad_program_with_failing_calls(folder):
    """A call of the project that the server fails, in the set-up of a row or in its timed part, fails each row
    naming the project and the server's reason, as a project that cannot be opened does."""
    program_folder = os.path.join(folder, "program")
    os.mkdir(program_folder)
    shutil.copy(os.path.join(RUN_DIR, "benchmark_quorvex.model.cad_26_x64"), program_folder)
    shutil.copy(FAILING_SERVER, os.path.join(program_folder, "quorvex.model.server_26_x64"))
    project = os.path.join(program_folder, "benchmark.db")
    for call in ["clear", "create_sheet", "create_material", "add_rebar"]:
        printed = run_program("benchmark_quorvex.model.cad", folder, program_folder, timeout=60,
                              QVX_FAILING_CALL=call).stdout
        reason = f"The benchmark project {project} cannot be filled: Service quorvex.model.cad.Project:0: {call} " \
                 "failed: attempt to write a readonly database"
        for name in ["add_rebar     1x", "add_rebar   10x", "add_rebar  100x", "add_rebar 1000x",
                     "add_rebar 10x 100x"]:
            assert f"{name}: failed: {reason}\n" in printed, (call, printed)
        with open(os.path.join(folder, "benchmark.html")) as file:
            assert file.read().count('class="failed"') == 5, call


def check_programs_where_the_report_is_a_folder(folder):
    """A report that cannot be written fails the run with a message, and the rows printed before stay."""
    for name, report_name, row in [("benchmark_rebar_render_direct", "benchmark_rebar_render_direct.html",
                                    "create_pixmap 300  10x: mean "),
                                   ("benchmark_quorvex.model.cad", "benchmark.html", "add_rebar 10x 100x: mean ")]:
        run_folder = os.path.join(folder, name)
        report_path = os.path.join(run_folder, report_name)
        os.makedirs(report_path)
        result = run_program(name, run_folder, exit_code=1)
        assert f"Could not replace {report_path}: Is a directory" in result.stderr, result.stderr
        assert row in result.stdout, result.stdout
        assert os.listdir(report_path) == [], name


# Each program is checked by a test of its own, so that the two run side by side.
CHECKS = {"render": check_render_program, "render_without_codes": check_render_program_without_its_codes,
          "cad": check_cad_program, "cad_with_vanishing_server": check_cad_program_with_a_vanishing_server,
          "cad_with_failing_calls": check_cad_program_with_failing_calls,
          "report_is_a_folder": check_programs_where_the_report_is_a_folder}


def main():
    name = sys.argv[1]
    with tempfile.TemporaryDirectory() as folder:
        CHECKS[name](folder)
        assert not os.path.exists(CONTROL_SERVICE) or os.path.getsize(CONTROL_SERVICE) == 0, "a server still runs"
    print(f"benchmark program ({name}): all checks passed")


if __name__ == "__main__":
    sys.exit(main())
