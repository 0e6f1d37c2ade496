#!/usr/bin/env bash
# A profile-guided build of the program (GCC): the same code and the same output, with the
# compiler's layout and inlining chosen after where batch runs spend their time.
#   1. An instrumented program (BUILD_DIR/profile-generate: Release, batch mode only, no
#      tests) that counts its own branches and calls.
#   2. The training: that program checks files of the repo as the benchmark runs it, in a
#      private folder removed at the end, and leaves its counts in BUILD_DIR/profile.
#   3. BUILD_DIR, built from those counts (VORLANE_PROFILE=USE, which also optimises the
#      program whole at the link) with the extra cmake arguments: -DVORLANE_BENCH=ON gives
#      the benchmarks beside the program.
# The training's inputs are written by tools/make_bench_files.py (cp1251, UTF-8 and the
# real UTF-8 records of tests/data/real, 3,000 records each) and samples/TEST1.ISO; every
# file is checked with -E, with -E -K -FFRMDUL and with -E -K -FPROVERF on one processor,
# and the real file once more with -E -K -FFRMDUL on every processor, so that the run's
# own side of the scan's readers and of the output pass is counted too (its workers end
# without writing counts; the one-processor runs render in the run's own process). Only
# the program just built is run. Any run that fails stops the build: there is no quiet
# fallback to a build without the profile.
# Usage: tools/pgo_build.sh BUILD_DIR [extra cmake args...]
# (CMAKE_BUILD_PARALLEL_LEVEL sets the build's jobs, as for any cmake --build, and the
# link's optimisation jobs too.)
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [extra cmake args...]" >&2; exit 2; }
mkdir -p "$1"
build=$(realpath "$1")
shift
instrumented="$build/profile-generate"
profile="$build/profile"
trainingRecords=3000

fail() {
  echo "pgo_build.sh: $*" >&2
  exit 1
}

# 1. The instrumented program. The extra arguments come first so that a build type or a
# compiler given there is the optimised build's too (the counts fit only the code they were
# taken from); what the training does not need is left out after them.
cmake -S . -B "$instrumented" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" \
  -DVORLANE_PROFILE=GENERATE -DVORLANE_PROFILE_DIR="$profile" \
  -DVORLANE_TESTS=OFF -DVORLANE_GUI=OFF -DVORLANE_BENCH=OFF -DVORLANE_FUZZ=OFF >/dev/null
cmake --build "$instrumented" --target vorlane
program="$instrumented/src/vorlane"

# 2. The training, from fresh counts (counts left from an earlier training would be added
# to these), in a private folder that also holds the program's work folders.
rm -rf "$profile"
mkdir -p "$profile"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/tmp"
for kind in cp1251 utf-8 real-utf-8; do
  python3 tools/make_bench_files.py "$kind" "$trainingRecords" "$scratch/$kind.iso" >/dev/null
done
cp samples/TEST1.ISO "$scratch/test1.iso"
# One processor, as the benchmark's one-processor runs: the first this script may use.
processor=$(python3 -c 'import os; print(min(os.sched_getaffinity(0)))')

# train LABEL COMMAND...: one training run, which must end with status 0.
train() {
  local label=$1
  shift
  echo "pgo_build.sh: training: $label"
  local status=0
  (cd "$scratch" && TMPDIR="$scratch/tmp" "$@" >"$scratch/run.out" 2>"$scratch/run.err") ||
    status=$?
  if [ "$status" -ne 0 ]; then
    cat "$scratch/run.err" >&2
    fail "the training run '$label' failed (status $status); no optimised build made"
  fi
}
for input in cp1251 utf-8 real-utf-8 test1; do
  train "$input -E" taskset -c "$processor" "$program" -I "$input.iso" -E p.txt
  train "$input -E -K -FFRMDUL" taskset -c "$processor" "$program" -I "$input.iso" -E p.txt \
    -K k.txt -FFRMDUL
  train "$input -E -K -FPROVERF" taskset -c "$processor" "$program" -I "$input.iso" -E p.txt \
    -K k.txt -FPROVERF
done
train "real-utf-8 -E -K -FFRMDUL on every processor" "$program" -I real-utf-8.iso -E p.txt \
  -K k.txt -FFRMDUL

# The counts are named after the object files below the build folder; the batch run's own
# file must be among them, or the optimised build would find no profile and say nothing.
batchProfile="$profile/src#CMakeFiles#vorlane_shell.dir#shell#batch_mode.cpp.gcda"
[ -s "$batchProfile" ] || fail "the training left no profile at $batchProfile"
echo "pgo_build.sh: $(find "$profile" -name '*.gcda' | wc -l) profiles in $profile"

# 3. The optimised build.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" \
  -DVORLANE_PROFILE=USE -DVORLANE_PROFILE_DIR="$profile" \
  -DVORLANE_LTO_JOBS="${CMAKE_BUILD_PARALLEL_LEVEL:-auto}" >/dev/null
cmake --build "$build"
echo "pgo_build.sh: the profile-guided program is $build/src/vorlane"
