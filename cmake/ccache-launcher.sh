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
# A source that uses a precompiled header is hashed with the checksum written beside the header below, not
# with the header itself, which is 100 to 325 MB.
export CCACHE_PCH_EXTSUM=1
# On a miss, the included files come from the dependency file the compiler writes anyway (Ninja asks for
# -MD), rather than from a preprocessor run of its own before every compile.
export CCACHE_DEPEND=1

# What the compile makes: the argument after -o.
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

# ccache knows a header by its checksum alone when it looks for the object of a source that uses it, so the
# checksum must be that of the header beside it: both are written here and nowhere else, the old ones removed
# first. Until the new header is whole it has no checksum, and ccache hashes the header itself.
# The old header is removed for a second reason: the header's own compile names it (-include cmake_pch.hxx),
# so ccache would take it for an input, and no two builds of a header by GCC are the same byte for byte: a
# header made again would never be found in the cache. Clang's records the times of the files it was made
# from, and ccache takes one from the cache only where those times are unchanged.
# b2sum comes with coreutils. It reads the header on standard input, so that the checksum holds no path and
# every clone writes the same.
rm -f "$output" "$output.sum"
"$ccache" "$@" || exit
b2sum <"$output" >"$output.sum.new" && mv "$output.sum.new" "$output.sum"
