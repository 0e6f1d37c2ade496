#!/usr/bin/env bash
# Installs what the build, the tests and the benchmarks need on Debian, if missing.
set -euo pipefail
packages=(g++ clang cmake ninja-build libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev clang-format
  qt6-base-dev fonts-liberation)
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
