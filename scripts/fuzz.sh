#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` build preset of the `clang` build tree) and runs each
# from its checked-in seed corpus and dictionary for a while, printing where each one got to. New
# inputs go to a scratch folder, so the checked-in seeds stay as they are; an input that fails a
# target is kept in build/clang/fuzz-artifacts/<target>/. A target that fails, or has no seeds,
# makes the script fail.
#
#   scripts/fuzz.sh [SECONDS] [NAME]     SECONDS per target (default 60), NAME a part of its name
#
# SECONDS 0 runs every seed once and nothing more (scripts/test.sh does, so each target is seen
# to get past its set-up and through its seeds).
#
# Seeds live in <module>/fuzz/corpus/<target>/ and dictionaries in <module>/fuzz/<target>.dict.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
filter=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

bash scripts/install-deps.sh
cmake --preset clang >/dev/null
cmake --build --preset fuzz -j "${TUFFIN_JOBS:-$(nproc)}" >/dev/null

failed=0
while read -r source; do
  module=$(dirname "$(dirname "$source")")
  module=${module#./}
  stem=$(basename "$source" .cpp)
  binary="build/clang/$module/${module//\//_}_$stem"
  [[ -z "$filter" || "$binary" == *"$filter"* ]] || continue
  seeds="$module/fuzz/corpus/$stem"
  dictionary="$module/fuzz/$stem.dict"
  artifacts="build/clang/fuzz-artifacts/$stem"
  echo "== $stem"
  if [[ ! -d "$seeds" ]] || [[ -z "$(ls -A "$seeds")" ]]; then
    echo "no seeds in $seeds"
    failed=1
    continue
  fi
  mkdir -p "$scratch/$stem" "$artifacts"
  options=(-print_final_stats=1 -artifact_prefix="$artifacts/")
  if [[ "$seconds" == 0 ]]; then
    options+=(-runs=0)
  else
    options+=(-max_total_time="$seconds")
  fi
  [[ -f "$dictionary" ]] && options+=(-dict="$dictionary")
  status=0
  "$binary" "${options[@]}" "$scratch/$stem" "$seeds" >"$scratch/$stem.log" 2>&1 || status=$?
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "$scratch/$stem.log" || true
  if [[ $status -ne 0 ]]; then
    tail -n 40 "$scratch/$stem.log"
    echo "the failing input, if any, is in $artifacts/"
    failed=1
  fi
done < <(find . -path ./build -prune -o -name '*_fuzz.cpp' -print | sort)
exit "$failed"
