#!/usr/bin/env bash
# Full-database upload and download through stb-sim at 115200 baud, real link timing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target sovrek_link_bench stb-sim >/dev/null
build/bench/sovrek_link_bench
