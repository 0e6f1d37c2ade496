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
