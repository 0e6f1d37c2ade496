#!/usr/bin/env bash
# Batch mode runs where there is no display at all: it must neither make a window nor
# start anything of the window's toolkit, which would stop the program for want of a
# display. Usage: batch_without_display.sh PROGRAM INPUT-FILE
set -u
program=$1
input=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TMPDIR="$scratch" \
  "$program" -I"$input" -E"$scratch/protocol.txt" -K"$scratch/output.txt" \
  </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
status=$?

if grep -qiE "qt\.qpa|display|xcb|platform plugin" "$scratch/stderr"; then
  echo "batch mode reached for a display:"
  cat "$scratch/stderr"
  exit 1
fi
if [ "$status" -ge 128 ]; then
  echo "batch mode was killed (status $status):"
  cat "$scratch/stderr"
  exit 1
fi
echo "batch mode ended with status $status without a display"
