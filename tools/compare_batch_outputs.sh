#!/usr/bin/env bash
# Batch mode's outputs, byte for byte, against the digests kept in
# tests/data/golden/batch_outputs.sha256: a change that makes batch mode faster or reworks
# its insides must not change one byte it writes.
#
# Every file under tests/data/real (README and .txt files aside) and three files made by
# tools/make_bench_files.py (cp1251, cp866 and UTF-8, 1,000 records each) are run with
# "-E", "-E -K -FFRMDUL" and "-E -K -FPROVERF". For each run the manifest holds the
# SHA-256 of every file the run leaves in its folder (the protocol, the output file), of
# standard output and of standard error, and the exit code: one line each, sorted, as
#   INPUT <tab> RUN <tab> OUTPUT <tab> VALUE
# Each input is copied to one fixed name in a fresh folder and the program runs there with
# relative file names, a bare environment and its work folder inside that folder, so no
# path of this machine reaches what it writes; the folder's path is replaced by "<tmp>" in
# standard error all the same.
#
# Usage: tools/compare_batch_outputs.sh VORLANE_BINARY [--update]
# Exits 0 when every digest matches, 1 naming each run and output that differs.
# --update rewrites the manifest from this binary. Use it only for an intended change of
# batch output, and review the diff of the manifest (and of the outputs themselves) first.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -ge 1 ] || { echo "usage: $0 VORLANE_BINARY [--update]" >&2; exit 2; }
vorlane=$(realpath "$1")
update=0
[ "${2:-}" = "--update" ] && update=1
manifest=tests/data/golden/batch_outputs.sha256
benchRecords=1000
runs=("-E" "-E -K -FFRMDUL" "-E -K -FPROVERF")

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/inputs"
actual="$scratch/actual"
: >"$actual"

# The inputs as "NAME<tab>PATH": the repo's real files, then the benchmark files.
inputs="$scratch/inputs.list"
find -L tests/data/real -type f ! -name 'README*' ! -name '*.txt' ! -name '.*' |
  LC_ALL=C sort | while read -r path; do
  printf '%s\t%s\n' "${path#tests/data/real/}" "$path"
done >"$inputs"
for encoding in cp1251 cp866 utf-8; do
  made="$scratch/inputs/$encoding-$benchRecords.iso"
  python3 tools/make_bench_files.py "$encoding" "$benchRecords" "$made" >/dev/null
  printf '%s\t%s\n' "bench/$encoding-$benchRecords.iso" "$made" >>"$inputs"
done

digest() { sha256sum "$1" | cut -d' ' -f1; }

while IFS=$'\t' read -r name path; do
  for run in "${runs[@]}"; do
    folder="$scratch/run"
    rm -rf "$folder"
    mkdir -p "$folder/work"
    cp "$path" "$folder/input.iso"
    args=(-Iinput.iso -Eprotocol.txt)
    case "$run" in
      *-FFRMDUL) args+=(-Koutput.txt -FFRMDUL) ;;
      *-FPROVERF) args+=(-Koutput.txt -FPROVERF) ;;
    esac
    environment=(PATH=/usr/bin:/bin LC_ALL=C TMPDIR="$folder/work")
    for passed in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
      if [ -n "${!passed:-}" ]; then environment+=("$passed=${!passed}"); fi
    done
    status=0
    (cd "$folder" && env -i "${environment[@]}" "$vorlane" "${args[@]}" \
      </dev/null >"$scratch/stdout" 2>"$scratch/stderr.raw") || status=$?
    sed "s|$(printf '%s' "$folder" | sed 's/[.[\*^$|]/\\&/g')|<tmp>|g" \
      "$scratch/stderr.raw" >"$scratch/stderr"
    {
      printf '%s\t%s\t%s\t%s\n' "$name" "$run" exit "$status"
      printf '%s\t%s\t%s\t%s\n' "$name" "$run" stdout "$(digest "$scratch/stdout")"
      printf '%s\t%s\t%s\t%s\n' "$name" "$run" stderr "$(digest "$scratch/stderr")"
      for written in "$folder"/*; do
        [ -f "$written" ] || continue
        file=${written##*/}
        [ "$file" = input.iso ] && continue
        printf '%s\t%s\t%s\t%s\n' "$name" "$run" "$file" "$(digest "$written")"
      done
    } >>"$actual"
  done
done <"$inputs"

LC_ALL=C sort -o "$actual" "$actual"
runCount=$(($(wc -l <"$inputs") * ${#runs[@]}))

if [ "$update" -eq 1 ]; then
  cp "$actual" "$manifest"
  echo "wrote $manifest: $(wc -l <"$manifest") outputs of $runCount runs"
  exit 0
fi

[ -f "$manifest" ] || { echo "no manifest at $manifest (run with --update once)" >&2; exit 1; }
if cmp -s "$manifest" "$actual"; then
  echo "batch outputs match $manifest: $(wc -l <"$actual") outputs of $runCount runs"
  exit 0
fi

# Each output whose value differs, is new or has gone, by its run.
echo "batch outputs differ from $manifest:"
LC_ALL=C awk -F'\t' '
  NR == FNR { kept[$1 "\t" $2 "\t" $3] = $4; next }
  {
    key = $1 "\t" $2 "\t" $3
    if (!(key in kept)) printf "  %s [%s] %s: new output %s\n", $1, $2, $3, $4
    else if (kept[key] != $4) printf "  %s [%s] %s: kept %s, now %s\n", $1, $2, $3, kept[key], $4
    seen[key] = 1
  }
  END {
    for (key in kept) if (!(key in seen)) {
      split(key, part, "\t")
      printf "  %s [%s] %s: missing (kept %s)\n", part[1], part[2], part[3], kept[key]
    }
  }' "$manifest" "$actual" | LC_ALL=C sort
exit 1
