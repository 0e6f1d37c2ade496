#!/usr/bin/env bash
# The batch benchmark against yaz-marcdump (bench/batch_bench.cpp): writes its inputs with
# tools/make_bench_files.py, runs both programs as a user runs them, taking turns, on one
# processor and on all, and prints CPU and wall time, records/s, the ratio to yaz-marcdump,
# the peak memory (and in bytes a record the peak beyond the input itself: the peak less
# the input file's size, less what a run of the first 81 records needs beyond its own
# input, divided by the record count), then the table of the speed bounds.
# Usage: tools/batch_bench.sh VORLANE_BINARY [records per file, default 100000]
# The benchmark program is the batch_bench of the same build (BUILD/bench beside
# BUILD/src/vorlane, as tools/pgo_build.sh BUILD -DVORLANE_BENCH=ON makes them).
set -euo pipefail
cd "$(dirname "$0")/.."
vorlane=$(realpath "$1")
records=${2:-100000}
command -v yaz-marcdump >/dev/null || { echo "yaz-marcdump is not installed" >&2; exit 2; }
bench=$(dirname "$vorlane")/../bench/batch_bench
[ -x "$bench" ] || { echo "no $bench: build with -DVORLANE_BENCH=ON" >&2; exit 2; }
exec "$bench" "$vorlane" "$records"
