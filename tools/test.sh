#!/usr/bin/env bash
# Set up, build and run every test. Usage: tools/test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
build=${1:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORLANE_WERROR=ON ${VORLANE_CMAKE_ARGS:-}
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
