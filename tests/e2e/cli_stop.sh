#!/usr/bin/env bash
# A stop (Ctrl+C, SIGTERM) ends the whole command, end to end against the simulated box on a
# pty: a stop before the write leaves the box untouched (the box's log shows no write
# command), exit 1, and says so; a stop during the write says what that means for the box. The
# signal is sent when the box's log shows the step the command is in.
set -u
CLI="$1"
SIM="$2"
TMP=$(mktemp -d)
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sim_box.sh"
RUN_PID=""
cleanup() {
  [ -n "$RUN_PID" ] && kill -KILL "$RUN_PID" 2>/dev/null
  sim_stop_all
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_DATA_HOME="$TMP/data"

start_box() {
  sim_stop sim
  rm -rf "$TMP/out" && mkdir -p "$TMP/out"
  : >"$TMP/sim.log"
  sim_start sim "$@" --out-dir "$TMP/out" --log "$TMP/sim.log"
  PORT=$SIM_PORT
}

# Waits (up to 30 s) until the box's log holds $1.
await_log() {
  for _ in $(seq 600); do
    grep -q -- "$1" "$TMP/sim.log" && return 0
    sleep 0.05
  done
  fail "the box never logged '$1': $(cat "$TMP/sim.log")"
}

"$CLI" make-sample "$TMP/box.UDB" >/dev/null || fail "make-sample"
"$CLI" make-sample --full "$TMP/mine.UDB" >/dev/null || fail "make-sample --full"
printf 'CAS KEY BYTES %.0s' $(seq 200) >"$TMP/key.key"
python3 "$(dirname "$0")/make_main_image.py" 5000 "$TMP/image.hex" "$TMP/image.bin" || fail "image"

# name | signal | the box's options | log line to stop after | the command's words after
# --port | a line the command must print on stderr | 1 when nothing may have been written
CASES=(
  # A box that answers late: the stop lands in the connect, while the reply is under way.
  "download-connect|INT|--udb $TMP/box.UDB --fault delay:500|recv P|download --timing-scale 1 $TMP/mine.UDB|^Cancelled: nothing was written to the box\.$|1"
  "download-connect-term|TERM|--udb $TMP/box.UDB --fault delay:500|recv P|download --timing-scale 1 $TMP/mine.UDB|^Cancelled: nothing was written to the box\.$|1"
  # A line at 9600 baud: the backup read takes seconds.
  "download-backup|INT|--udb $TMP/box.UDB --baud 9600|recv V|download --timing-scale 1 $TMP/mine.UDB|^Cancelled: nothing was written to the box\.$|1"
  "download-write|INT|--udb $TMP/box.UDB|recv table 0 blocks|download --timing-scale 1 $TMP/mine.UDB|^Cancelled during the write: the box may now hold only part of the database\. Write it again\. The box's previous database is kept in .*\.UDB\.$|0"
  "upload-connect|INT|--udb $TMP/box.UDB --fault delay:500|recv P|upload --timing-scale 1 -o $TMP/up.UDB|^Cancelled\.$|1"
  "caskey-connect|INT|--fault delay:500|recv P|caskey --timing-scale 1 $TMP/key.key|^Cancelled: nothing was written to the box\.$|1"
  "caskey-stored|INT|--fault no-stored:U|fault no-stored|caskey --timing-scale 4 $TMP/key.key|^Cancelled during the write: the box may now hold only part of the CAS key\. Write it again\.$|0"
  "boot-start|TERM|--boot --fault boot-silent|start not answered|flash --via boot --timing-scale 4 $TMP/image.hex|^Cancelled: nothing was written to the box\.$|1"
  "boot-flash-wait|INT|--boot --fault boot-no-flash|boot recv sum|flash --via boot --timing-scale 4 $TMP/image.hex|^Cancelled during the write: the box's software may now be incomplete\. Write the image again through the boot loader\.$|0"
)

for case in "${CASES[@]}"; do
  IFS='|' read -r name signal boxargs event words expected untouched <<<"$case"
  # shellcheck disable=SC2086
  start_box $boxargs
  rm -f "$TMP/up.UDB"
  # shellcheck disable=SC2086
  "$CLI" ${words%% *} --port "$PORT" ${words#* } >"$TMP/out.txt" 2>"$TMP/err.txt" &
  RUN_PID=$!
  await_log "$event"
  kill -"$signal" "$RUN_PID"
  wait "$RUN_PID"; rc=$?
  RUN_PID=""
  [ "$rc" -eq 1 ] || fail "$name: exit $rc: $(cat "$TMP/err.txt")"
  grep -q -- "$expected" "$TMP/err.txt" || fail "$name: stderr: $(cat "$TMP/err.txt")"
  grep -q "successfully" "$TMP/out.txt" && fail "$name: a success after the stop: $(cat "$TMP/out.txt")"
  if [ "$untouched" = 1 ]; then
    # Nothing that writes reached the box: no write command, no stored file.
    grep -Eq 'recv (W|S|U|\^|_)|boot recv bytes' "$TMP/sim.log" \
      && fail "$name: the box was written to: $(cat "$TMP/sim.log")"
    [ -z "$(ls "$TMP/out")" ] || fail "$name: the box stored $(ls "$TMP/out")"
  fi
  [ -e "$TMP/up.UDB" ] && fail "$name: the upload saved a file after the stop"
done
# A batch passes a Ctrl+C on to its ports: the one in its backup read writes nothing, and the
# batch's summary says so.
start_box --udb "$TMP/box.UDB" --baud 9600
"$CLI" batch --port "$PORT" -- download --timing-scale 1 "$TMP/mine.UDB" >"$TMP/out.txt" 2>&1 &
RUN_PID=$!
await_log "recv V"
kill -INT "$RUN_PID"
wait "$RUN_PID"; rc=$?
RUN_PID=""
[ "$rc" -eq 1 ] || fail "batch: exit $rc: $(cat "$TMP/out.txt")"
grep -q "cancelled.*Cancelled: nothing was written to the box\." "$TMP/out.txt" \
  || fail "batch summary: $(cat "$TMP/out.txt")"
grep -q "recv W" "$TMP/sim.log" && fail "batch: the box was written to: $(cat "$TMP/sim.log")"
echo "cli stop: ok"
