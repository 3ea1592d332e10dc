#!/usr/bin/env bash
# Hex image scanning: HexScanner against an fscanf("%x") loop and xxd -r -p, 20 MB of text.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v xxd >/dev/null || { echo "xxd is missing (Debian package xxd)" >&2; exit 2; }
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target sovrek_hex_bench >/dev/null
build/bench/sovrek_hex_bench
