#!/usr/bin/env bash
# Opening a maximal database into the four lists, and one filter keystroke, offscreen.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target sovrek_lists_bench >/dev/null
build/bench/sovrek_lists_bench
