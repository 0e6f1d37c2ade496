#!/usr/bin/env bash
# `vorlane` without batch options runs the window program built beside it, with its
# arguments, found in the folder of the executable itself: not by PATH, not in the working
# folder, and through a symbolic link as well. Without it the program says so and stops.
# Run where there is no display, the window program answers that it needs one: that
# answer shows it was reached. Usage: window_program.sh PROGRAM
set -u
program=$(realpath "$1")
scratch=$(realpath "$(mktemp -d)")
trap 'rm -rf "$scratch"' EXIT
failed=0

# run FOLDER PROGRAM ARGS...: the program's status and standard error, with no display.
run() {
  local folder=$1
  shift
  (cd "$folder" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM TMPDIR="$scratch" \
    PATH="$scratch/decoy:$PATH" "$@" </dev/null >"$scratch/stdout" 2>"$scratch/stderr")
  status=$?
}
expect() {
  local what=$1 text=$2
  if [ "$status" -ne 2 ] || ! grep -qF "$text" "$scratch/stderr"; then
    echo "$what: status $status, expected 2 and \"$text\":"
    cat "$scratch/stderr"
    failed=1
  fi
  if [ -e "$scratch/decoy-ran" ]; then
    echo "$what: a window program found by PATH or in the working folder was run"
    failed=1
  fi
}

# A decoy window program on PATH and in the working folder.
mkdir -p "$scratch/decoy"
printf '#!/bin/sh\ntouch "%s/decoy-ran"\n' "$scratch" >"$scratch/decoy/vorlane-window"
chmod +x "$scratch/decoy/vorlane-window"

run "$scratch/decoy" "$program"
expect "vorlane" "для окна нужен дисплей"
run "$scratch/decoy" "$program" "$scratch/no-such-file.iso"
expect "vorlane FILE" "для окна нужен дисплей"
ln -s "$program" "$scratch/decoy/linked"
run "$scratch/decoy" "$scratch/decoy/linked"
expect "vorlane through a symbolic link" "для окна нужен дисплей"

# The executable alone, without the window program beside it.
mkdir -p "$scratch/alone"
cp "$program" "$scratch/alone/vorlane"
run "$scratch/decoy" "$scratch/alone/vorlane"
expect "vorlane without its window program" \
  "vorlane: не удалось открыть окно: не запускается программа окна «$scratch/alone/vorlane-window» (нет такого файла или папки)"
# Batch mode needs no window program.
run "$scratch/decoy" "$scratch/alone/vorlane" -I"$scratch/no-such-file.iso" -K"$scratch/out.txt"
if [ "$status" -ne 2 ] || grep -qF "окно" "$scratch/stderr"; then
  echo "batch mode without the window program: status $status:"
  cat "$scratch/stderr"
  failed=1
fi

[ "$failed" -eq 0 ] && echo "vorlane runs the window program beside it, and only that one"
exit "$failed"
