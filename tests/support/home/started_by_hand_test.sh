#!/bin/sh
# Runs a test program as a developer starts it by hand, outside CTest's wrapper: with a home folder and a
# temporary folder of its own, and none of the XDG folders set. Fails when the program fails or leaves anything
# in either folder.
#   started_by_hand_test.sh <program> [arguments...]
set -u
outer=$(mktemp -d "${TMPDIR:-/tmp}/qvx-by-hand.XXXXXX") || exit 1
trap 'rm -rf "$outer"' EXIT INT TERM
mkdir "$outer/home" "$outer/tmp"

env -u QVX_TEST_ROOT -u XDG_RUNTIME_DIR -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CACHE_HOME \
  HOME="$outer/home" TMPDIR="$outer/tmp" TEMP="$outer/tmp" TMP="$outer/tmp" "$@"
code=$?
left=$(cd "$outer" && find home tmp -mindepth 1)
if [ -n "$left" ]; then
  printf 'The program left these in the home and temporary folders it was started with:\n%s\n' "$left"
  exit 1
fi
exit $code
