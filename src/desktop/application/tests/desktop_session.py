"""An X server and window manager of a test's own: Xvfb and openbox, with a configuration in a folder of the
test's, so that nothing of the user's desktop takes part."""
import os
import shutil
import subprocess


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
        manager = subprocess.Popen(["openbox"], env=environment, stderr=subprocess.DEVNULL)
    return display, [p for p in (manager, xvfb) if p]


def stop_desktop(processes):
    for process in processes:
        process.terminate()
        process.wait()
