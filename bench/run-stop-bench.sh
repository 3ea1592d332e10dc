#!/usr/bin/env bash
# The stop latency in every wait of every transfer procedure through stb-sim, against the
# earlier stop that no wait looked at. RUNS (default 5) stops per wait.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target sovrek_stop_bench stb-sim >/dev/null
build/bench/sovrek_stop_bench "${1:-5}"
