# Sourced by the e2e scripts that talk to a simulated box on a pty. The script sets SIM (the
# stb-sim program) and TMP (its scratch folder) and defines fail MESSAGE (which exits).
#   sim_start KEY [stb-sim options]: stops a box started before under KEY, starts stb-sim with
#     its stdout and stderr in $TMP/KEY.out and $TMP/KEY.err, waits for its "PTY <device>" line
#     and sets SIM_PORT to that device; fails the script with stb-sim's errors when the box does
#     not start.
#   sim_stop KEY: stops the box started under KEY (nothing when there is none).
#   sim_stop_all: stops every box started; for the script's cleanup.
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/../../scripts/sim-port.sh"

declare -A SIM_PIDS=()
SIM_PORT=""

sim_start() {
  local key="$1"
  shift
  sim_stop "$key"
  "$SIM" "$@" >"$TMP/$key.out" 2>"$TMP/$key.err" &
  SIM_PIDS[$key]=$!
  SIM_PORT=$(sim_port "$TMP/$key.out" 2>/dev/null) ||
    fail "stb-sim did not start ($key): $(cat "$TMP/$key.err")"
}

sim_stop() {
  local pid="${SIM_PIDS[$1]:-}"
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  unset "SIM_PIDS[$1]"
  return 0
}

sim_stop_all() {
  local key
  for key in "${!SIM_PIDS[@]}"; do sim_stop "$key"; done
}
