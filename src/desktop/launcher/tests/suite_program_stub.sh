#!/bin/sh
# Stands in for a program of the suite in the tests: records its folder and its arguments, one a line, in
# $QVX_STUB_RECORDS/<its name>, and stays for $QVX_STUB_SLEEP seconds when that is set. As the graphics program
# it appends $QVX_STUB_APPEND as a line to the file of its first argument when that is set, and with
# $QVX_STUB_IGNORE_TERM set it stays when asked to end.
# Whoever waits for the record may ask the program to end at once, so it ignores that before it records.
if [ -n "$QVX_STUB_IGNORE_TERM" ]; then trap '' TERM; fi
if [ -n "$QVX_STUB_APPEND" ]; then printf '%s\n' "$QVX_STUB_APPEND" >> "$1"; fi
record="$QVX_STUB_RECORDS/$(basename "$0")"
pwd > "$record.part"
for argument in "$@"; do printf '%s\n' "$argument" >> "$record.part"; done
mv "$record.part" "$record"
if [ -n "$QVX_STUB_SLEEP" ]; then exec sleep "$QVX_STUB_SLEEP"; fi
