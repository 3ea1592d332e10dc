#!/usr/bin/env bash
# Builds Sovrek if needed and starts it with a simulated box holding a sample database.
# Without a display it shows the same tool working from the command line instead.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)" --target sovrek sovrek-cli menc stb-sim >/dev/null

CLI=build/src/sovrek-cli
SAMPLE=build/sample.UDB
[ -f "$SAMPLE" ] || "$CLI" make-sample "$SAMPLE" >/dev/null

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): the same demo through sovrek-cli." >&2
  TMP=$(mktemp -d)
  trap 'kill "$SIM_PID" 2>/dev/null; rm -rf "$TMP"' EXIT
  build/tools/stb-sim/stb-sim --udb "$SAMPLE" --baud 115200 --out-dir "$TMP" >"$TMP/sim.out" &
  SIM_PID=$!
  . scripts/sim-port.sh
  PORT=$(sim_port "$TMP/sim.out")
  echo "== a simulated box on $PORT" >&2
  "$CLI" connect --port "$PORT"
  "$CLI" upload --port "$PORT" -o "$TMP/uploaded.UDB"
  "$CLI" info "$TMP/uploaded.UDB"
  exit 0
fi
exec build/src/sovrek --demo "$@"
