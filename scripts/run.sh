#!/usr/bin/env bash
# Builds the optimised game and plays it from its first scene (headless unless --window): the
# first-launch intro with an empty data root, the greeting after. Arguments go to the game:
#   scripts/run.sh --frames 600 --data-root /tmp/tuffin
#   scripts/run.sh --window --sound
# The build shows CMake's and Ninja's own progress, and nothing when there is nothing to do.
# TUFFIN_JOBS=N caps the parallel jobs, as for scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=${TUFFIN_JOBS:-$(nproc)}
if [[ ! -f build/release/CMakeCache.txt ]]; then
  echo "run: the first build of the game takes a while; later ones build only what changed"
  cmake --preset release
elif ! configured=$(cmake --preset release 2>&1); then
  echo "$configured" >&2
  exit 1
fi
# Ninja's lines as they come, less the two it prints when nothing is out of date.
cmake --build --preset release -j "$jobs" --target tuffin 2>&1 |
  sed -u -e '/^ninja: no work to do\.$/d' -e '/Re-checking globbed directories/d'
exec build/release/app/tuffin "$@"
