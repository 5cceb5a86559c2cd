#!/usr/bin/env bash
# Builds every test under AddressSanitizer and UndefinedBehaviorSanitizer and runs them all, then
# builds the suites that use real threads (log, runtime, web requests, queued contexts with the
# real-threads stress test, analytics delivery) under ThreadSanitizer and runs those.
# A failing test, a leak, undefined behaviour or a data race makes the script exit non-zero.
# Arguments go to the first ctest run (for example -R Storage).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=${TUFFIN_JOBS:-$(nproc)}  # TUFFIN_JOBS caps the parallel jobs on a shared machine
cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs" "$@"

# Only the suites the tsan build preset names are built; ctest skips the others' placeholders.
cmake --preset tsan
cmake --build --preset tsan -j "$jobs"
ctest --preset tsan -j "$jobs"
