#!/usr/bin/env bash
# Batch mode runs where there is no display at all: it must neither make a window nor
# start anything of the window's toolkit, which would stop the program for want of a
# display, nor load the toolkit's libraries, whose start-up alone costs more than checking
# a small file. Usage: batch_without_display.sh PROGRAM INPUT-FILE
set -u
program=$1
input=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The dynamic loader names every library it loads into the files "$scratch/loaded.PID".
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TMPDIR="$scratch" \
  LD_DEBUG=libs LD_DEBUG_OUTPUT="$scratch/loaded" \
  "$program" -I"$input" -E"$scratch/protocol.txt" -K"$scratch/output.txt" \
  </dev/null >"$scratch/stdout" 2>"$scratch/stderr"
status=$?

if grep -qiE "qt\.qpa|display|xcb|platform plugin" "$scratch/stderr"; then
  echo "batch mode reached for a display:"
  cat "$scratch/stderr"
  exit 1
fi
if ! ls "$scratch"/loaded.* >/dev/null 2>&1; then
  echo "the dynamic loader wrote no list of the libraries it loaded"
  exit 1
fi
if grep -hE "calling init: .*lib(Qt|X11|xcb|EGL|GL)" "$scratch"/loaded.*; then
  echo "batch mode loaded the libraries of the window above"
  exit 1
fi
if [ "$status" -ge 128 ]; then
  echo "batch mode was killed (status $status):"
  cat "$scratch/stderr"
  exit 1
fi
if [ "$status" -ne 0 ]; then
  echo "batch mode failed (status $status):"
  cat "$scratch/stderr"
  exit 1
fi
for file in protocol.txt output.txt; do
  if [ "$(head -c 2 "$scratch/$file" | od -An -tx1 | tr -d ' ')" != "fffe" ]; then
    echo "$file is not a UTF-16LE text with its byte-order mark"
    exit 1
  fi
done
[ -s "$scratch/output.txt" ] && [ "$(stat -c %s "$scratch/output.txt")" -gt 2 ] || {
  echo "the output file holds no card"
  exit 1
}
echo "batch mode checked the file without a display"
