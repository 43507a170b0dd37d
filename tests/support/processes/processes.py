"""Processes that a script test starts, and their state read from /proc."""
import contextlib
import os
import shutil
import signal
import subprocess
import time
from pathlib import Path


def running(pid: int) -> bool:
    """Whether the process `pid` still runs: one that has ended and that nobody has collected yet stays as a zombie,
    which counts as ended."""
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


def left_soon(folder: Path) -> list:
    """What is still in `folder` a few seconds from now at most: a test stopped with the run removes its own
    folders there once its program has ended, which may be just after the script has."""
    deadline = time.monotonic() + 10
    while any(folder.iterdir()) and time.monotonic() < deadline:
        time.sleep(0.05)
    return list(folder.iterdir())


def children(pid: int) -> list:
    """The processes that the process `pid` started and has not yet collected."""
    return [int(child) for child in Path("/proc", str(pid), "task", str(pid), "children").read_text().split()]


def appears(path: Path):
    """Waits until `path` exists, for half a minute at most."""
    deadline = time.monotonic() + 30
    while not path.exists() and time.monotonic() < deadline:
        time.sleep(0.05)


@contextlib.contextmanager
def in_a_group_of_its_own(command, environment):
    """`command` started as a terminal starts it, in a process group of its own, with its output dropped, and a list
    to which the test adds the processes of the run: those that still run at the end are killed, as is `command`."""
    started = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, process_group=0,
                               env=environment)
    processes = []
    try:
        yield started, processes
    finally:
        started.kill()
        started.wait()
        for pid in processes:
            if running(pid):
                os.kill(pid, signal.SIGKILL)


# How a run is stopped: a terminal sends a Ctrl-C, a Ctrl-\ and, as it closes, a hang-up to its foreground process
# group, here the script's own; a signal from another shell reaches the script alone.
CTRL_C = ("Ctrl-C", signal.SIGINT, os.killpg)
CTRL_BACKSLASH = ("Ctrl-\\", signal.SIGQUIT, os.killpg)
CLOSED_TERMINAL = ("a closed terminal", signal.SIGHUP, os.killpg)
KILL_HUP = ("kill -HUP", signal.SIGHUP, os.kill)
KILL_TERM = ("kill -TERM", signal.SIGTERM, os.kill)


def check_stopped_cleanly(test, command, environment, started, ways, also_started=lambda: []):
    """Starts `command` once for each of `ways` (what, signal, how it is sent), sends the signal once `started`
    exists, and checks with `test` that the command ends with 128 and the signal's number, that what it started,
    and the processes that `also_started()` gives, have ended, and that it leaves nothing in the folder that
    `environment` names as TMPDIR."""
    temporary = Path(environment["TMPDIR"])
    for what, number, send in ways:
        started.unlink(missing_ok=True)
        for left in temporary.iterdir():  # of a case before that failed
            shutil.rmtree(left) if left.is_dir() else left.unlink()
        with test.subTest(what), in_a_group_of_its_own(command, environment) as (script, run):
            appears(started)
            run += [*also_started(), *children(script.pid)]
            send(script.pid, number)
            test.assertEqual(script.wait(timeout=20), 128 + number)
            test.assertEqual([pid for pid in run if not ends_soon(pid)], [], "left running")
            test.assertEqual(left_soon(temporary), [])
