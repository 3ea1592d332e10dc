#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test with ctest, then builds the
# fuzz targets with clang and libFuzzer and feeds each its seeds and kept findings once
# (scripts/fuzz.sh --seeds, build-fuzz/). The exit code is the result. Options:
#   --sanitize   instead of build/, two instrumented builds, each with its own result:
#                build-sanitize/ (AddressSanitizer, with LeakSanitizer, and
#                UndefinedBehaviorSanitizer) runs every test; build-tsan/ (ThreadSanitizer)
#                runs the suites with threads: link, mpeg, reliability and the window tests.
#                Any sanitizer report, also from a program a test starts (stb-sim,
#                sovrek-cli, menc), fails the run; the reports are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

SANITIZE=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) SANITIZE=1 ;;
    *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

if [ "$SANITIZE" -eq 0 ]; then
  cmake -S . -B build -DSOVREK_WERROR=ON >/dev/null
  cmake --build build -j "$(nproc)"
  rc=0
  ctest --test-dir build --output-on-failure -j "$(nproc)" || rc=$?
  fuzz_rc=0
  start=$SECONDS
  bash scripts/fuzz.sh --seeds || fuzz_rc=$?
  echo "test.sh: tests: exit $rc; fuzz targets (clang build, one pass over the seeds):" \
       "exit $fuzz_rc, $((SECONDS - start))s"
  [ "$rc" -eq 0 ] && [ "$fuzz_rc" -eq 0 ]
  exit
fi

SUPPRESSIONS="$PWD/tests/sanitizers"

# Kernels that randomise mappings with more than 28 bits (vm.mmap_rnd_bits) put libraries where
# the sanitizer runtimes of GCC 12 do not expect them: ThreadSanitizer stops with "unexpected
# memory mapping". There the tests run with address randomisation off, if the system lets us.
RUN=()
if [ "$(cat /proc/sys/vm/mmap_rnd_bits 2>/dev/null || echo 0)" -gt 28 ]; then
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    RUN=(setarch "$(uname -m)" -R)
  else
    echo "test.sh: vm.mmap_rnd_bits is above 28 and setarch -R is not allowed here; if" \
         "ThreadSanitizer fails to start, run: sudo sysctl vm.mmap_rnd_bits=28" >&2
  fi
fi

# ctest in build directory $1 with the given ctest arguments. The sanitizer options point their
# logs into $1/sanitizer-logs, so reports of programs whose exit status a test does not check
# (a simulated box it stops, a helper it kills) are not lost; any log fails the run.
sanitized_ctest() {
  local dir=$1
  shift
  local rc=0
  rm -rf "$dir/sanitizer-logs"
  mkdir -p "$dir/sanitizer-logs"
  "${RUN[@]}" ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" "$@" || rc=$?
  if compgen -G "$dir/sanitizer-logs/*" >/dev/null; then
    echo "test.sh: sanitizer reports in $dir/sanitizer-logs:" >&2
    cat "$dir"/sanitizer-logs/* >&2
    rc=1
  fi
  return "$rc"
}

# AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer: the whole suite.
asan_rc=0
start=$SECONDS
cmake -S . -B build-sanitize -DSOVREK_WERROR=ON -DSOVREK_SANITIZE=address,undefined >/dev/null
cmake --build build-sanitize -j "$(nproc)"
logs="$PWD/build-sanitize/sanitizer-logs"
ASAN_OPTIONS="log_path=$logs/asan:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1" \
  LSAN_OPTIONS="suppressions=$SUPPRESSIONS/lsan.supp:print_suppressions=0" \
  UBSAN_OPTIONS="log_path=$logs/ubsan:print_stacktrace=1:halt_on_error=1" \
  sanitized_ctest build-sanitize || asan_rc=$?
asan_time=$((SECONDS - start))

# ThreadSanitizer: the programs with threads (the link dialog's and the encoder's workers, the
# stop flag, the queued reports, the tests' cancelling threads), and what they start.
tsan_rc=0
start=$SECONDS
targets=()
for suite in link mpeg reliability; do
  if [ -d "tests/$suite" ]; then targets+=("sovrek_${suite}_tests"); fi
done
for source in tests/ui/*Test.cpp; do targets+=("sovrek_ui_$(basename "$source" .cpp)"); done
cmake -S . -B build-tsan -DSOVREK_WERROR=ON -DSOVREK_SANITIZE=thread >/dev/null
cmake --build build-tsan -j "$(nproc)" --target "${targets[@]}"
logs="$PWD/build-tsan/sanitizer-logs"
TSAN_OPTIONS="log_path=$logs/tsan:suppressions=$SUPPRESSIONS/tsan.supp:second_deadlock_stack=1" \
  sanitized_ctest build-tsan -L '^(link|mpeg|reliability|ui)$' || tsan_rc=$?
tsan_time=$((SECONDS - start))

echo "test.sh: ASan+UBSan: exit $asan_rc, ${asan_time}s (build and tests);" \
     "TSan: exit $tsan_rc, ${tsan_time}s (build and tests)"
[ "$asan_rc" -eq 0 ] && [ "$tsan_rc" -eq 0 ]
