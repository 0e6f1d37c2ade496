#!/usr/bin/env bash
# Fails when a C++ file of the repo differs from what clang-format (the repo's
# .clang-format) makes of it, and names the files. Usage: tools/check_format.sh
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 2; }
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z '*.cpp' '*.h' '*.hpp' '*.cc')
if [ ${#unformatted[@]} -gt 0 ]; then
  printf '  %s\n' "${unformatted[@]}"
  echo "${#unformatted[@]} file(s) not formatted: run clang-format -i on them" >&2
  exit 1
fi
echo "every C++ file is formatted"
