#!/usr/bin/env bash
# Builds every test under AddressSanitizer and UndefinedBehaviorSanitizer (GCC) and runs them all,
# then builds the suites that use real threads (log, runtime, web requests, queued contexts with
# the real-threads stress test, analytics delivery, the sound device's ring and SDL's audio
# thread) under ThreadSanitizer and runs those. Then it builds the optimised game and benchmarks
# (-O3, GCC) and runs every benchmark once, at its shortest, so an optimised build cannot rot.
# Last comes one clang build with AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's
# coverage: every test runs there too, under the second compiler, and every fuzz target runs
# over its seed corpus once, so no target is left unable to get past its set-up.
# A failing test, a leak, undefined behaviour, a data race, a warning, a benchmark that does not
# run or a fuzz target that fails on its seeds makes the script exit non-zero.
# Arguments go to the first ctest run (for example -R Storage).
#
# Each stage prints how long it took. With TUFFIN_TIME_LIMIT=SECONDS (as .ci/run sets it) the run
# fails once its stages together take longer than that; the check comes at the end of each
# stage. A stage that fails ends the run with the table of the stages so far. With TUFFIN_DISCARD_BUILDS=1 (.ci/run
# too) each build tree is removed once its stages have passed, so the run needs disk room for one
# tree at a time; the compiler cache stays, and so does a tree whose stage failed.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${TUFFIN_JOBS:-$(nproc)}  # TUFFIN_JOBS caps the parallel jobs on a shared machine
limit=${TUFFIN_TIME_LIMIT:-}
if [[ -n "$limit" && ! "$limit" =~ ^[1-9][0-9]*$ ]]; then
  echo "test: TUFFIN_TIME_LIMIT must be a number of seconds, not '$limit'" >&2
  exit 2
fi
names=()
seconds=()
cpus=()
started=$SECONDS
cpu_file=$(mktemp)
trap 'rm -f "$cpu_file"' EXIT

# Sets cpu_now to the CPU seconds (user and system) the script's finished commands have used so
# far: unlike the wall time, hardly changed by other work on the machine. Called directly, never
# in $(...), whose subshell would count only its own children.
cpu_now=0
read_cpu() {
  times >"$cpu_file"
  cpu_now=$(awk 'NR == 2 { split($1, u, /[ms]/); split($2, k, /[ms]/)
                            printf "%d", u[1] * 60 + u[2] + k[1] * 60 + k[2] }' "$cpu_file")
}

# Prints the stages' times so far, the longest marked, and the whole.
report() {
  local total=$((SECONDS - started)) i
  read_cpu
  echo "== stage times (${jobs} jobs; CPU: user and system seconds of all its processes)"
  for i in "${!names[@]}"; do
    printf '  %-14s %5d s  %6d s CPU\n' "${names[$i]}" "${seconds[$i]}" "${cpus[$i]}"
  done
  printf '  %-14s %5d s  %6d s CPU (%d min %02d s)%s\n' total "$total" "$cpu_now" \
    $((total / 60)) $((total % 60)) "${limit:+, limit $limit s}"
}

# stage NAME COMMAND...: runs COMMAND, records its time and checks the run against the limit.
# A COMMAND that fails ends the run with its status, after the table.
stage() {
  local name=$1 start=$SECONDS cpu status=0
  read_cpu
  cpu=$cpu_now
  shift
  echo "== $name"
  "$@" || status=$?
  read_cpu
  cpu=$((cpu_now - cpu))
  names+=("$name")
  seconds+=($((SECONDS - start)))
  cpus+=("$cpu")
  echo "== $name took $((SECONDS - start)) s ($cpu s CPU)"
  if ((status != 0)); then
    report
    echo "test: the $name stage failed (status $status)" >&2
    exit "$status"
  fi
  if [[ -n "$limit" ]] && ((SECONDS - started > limit)); then
    report
    echo "test: the run took $((SECONDS - started)) s, past its limit of $limit s;" \
         "see the README's CI budget for what to do" >&2
    exit 1
  fi
}

# discard PRESET: removes the preset's build tree when TUFFIN_DISCARD_BUILDS=1.
discard() {
  if [[ "${TUFFIN_DISCARD_BUILDS:-}" == 1 ]]; then rm -rf "build/$1"; fi
}

stage deps bash scripts/install-deps.sh

stage asan-build eval 'cmake --preset asan && cmake --build --preset asan -j "$jobs"'
stage asan-test ctest --preset asan -j "$jobs" "$@"
discard asan

# Only the suites the tsan build preset names are built; ctest skips the others' placeholders.
stage tsan-build eval 'cmake --preset tsan && cmake --build --preset tsan -j "$jobs"'
stage tsan-test ctest --preset tsan -j "$jobs"
discard tsan

stage release-build eval 'cmake --preset release && cmake --build --preset release -j "$jobs"'
stage bench eval 'build/release/bench/tuffin_bench --benchmark_min_time=0 >/dev/null'
discard release

stage clang-build eval 'cmake --preset clang && cmake --build --preset clang -j "$jobs"'
stage clang-test ctest --preset clang -j "$jobs"
stage fuzz bash scripts/fuzz.sh 0
discard clang

report
