#!/usr/bin/env bash
# Builds every fuzz target (the record reader, the record check, the card renderings over
# a small indexed file held in memory, the settings-file reader) with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for a bounded time,
# seeded from the real files of tests/data/real (tools/make_fuzz_seeds.py). Fails on a
# crash, a hang, a leak or a sanitizer report. Usage: tools/fuzz.sh [seconds per target]
# (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
seconds=${1:-60}
build=build-fuzz
targets=(record_reader_fuzz record_check_fuzz card_render_fuzz settings_file_fuzz)
# The longest input of each target: what its records or patches need, and no more, so
# that each runs hundreds of inputs a second (tools/make_fuzz_seeds.py keeps to them).
declare -A max_len=([record_reader_fuzz]=4096 [record_check_fuzz]=4096
  [card_render_fuzz]=2048 [settings_file_fuzz]=1024)
# -U: the sanitizers are those fuzz/CMakeLists.txt names, whatever a build folder was
# once configured with (-DVORLANE_FUZZ_SANITIZERS= measures a target without them).
CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORLANE_FUZZ=ON -DVORLANE_TESTS=OFF -DVORLANE_GUI=OFF -UVORLANE_FUZZ_SANITIZERS
cmake --build "$build" --target "${targets[@]}"
rm -rf "$build/fuzz-seeds"
python3 tools/make_fuzz_seeds.py "$build/fuzz-seeds"

for target in "${targets[@]}"; do
  # New inputs go to a corpus of the build; the seeds are only read.
  corpus="$build/fuzz-corpus/$target"
  artifacts="$build/fuzz-artifacts/$target-"
  mkdir -p "$corpus" "$build/fuzz-artifacts"
  echo "== $target, $seconds s"
  # -reload=0: no other process adds to the corpus, which need not be read again.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="${max_len[$target]}" -reload=0 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "$corpus" "$build/fuzz-seeds/$target"
done
