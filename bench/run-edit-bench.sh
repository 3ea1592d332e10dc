#!/usr/bin/env bash
# Record operations with their undo steps on a maximal database.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench -j "$(nproc)" --target sovrek_edit_bench >/dev/null
build-bench/bench/sovrek_edit_bench
