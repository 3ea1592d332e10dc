#!/usr/bin/env bash
# Builds Sovrek if needed and shows it working on a sample database.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target sovrek-cli >/dev/null

CLI=build/src/sovrek-cli
SAMPLE=build/sample.UDB
"$CLI" make-sample "$SAMPLE"
"$CLI" info "$SAMPLE"
"$CLI" export-fdb "$SAMPLE" build/sample-fdb.txt
