#!/usr/bin/env python3
"""The test host's geometry, its recent files (the newest 8 of 9) and its print options return after a restart,
also where a second copy that changed neither ended later;
with -scale:1.5 its icons are 24 pixels; its task bar switches documents; a later start hands its file over to
the running one.

Runs on an X server and window manager of its own (Xvfb and openbox, with a private configuration), since a
window manager decides where windows go.
  host_restart_test.py <desktop host> <screenshot folder>
"""
import os
import shutil
import subprocess
import sys
import tempfile

from desktop_session import start_desktop, stop_desktop


def run_host(host, display, arguments, folder=None):
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    done = subprocess.run([host] + arguments, cwd=folder, env=environment, capture_output=True, text=True,
                          timeout=60)
    assert done.returncode == 0, done.stderr
    lines = done.stdout.splitlines()
    return {
        "restored": next(line[10:] for line in lines if line.startswith("restored: ")),
        "closing": next(line[9:] for line in lines if line.startswith("closing: ")),
        "recent": [line[8:] for line in lines if line.startswith("recent: ")],
        "printer": next(line for line in lines if line.startswith("printer: ")),
        "icons": next(line[7:] for line in lines if line.startswith("icons: ")),
        "active": next(line[8:] for line in lines if line.startswith("active: ")),
        "opened": [line[8:] for line in lines if line.startswith("opened: ")],
    }


def check_hand_over(host, display, path):
    """A later start hands its file, named relative to its own folder, to the running host and ends."""
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    first = subprocess.Popen([host], env=environment, stdout=subprocess.PIPE, text=True)
    try:
        assert first.stdout.readline().startswith("restored: ")
        later = subprocess.run([host, os.path.basename(path)], cwd=os.path.dirname(path), env=environment,
                               capture_output=True, text=True, timeout=60)
        assert later.stdout.strip() == "handed over", later.stdout
        line = ""
        while not line.startswith("opened: "):
            line = first.stdout.readline()
            assert line, "the running host ended without opening the file"
        assert line.strip() == "opened: " + path, line
        subprocess.run([host, "-quit"], env=environment, capture_output=True, timeout=60)
        assert first.wait(timeout=30) == 0
    finally:
        if first.poll() is None:
            first.kill()


def check_second_copy(host, display, root, files):
    """A second copy of the host (another runtime folder, the same settings) that opened nothing and changed no
    print option ends after the first copy opened a file and turned its pages: the first copy's changes stand."""
    run_host(host, display, [files[0], "-quit"])
    runtime = os.path.join(root, "second-copy-runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_RUNTIME_DIR=runtime)
    second = subprocess.Popen([host], env=environment, stdout=subprocess.PIPE, text=True)
    try:
        assert second.stdout.readline().startswith("restored: ")
        changed = run_host(host, display, [files[1], "-printer:landscape", "-quit"])
        subprocess.run([host, "-quit"], env=environment, capture_output=True, timeout=60)
        assert second.wait(timeout=30) == 0
    finally:
        if second.poll() is None:
            second.kill()
    after = run_host(host, display, ["-quit"])
    assert after["recent"][:2] == [files[1], files[0]], after["recent"]
    assert after["printer"] == "printer: landscape bw=0 adjust=3", (changed["printer"], after["printer"])


def main():
    host, screenshots = sys.argv[1], sys.argv[2]
    os.makedirs(screenshots, exist_ok=True)
    root = tempfile.mkdtemp(prefix="host-restart-")
    display, processes = start_desktop(root)
    try:
        files = []
        for number in range(9):
            path = os.path.join(root, f"part{number}.beam" if number % 2 == 0 else f"part{number}.sketch")
            with open(path, "w") as output:
                output.write("4\n6.5\n" if number % 2 == 0 else "10 10 90 10\n50 10 50 90\n")
            files.append(path)
        first = run_host(host, display, files + ["-move:210,160,900,640", "-printer:landscape", "-task:2", "-tile",
                                                 "-screenshot:" + os.path.join(screenshots, "host_first_run.png"),
                                                 "-quit"])
        assert first["recent"] == [], first
        assert first["active"] == files[2], "the third task button switches to the third file"
        second = run_host(host, display, ["-quit"])
        assert second["restored"] == first["closing"], (first, second)
        assert second["recent"] == list(reversed(files))[:8], second["recent"]
        assert second["printer"] == "printer: landscape bw=0 adjust=3", second["printer"]
        third = run_host(host, display, ["-scale:1.5", "-quit"])
        assert third["restored"] == second["restored"], (second, third)
        assert third["icons"] == "24", third["icons"]
        # A scale that is no positive number, or one past any widget's size, leaves the screen's own.
        for no_scale in ["nan", "-2", "1e10"]:
            assert run_host(host, display, ["-scale:" + no_scale, "-quit"])["icons"] == "16", no_scale
        check_hand_over(host, display, files[0])
        check_second_copy(host, display, root, files)
        # Names relative to the start folder, in a folder below it: the first document opened moves the
        # current folder, which must not change what the second name means.
        relative = run_host(host, display, [os.path.relpath(path, os.path.dirname(root)) for path in files[:2]] +
                            ["-quit"], folder=os.path.dirname(root))
        assert relative["opened"] == files[:2], relative["opened"]
        assert run_host(host, display, ["-quit"])["recent"][:2] == [files[1], files[0]]
        print("restored", second["restored"], "with", len(second["recent"]), "recent files;", second["printer"])
    finally:
        stop_desktop(processes)
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
