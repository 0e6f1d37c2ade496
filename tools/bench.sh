#!/usr/bin/env bash
# Set up, build the benchmarks in release mode and run them; each prints its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
# The peer of the batch benchmark.
command -v yaz-marcdump >/dev/null || { SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo; $SUDO apt-get install -y -qq yaz; }
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORLANE_BENCH=ON >/dev/null
cmake --build build-bench
for b in build-bench/bench/*_bench; do
  # The batch benchmark runs last, from its script.
  [ "$(basename "$b")" != batch_bench ] || continue
  echo "== $(basename "$b")"
  "$b"
done
echo "== batch mode beside yaz-marcdump"
bash tools/batch_bench.sh build-bench/src/vorlane
