#!/usr/bin/env bash
# Set up, build, and check the sample file in batch mode: the error protocol and the
# output file (catalogue cards) are written to out/ and their paths printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target vorlane
mkdir -p out
./build/src/vorlane -Isamples/TEST1.ISO -Eout/protocol.txt -Kout/cards.txt -FFRMDUL
echo "Error protocol (UTF-16LE): $(pwd)/out/protocol.txt"
echo "Output file, catalogue cards (UTF-16LE): $(pwd)/out/cards.txt"
