#!/usr/bin/env bash
# Builds the optimised game and runs it (headless unless --window). Arguments go to the game:
#   scripts/run.sh --frames 600 --data-root /tmp/tuffin
#   scripts/run.sh --window --sound
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tuffin >/dev/null
exec build/release/app/tuffin "$@"
