#!/usr/bin/env bash
# Set up, build the benchmarks beside the profile-guided program and run them; each prints
# its figures.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
# The peer of the batch benchmark.
command -v yaz-marcdump >/dev/null || { SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO=sudo; $SUDO apt-get install -y -qq yaz; }
# The program and the benchmarks as the profile-guided build makes them (Release).
bash tools/pgo_build.sh build-pgo -DVORLANE_BENCH=ON -DVORLANE_TESTS=OFF
for b in build-pgo/bench/*_bench; do
  # The batch benchmark runs last, from its script.
  [ "$(basename "$b")" != batch_bench ] || continue
  echo "== $(basename "$b")"
  "$b"
done
echo "== batch mode beside yaz-marcdump"
bash tools/batch_bench.sh build-pgo/src/vorlane
