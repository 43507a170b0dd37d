#!/bin/sh
# Runs one compile through ccache with the build's settings; CMake puts it before every C and C++ compile.
#   ccache-launcher.sh <source folder> <ccache> <compiler> [arguments...]
set -u
base=$1
ccache=$2
shift 2

# Precompiled headers are only cached with these sloppiness settings.
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Paths below the source folder are hashed relative to it, so that another clone or worktree finds the
# same entries.
export CCACHE_BASEDIR="$base" CCACHE_NOHASHDIR=1
# ccache hashes the precompiled header of every source that uses one, and these are 100 to 325 MB: over
# two thousand sources, that was close to a tenth of a cold build's processor time. With this set it hashes
# the checksum written beside the header below instead.
export CCACHE_PCH_EXTSUM=1
# On a miss, the included files come from the dependency file the compiler writes anyway (Ninja asks for
# -MD), rather than from a preprocessor run of its own before every compile.
export CCACHE_DEPEND=1

output=
previous=
for argument in "$@"; do
  [ "$previous" = -o ] && output=$argument
  previous=$argument
done
case $output in
  *.gch | *.pch) ;;
  *) exec "$ccache" "$@" ;;
esac

# A header is made as in a fresh build folder: ccache would take the one it replaces for an input, and no
# two builds of a header are the same byte for byte, so a header made again would never be found. It has no
# checksum until it is whole, so no source is ever hashed by that of another header; without one, ccache
# hashes the header itself. The checksum holds no path, so that every clone writes the same.
rm -f "$output" "$output.sum"
"$ccache" "$@" || exit
b2sum <"$output" >"$output.sum.new" && mv "$output.sum.new" "$output.sum"
