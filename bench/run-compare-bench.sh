#!/usr/bin/env bash
# Two maximal databases compared the way sovrek-cli diff compares them.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench -j "$(nproc)" --target sovrek_compare_bench >/dev/null
build-bench/bench/sovrek_compare_bench
