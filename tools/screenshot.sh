#!/usr/bin/env bash
# A picture of the main window with a file loaded, as the user sees it: the program
# runs on a virtual X server with a screen of 1366 x 768, and the whole screen is saved
# as a PNG.
# Usage: tools/screenshot.sh [--file-dialog | --fields] [input-file] [output.png]
# Defaults: the record of tests/data/real/nlr/TEST2.ISO, build/screenshot.png.
# --file-dialog: the picture shows the file dialog of "Загрузить..." (Ctrl+O) open over
# the window, in the language the program gives it.
# --fields: the record is shown as its RUSMARC field layout ("Показать", "Поля
# RUSMARC") rather than as its card.
set -euo pipefail
cd "$(dirname "$0")/.."
file_dialog=0
fields=0
if [ "${1:-}" = "--file-dialog" ]; then
  file_dialog=1
  shift
elif [ "${1:-}" = "--fields" ]; then
  fields=1
  shift
fi
input=$(realpath "${1:-tests/data/real/nlr/TEST2.ISO}")
output=$(realpath -m "${2:-build/screenshot.png}")

bash tools/setup-debian.sh
packages=(xvfb x11-utils imagemagick xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi

[ -f build/build.ninja ] || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vorlane >/dev/null

scratch=$(mktemp -d)
server=""
program=""
cleanup() {
  set +e
  if [ -n "$program" ]; then kill "$program" 2>/dev/null; wait "$program" 2>/dev/null; fi
  if [ -n "$server" ]; then kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

# The server picks a free display number and writes it to the pipe.
mkfifo "$scratch/displayfd"
Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$scratch/displayfd" \
  </dev/null >"$scratch/xvfb.log" 2>&1 &
server=$!
read -r number <"$scratch/displayfd"
export DISPLAY=":$number"

# Settings and work files of this run stay in the scratch folder.
XDG_CONFIG_HOME="$scratch/config" TMPDIR="$scratch" QT_QPA_PLATFORM=xcb \
  ./build/src/vorlane "$input" </dev/null >"$scratch/vorlane.log" 2>&1 &
program=$!

title="$(basename "$input") - quillet"
for _ in $(seq 1 100); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "\"$title\""; then
    break
  fi
  kill -0 "$program" 2>/dev/null || { echo "the program ended before its window showed" >&2; exit 1; }
  sleep 0.2
done
xwininfo -root -tree | grep -qF "\"$title\"" || { echo "no window \"$title\"" >&2; exit 1; }
# Time for the load to finish and the window to paint.
sleep 2
# There is no window manager to give the window the keyboard: it is given directly.
window=$(xdotool search --name "^$(printf '%s' "$title" | sed 's/[][\\.^$*+?(){}|]/\\&/g')\$")
if [ "$fields" = 1 ]; then
  # "&Файл", three menus to the right ("Показать"), its second item, "Поля RUSMARC".
  xdotool windowfocus --sync "$window"
  xdotool key --window "$window" alt+Cyrillic_ef
  sleep 0.3
  xdotool key Right Right Right
  sleep 0.3
  xdotool key Down
  sleep 0.3
  xdotool key Return
  sleep 1
fi
if [ "$file_dialog" = 1 ]; then
  xdotool windowfocus --sync "$window" key ctrl+o
  dialog=""
  for _ in $(seq 1 50); do
    dialog=$(xwininfo -root -tree 2>/dev/null | grep -v -F "\"$title\"" |
      grep -E '"[^"]+": \(' | grep -v -F '"quillet"' | head -n 1 || true)
    [ -n "$dialog" ] && break
    sleep 0.2
  done
  [ -n "$dialog" ] || { echo "no file dialog came up" >&2; exit 1; }
  sleep 1
fi
mkdir -p "$(dirname "$output")"
import -display "$DISPLAY" -window root "$output"
echo "$output"
