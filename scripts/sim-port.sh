# Sourced by the scripts that start stb-sim in the background with its output in a file.
# sim_port FILE: waits up to 5 s for the "PTY <path>" line stb-sim prints first, then prints
# the path; fails with a message when the box did not start.
sim_port() {
  local port=""
  for _ in $(seq 100); do
    port=$(sed -n 's/^PTY //p' "$1")
    [ -n "$port" ] && { echo "$port"; return 0; }
    sleep 0.05
  done
  echo "the simulated box did not start" >&2
  return 1
}
