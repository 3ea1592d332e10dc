#!/usr/bin/env bash
# Regenerates the screenshots in docs/ on a virtual display: the main window, the setup dialog
# and the link dialog in the middle of a database upload from a simulated box (full sample
# database at 115200 baud, so the transfer lasts long enough to be seen).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/, built by scripts/run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
for exe in src/sovrek src/sovrek-cli tools/stb-sim/stb-sim; do
  [ -x "$BUILD/$exe" ] || { echo "missing $BUILD/$exe: build first" >&2; exit 1; }
done
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

TMP=$(mktemp -d)
PIDS=()
cleanup() { for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$TMP"; }
trap cleanup EXIT

export DISPLAY=:$((90 + RANDOM % 100))
Xvfb "$DISPLAY" -screen 0 1600x1000x24 >/dev/null 2>&1 &
PIDS+=($!)
sleep 1

"$BUILD/src/sovrek-cli" make-sample "$TMP/Sample.UDB" >/dev/null
"$BUILD/src/sovrek-cli" make-sample --full "$TMP/Full.UDB" >/dev/null
"$BUILD/tools/stb-sim/stb-sim" --udb "$TMP/Full.UDB" --baud 115200 --out-dir "$TMP" \
  >"$TMP/sim.out" &
PIDS+=($!)
. scripts/sim-port.sh
PORT=$(sim_port "$TMP/sim.out")

HOME="$TMP" "$BUILD/src/sovrek" --port "$PORT" "$TMP/Sample.UDB" >"$TMP/app.log" 2>&1 &
PIDS+=($!)
WIN=""
for _ in $(seq 100); do
  WIN=$(xdotool search --onlyvisible --name "Sovrek 02.2i" 2>/dev/null | head -1 || true)
  [ -n "$WIN" ] && break
  sleep 0.1
done
[ -n "$WIN" ] || { echo "the main window did not appear" >&2; exit 1; }
sleep 1
# Without a window manager the keyboard follows the pointer.
eval "$(xdotool getwindowgeometry --shell "$WIN")"
focus() { xdotool mousemove --window "$WIN" 300 $((HEIGHT - 8)) click 1; }
focus
CROP="${WIDTH}x${HEIGHT}+${X}+${Y}"
shot() { import -window root -crop "$CROP" +repage "docs/$1"; echo "docs/$1"; }

shot main-window.png
xdotool key ctrl+p
sleep 1
shot setup-dialog.png
xdotool key Escape
sleep 0.5
focus
xdotool key ctrl+w # Upload UDB Data: confirmation first
sleep 1
xdotool key Return
sleep 4
shot link-dialog.png
xdotool key Escape # Cancel: the dialog waits for the worker, then the failure box
sleep 3
xdotool key Return
