#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need on Debian, if missing.
# fonts-liberation gives the cards' fixed-pitch face (Liberation Mono, with Cyrillic and
# the box-drawing characters); poppler-utils reads the printed cards back as text;
# qt6-translations-l10n puts Qt's standard dialogs into Russian; python3 runs the layer check
# and makes the benchmark files that the batch-output comparison reads.
set -euo pipefail
packages=(g++ clang cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev clang-format
  python3 qt6-base-dev qt6-translations-l10n fonts-liberation poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
