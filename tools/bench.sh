#!/usr/bin/env bash
# Set up, build the benchmarks in release mode and run them; each prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLANE_BENCH=ON >/dev/null
cmake --build build-bench
for b in build-bench/bench/*_bench; do
  echo "== $(basename "$b")"
  "$b"
done
