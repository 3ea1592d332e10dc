#!/usr/bin/env bash
# A cell edit on a maximal database with the Findings or the Compare dock shown (each checks or
# compares again after every change), against the edit step alone.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench -j "$(nproc)" --target sovrek_docks_bench >/dev/null
build-bench/bench/sovrek_docks_bench
