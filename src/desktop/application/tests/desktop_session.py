"""An X server and window manager of a test's own: Xvfb and openbox, with a configuration in a folder of the
test's, so that nothing of the user's desktop takes part."""
import os
import shutil
import subprocess
import time

# How long openbox may take to take over the screen on a busy machine.
MANAGER_START_SECONDS = 60


def start_desktop(root, need_manager=False):
    """Starts the desktop; returns its display name and the processes to stop. Without openbox only the X
    server runs, unless `need_manager` is set, which makes that an error."""
    if need_manager and not shutil.which("openbox"):
        raise RuntimeError("openbox is not installed")
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1600x1200x24", "-nolisten", "tcp"],
                            pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        display = ":" + pipe.readline().strip()
    manager = None
    if shutil.which("openbox"):
        environment = dict(os.environ, DISPLAY=display, HOME=root, XDG_CONFIG_HOME=os.path.join(root, "openbox"))
        ready = os.path.join(root, "manager-ready")
        manager = subprocess.Popen(["openbox", "--startup", "touch " + ready], env=environment,
                                   stderr=subprocess.DEVNULL)
        _wait_for_manager(manager, ready)
    return display, [p for p in (manager, xvfb) if p]


def _wait_for_manager(manager, ready):
    """Waits until openbox manages the screen, so that the test's first window is framed and exposed like
    every later one instead of racing the manager's start."""
    deadline = time.monotonic() + MANAGER_START_SECONDS
    while not os.path.exists(ready):
        if manager.poll() is not None:
            raise RuntimeError("openbox ended on start with exit code %d" % manager.returncode)
        if time.monotonic() > deadline:
            raise RuntimeError("openbox did not start within %d s" % MANAGER_START_SECONDS)
        time.sleep(0.05)


def stop_desktop(processes):
    for process in processes:
        process.terminate()
        process.wait()
