#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (under AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, one after the other.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default: 60 s, every target)
#   scripts/fuzz.sh --seeds
#
# --seeds builds every target the same way and only feeds each its checked-in seeds and kept
# findings once (no fuzzing): the test run does this, so the targets keep building with clang.
#
# The build goes to build-fuzz/ (FUZZ_BUILD_DIR), the growing corpus and any finding of a
# target to build-fuzz/work/<target>/ (FUZZ_WORK_DIR); neither is committed. Prints per target
# the executions, executions per second, corpus size and findings; the exit code is 1 when a
# target found something. A finding: minimise it, fix the code, and keep the input as
# fuzz/regressions/<target>/<what-it-shows>.
set -euo pipefail
cd "$(dirname "$0")/.."

SEEDS_ONLY=0
if [ "${1:-}" = "--seeds" ]; then
  SEEDS_ONLY=1
  shift
  [ $# -eq 0 ] || { echo "usage: scripts/fuzz.sh --seeds" >&2; exit 2; }
fi
SECONDS_PER_TARGET=${1:-60}
[ $# -gt 0 ] && shift
ALL_TARGETS=(udb_load hex_image connect_reply v_reply_upload box_procedures picture_bound)
TARGETS=("$@")
[ ${#TARGETS[@]} -eq 0 ] && TARGETS=("${ALL_TARGETS[@]}")
BUILD_DIR=${FUZZ_BUILD_DIR:-build-fuzz}
WORK_DIR=${FUZZ_WORK_DIR:-$BUILD_DIR/work}

# Longest input per target: a few frames or a small file more than the largest seed.
declare -A MAX_LEN=([udb_load]=16384 [hex_image]=4096 [connect_reply]=600
                    [v_reply_upload]=4096 [box_procedures]=40000 [picture_bound]=4096)

bash scripts/install-deps.sh
# A clang build of only what the targets need (the core without Qt, the picture bound), through
# the compiler cache when there is one.
LAUNCHER=()
if command -v ccache >/dev/null; then
  LAUNCHER=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DSOVREK_FUZZ=ON -DSOVREK_WERROR=ON \
  "${LAUNCHER[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"

if [ "$SEEDS_ONLY" -eq 1 ]; then
  # Each target's ctest entry runs it with -runs=0 on fuzz/corpus/<target> and
  # fuzz/regressions/<target>: every input once, a finding fails it.
  exec ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)" -L '^fuzz$'
fi

stat_of() { sed -n "s/^stat::$1: *//p" "$2" | tail -1; }

status=0
summary=()
for t in "${TARGETS[@]}"; do
  [ -n "${MAX_LEN[$t]:-}" ] || { echo "fuzz.sh: unknown target $t" >&2; exit 2; }
  dir="$WORK_DIR/$t"
  # Findings of an earlier run are kept aside, so the count is this run's.
  if [ -d "$dir/findings" ] && [ -n "$(ls -A "$dir/findings")" ]; then
    mkdir -p "$dir/earlier-findings"
    mv "$dir/findings/"* "$dir/earlier-findings/"
  fi
  mkdir -p "$dir/corpus" "$dir/findings"
  log="$dir/fuzz.log"
  echo "fuzz.sh: $t for ${SECONDS_PER_TARGET}s (log: $log)" >&2
  # New inputs go to the first folder; the seeds and kept findings start the run.
  "$BUILD_DIR/fuzz/fuzz_$t" -max_total_time="$SECONDS_PER_TARGET" -max_len="${MAX_LEN[$t]}" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$dir/findings/" \
    "$dir/corpus" "fuzz/corpus/$t" "fuzz/regressions/$t" >"$log" 2>&1 || true
  execs=$(stat_of number_of_executed_units "$log")
  rate=$(stat_of average_exec_per_sec "$log")
  findings=$(find "$dir/findings" -type f \( -name 'crash-*' -o -name 'leak-*' -o \
    -name 'timeout-*' -o -name 'oom-*' \) | wc -l)
  corpus=$(find "$dir/corpus" -type f | wc -l)
  summary+=("$(printf '%-16s %12s %9s %8s %9s' "$t" "${execs:-?}" "${rate:-?}" "$corpus" "$findings")")
  if [ "$findings" -ne 0 ]; then
    status=1
    grep -m1 -E "ERROR: |expectation broken" "$log" >&2 || true
    find "$dir/findings" -type f | sed 's/^/  finding: /' >&2
  fi
done

printf '%-16s %12s %9s %8s %9s\n' target executions exec/s corpus findings
printf '%s\n' "${summary[@]}"
exit $status
