#!/usr/bin/env bash
# A 2 MB main image flashed through the main software, stb-sim at 115200 baud, real timing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target sovrek_flash_bench stb-sim >/dev/null
build/bench/sovrek_flash_bench
