#!/usr/bin/env bash
# Builds every test under AddressSanitizer and UndefinedBehaviorSanitizer and runs them all, then
# builds the suites that use real threads (log, runtime, web requests, queued contexts with the
# real-threads stress test, analytics delivery, the sound device's ring and SDL's audio thread)
# under ThreadSanitizer and runs those. Then it builds the optimised game and benchmarks (-O3,
# GCC) and runs every benchmark once, briefly, and builds and runs the tests with clang (-O3), so
# neither an optimised build nor the second compiler can rot. Last it builds the libFuzzer targets
# and runs each over its seed corpus once, so no target is left unable to get past its set-up.
# A failing test, a leak, undefined behaviour, a data race, a warning, a benchmark that does not
# run or a fuzz target that fails on its seeds makes the script exit non-zero.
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

cmake --preset release
cmake --build --preset release -j "$jobs"
build/release/bench/tuffin_bench --benchmark_min_time=0.01 >/dev/null

cmake --preset clang
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"

bash scripts/fuzz.sh 0
