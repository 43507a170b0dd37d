#!/bin/sh
# Runs one test program in folders of its own, so that tests run in parallel and never touch the
# user's settings, registry values or running server.
#   run-test.sh console|display <program> [arguments...]
# A display test uses the X server that scripts/test started (QVX_TEST_DISPLAY), else its own xvfb-run.
set -u
kind=$1
shift

root=$(mktemp -d "${TMPDIR:-/tmp}/qvx-test.XXXXXX") || exit 1
# The runtime folder holds the programs' sockets, whose paths may be at most 107 bytes long: it is made in /tmp, as a
# user's own (/run/user/<id>) is short, so that a deep TMPDIR leaves the tests' sockets within reach.
runtime=$(mktemp -d /tmp/qvx-run.XXXXXX) || { rm -rf "$root"; exit 1; }
# Also where a Ctrl-\ or a closed terminal stops the run: the program, which the signal reaches too, ends first.
# The shell then reports how it ended ("Quit", "Hangup") on the output that ctest reads; where ctest has already
# gone, that write raises a broken pipe, which would end the shell before it removes the folders.
trap 'rm -rf "$root" "$runtime"' EXIT HUP INT PIPE QUIT TERM
for folder in config data state cache home tmp; do
  mkdir -m 700 "$root/$folder"
done
export XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data"
export XDG_STATE_HOME="$root/state" XDG_CACHE_HOME="$root/cache" HOME="$root/home"
# Tells the program that its folders are set (tests/support/home makes its own where this is unset).
export QVX_TEST_ROOT="$root"
# No session bus either: an address where nothing listens fails at once. Without one, the D-Bus library that
# Qt's accessibility asks for the bus would start a bus itself, by forking the test program; a child forked
# from a sanitized program whose other threads are busy (the web engine's) can hang for good on a lock of the
# sanitizer's allocator before it starts the bus, and the test with it.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/no-session-bus"
export TEMP="$root/tmp" TMP="$root/tmp" TMPDIR="$root/tmp"
# Qt WebEngine's sandbox refuses to run as root; only tests run so, and only then is it turned off.
if [ "$(id -u)" = 0 ]; then
  export QTWEBENGINE_DISABLE_SANDBOX=1
fi
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu --disable-background-networking --disable-component-update"
export LSAN_OPTIONS="suppressions=$(dirname "$0")/lsan.supp:print_suppressions=0"
if [ -n "${QVX_NO_LEAK_CHECK:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi
# A malloc too large to serve answers nothing, as the C library's does, so that code refusing it can be tested.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}allocator_may_return_null=1"

if [ "$kind" = display ]; then
  export QT_QPA_PLATFORM=xcb
  # The windows load the OpenGL driver, whose thread-local blocks the sanitizer's runtime (GCC 12's) sizes by a
  # guess at the C library's layout: for a block that starts 16 bytes into a page it reads a size of terabytes,
  # and the leak checker, scanning that at the program's end, crashes ("Tracer caught signal 11"). Without the
  # guess the blocks are still scanned, as the heap blocks they are, through each thread's table of them.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0"
  if [ -n "${QVX_TEST_DISPLAY:-}" ]; then
    DISPLAY=$QVX_TEST_DISPLAY "$@"
  else
    xvfb-run -a -s "-screen 0 1600x1200x24" "$@"
  fi
else
  unset DISPLAY WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=offscreen
  "$@"
fi
