#!/usr/bin/env python3
"""Runs a test program on a desktop of its own with a window manager, which gives a shown window the keyboard
focus as the user's desktop would; ends with the program's exit code.
  under_window_manager.py <program> [arguments...]
"""
import os
import shutil
import subprocess
import sys
import tempfile

from desktop_session import start_desktop, stop_desktop


def main():
    root = tempfile.mkdtemp(prefix="window-manager-")
    display, processes = start_desktop(root, need_manager=True)
    try:
        environment = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        return subprocess.run(sys.argv[1:], env=environment, timeout=240).returncode
    finally:
        stop_desktop(processes)
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
