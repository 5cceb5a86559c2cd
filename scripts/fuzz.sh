#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset, clang) and runs each from its checked-in seed
# corpus and dictionary for a while, printing where each one got to. New inputs go to a scratch
# folder, so the checked-in seeds stay as they are.
#
#   scripts/fuzz.sh [SECONDS] [NAME]     SECONDS per target (default 60), NAME a part of its name
#
# Seeds live in <module>/fuzz/corpus/<target>/ and dictionaries in <module>/fuzz/<target>.dict.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
filter=${2:-}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

bash scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${TUFFIN_JOBS:-$(nproc)}" >/dev/null

find . -path ./build -prune -o -name '*_fuzz.cpp' -print | sort | while read -r source; do
  module=$(dirname "$(dirname "$source")")
  module=${module#./}
  stem=$(basename "$source" .cpp)
  binary="build/fuzz/$module/${module//\//_}_$stem"
  [[ -z "$filter" || "$binary" == *"$filter"* ]] || continue
  seeds="$module/fuzz/corpus/$stem"
  dictionary="$module/fuzz/$stem.dict"
  options=(-max_total_time="$seconds" -print_final_stats=1)
  [[ -f "$dictionary" ]] && options+=(-dict="$dictionary")
  mkdir -p "$scratch/$stem"
  echo "== $stem"
  "$binary" "${options[@]}" "$scratch/$stem" "$seeds" 2>&1 | grep -E '^#[0-9]+ +(INITED|DONE)|ERROR|SUMMARY'
done
