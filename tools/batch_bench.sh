#!/usr/bin/env bash
# The batch benchmark against yaz-marcdump, from one run: three files generated from
# samples/TEST1.ISO (cp1251 with identifiers of their own per copy, cp866 and UTF-8;
# tools/make_bench_files.py), each read by vorlane -E, -E -K -FFRMDUL and -E -K -FPROVERF
# and by yaz-marcdump -o line, each timed as the fastest of a few runs. Prints records/s,
# the ratio of each vorlane run to yaz-marcdump, the size of the input, the peak memory,
# and in bytes a record the peak beyond the input itself: the peak less the input file's
# size, less what a run of the first 81 records needs beyond its own (smaller) input,
# divided by the record count. The input's own bytes are left out: the program may hold
# the whole input in memory, and the figure is what it needs beyond that. Below zero while
# the input is read in blocks.
# Usage: tools/batch_bench.sh VORLANE_BINARY [records per file, default 100000]
set -euo pipefail
cd "$(dirname "$0")/.."
vorlane=$(realpath "$1")
records=${2:-100000}
command -v yaz-marcdump >/dev/null || { echo "yaz-marcdump is not installed" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Each run is timed this many times (VORLANE_BENCH_REPEAT, default 5); the fastest time
# and the largest peak are kept. A virtual machine's speed drifts from one second to the
# next, and the fastest of a few runs is the least disturbed figure of each program alike.
repeat=${VORLANE_BENCH_REPEAT:-5}

# Seconds (the fastest) and peak kilobytes (the largest) of the runs, outputs thrown away.
measure() {
  local best="" peak=0 seconds kilobytes
  for ((k = 0; k < repeat; ++k)); do
    /usr/bin/time -o "$work/time" -f "%e %M" "$@" >/dev/null 2>"$work/stderr" || {
      echo "failed: $*" >&2; cat "$work/stderr" >&2; exit 1; }
    read -r seconds kilobytes <"$work/time"
    if [ -z "$best" ] || awk -v a="$seconds" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$seconds
    fi
    [ "$kilobytes" -gt "$peak" ] && peak=$kilobytes
  done
  echo "$best $peak"
}

# Size of a file in bytes.
bytes() { stat -c %s "$1"; }

printf '%-8s %-24s %9s %12s %7s %9s %9s %10s\n' file run seconds records/s ratio "input MB" \
  "peak MB" "B/record"
for encoding in cp1251 cp866 utf-8; do
  input="$work/$encoding.iso"
  small="$work/$encoding-81.iso"
  python3 tools/make_bench_files.py "$encoding" "$records" "$input"
  python3 tools/make_bench_files.py "$encoding" 81 "$small"
  inputBytes=$(bytes "$input")
  smallBytes=$(bytes "$small")
  inputMb=$(awk -v b="$inputBytes" 'BEGIN { printf "%.1f", b / 1048576 }')
  read -r yazSeconds yazPeak < <(measure yaz-marcdump -f "$encoding" -t utf-8 -o line "$input")
  yazRate=$(awk -v n="$records" -v s="$yazSeconds" 'BEGIN { printf "%.0f", n / (s > 0 ? s : 0.01) }')
  printf '%-8s %-24s %9s %12s %7s %9s %9.1f %10s\n' "$encoding" "yaz-marcdump -o line" \
    "$yazSeconds" "$yazRate" "1.00" "$inputMb" "$(awk -v k="$yazPeak" 'BEGIN { print k / 1024 }')" "-"
  for run in "-E" "-E -K -FFRMDUL" "-E -K -FPROVERF"; do
    args=("-E$work/protocol.txt")
    case "$run" in
      *FFRMDUL) args+=("-K$work/output.txt" -FFRMDUL) ;;
      *FPROVERF) args+=("-K$work/output.txt" -FPROVERF) ;;
    esac
    read -r seconds peak < <(measure "$vorlane" "-I$input" "${args[@]}")
    read -r _ smallPeak < <(measure "$vorlane" "-I$small" "${args[@]}")
    awk -v e="$encoding" -v r="vorlane $run" -v n="$records" -v s="$seconds" -v y="$yazRate" \
      -v k="$peak" -v k0="$smallPeak" -v b="$inputBytes" -v b0="$smallBytes" -v m="$inputMb" 'BEGIN {
        s = s > 0 ? s : 0.01; rate = n / s
        printf "%-8s %-24s %9.2f %12.0f %7.2f %9s %9.1f %10.0f\n", e, r, s, rate, rate / y, m,
          k / 1024, ((k * 1024 - b) - (k0 * 1024 - b0)) / n }'
  done
done
