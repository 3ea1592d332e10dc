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
  echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): showing the command line tool instead." >&2
  "$CLI" info "$SAMPLE"
  exit 0
fi
exec build/src/sovrek --demo "$@"
