#!/usr/bin/env bash
# Builds every fuzz target (the record reader, the record check, the card renderings over
# a small indexed file, the settings-file reader) with clang and runs each for a bounded
# time, seeded from tests/data (the real files of tests/data/real among them). Fails on a
# crash, a hang, a leak or a sanitizer report. Usage: tools/fuzz.sh [seconds per target]
# (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
seconds=${1:-60}
build=build-fuzz
targets=(record_reader_fuzz record_check_fuzz card_render_fuzz settings_file_fuzz)
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORLANE_FUZZ=ON -DVORLANE_TESTS=OFF -DVORLANE_GUI=OFF
cmake --build "$build" --target "${targets[@]}"

for target in "${targets[@]}"; do
  # New inputs go to a corpus of the build; the seeds are only read.
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target-"
  mkdir -p "$corpus" "$build/fuzz-artifacts"
  echo "== $target, $seconds s"
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" \
    "$corpus" tests/data
done
