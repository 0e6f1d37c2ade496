#!/usr/bin/env bash
# Set up, make the profile-guided build of the program (tools/pgo_build.sh) in build-pgo,
# and check the sample file in batch mode with it: the error protocol and the output file
# (catalogue cards) are written to out/ and their paths printed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup-debian.sh
bash tools/pgo_build.sh build-pgo -DVORLANE_TESTS=OFF
mkdir -p out
./build-pgo/src/vorlane -Isamples/TEST1.ISO -Eout/protocol.txt -Kout/cards.txt -FFRMDUL
echo "Error protocol (UTF-16LE): $(pwd)/out/protocol.txt"
echo "Output file, catalogue cards (UTF-16LE): $(pwd)/out/cards.txt"
