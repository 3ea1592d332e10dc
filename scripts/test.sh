#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test with ctest.
# The exit code is the result. Options:
#   --sanitize   build in build-sanitize/ with AddressSanitizer and UndefinedBehaviorSanitizer
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=build
CMAKE_ARGS=(-DSOVREK_WERROR=ON)
for arg in "$@"; do
  case "$arg" in
    --sanitize) BUILD_DIR=build-sanitize; CMAKE_ARGS+=(-DSOVREK_SANITIZE=address,undefined) ;;
    *) echo "usage: scripts/test.sh [--sanitize]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh
cmake -S . -B "$BUILD_DIR" "${CMAKE_ARGS[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$(nproc)"
