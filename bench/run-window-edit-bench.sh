#!/usr/bin/env bash
# Edits, undo and redo on a maximal database through the real window, offscreen, with the
# lists' refresh and the drawing they cause.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target sovrek_window_edit_bench >/dev/null
build/bench/sovrek_window_edit_bench "$@"
