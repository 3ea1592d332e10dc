#!/usr/bin/env bash
# Every link command of sovrek-cli leaves one log in $XDG_CACHE_HOME/sovrek/logs, named after
# the command and the port: the head, each transfer's steps with the trace lines and their
# times (also without --trace), the result; the newest 20 of each port are kept.
set -u
CLI="$1"
SIM="$2"
TMP=$(mktemp -d)
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sim_box.sh"
cleanup() { sim_stop_all; wait 2>/dev/null; rm -rf "$TMP"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_CACHE_HOME="$TMP/cache" XDG_DATA_HOME="$TMP/data"
LOGS="$XDG_CACHE_HOME/sovrek/logs"

start_box() {
  sim_start sim "$@" --out-dir "$TMP"
  PORT=$SIM_PORT
}
# The newest log.
last_log() { ls -1tr "$LOGS"/*.log | tail -n1; }

start_box
"$CLI" connect --port "$PORT" --timing-scale 4 >/dev/null 2>"$TMP/err" || fail "connect: $(cat "$TMP/err")"
[ "$(ls -1 "$LOGS" | wc -l)" -eq 1 ] || fail "one connect, logs: $(ls -1 "$LOGS")"
log=$(last_log)
PART=$(sed 's|^/dev/||; s|[^A-Za-z0-9._-]|_|g' <<<"$PORT")
[[ "$(basename "$log")" =~ ^[0-9]{8}-[0-9]{6}-connect@$PART\.log$ ]] || fail "log name: $log"
[ "$(head -n1 "$log")" = "Sovrek transfer log" ] || fail "log head: $(cat "$log")"
grep -qx "Port:      $PORT" "$log" || fail "log port: $(cat "$log")"
grep -qx 'Operation: sovrek-cli connect (connect)' "$log" || fail "log operation: $(cat "$log")"
# The box's data, for this user alone.
[ "$(stat -c %a "$log" "$LOGS" "$XDG_CACHE_HOME/sovrek" | tr '\n' ' ')" = "600 700 700 " ] \
  || fail "modes: $(stat -c '%a %n' "$log" "$LOGS" "$XDG_CACHE_HOME/sovrek")"
grep -Eq '^[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]{3} COM1 Write\.$' "$log" || fail "log trace: $(cat "$log")"
grep -qx 'Result:    success' "$log" || fail "log result: $(cat "$log")"
grep -q 'trace:' "$TMP/err" && fail "trace lines on stderr without --trace: $(cat "$TMP/err")"

# With --trace the lines still go to stderr as before, and to the log.
"$CLI" connect --port "$PORT" --timing-scale 4 --trace >/dev/null 2>"$TMP/err" || fail "connect --trace"
grep -qx 'trace: COM1 Write.' "$TMP/err" || fail "--trace on stderr: $(cat "$TMP/err")"
grep -Eq ' COM1 Write\.$' "$(last_log)" || fail "--trace log: $(cat "$(last_log)")"

# An upload is a connect and the upload itself: one log with both steps.
before=$(ls -1 "$LOGS" | wc -l)
"$CLI" upload --port "$PORT" --timing-scale 4 -o "$TMP/up.UDB" >/dev/null 2>"$TMP/err" \
  || fail "upload: $(cat "$TMP/err")"
[ "$(ls -1 "$LOGS" | wc -l)" -eq "$((before + 1))" ] || fail "upload logs: $(ls -1 "$LOGS")"
grep -qx 'Result:    success: The UDB Data transfer successfully!' "$LOGS"/*-upload@*.log \
  || fail "upload log result: $(cat "$LOGS"/*-upload@*.log)"
# A download: its connect, the backup read, the write and the read-back, in that order.
before=$(ls -1 "$LOGS" | wc -l)
"$CLI" download --port "$PORT" --timing-scale 4 --verify "$TMP/up.UDB" >/dev/null 2>"$TMP/err" \
  || fail "download: $(cat "$TMP/err")"
[ "$(ls -1 "$LOGS" | wc -l)" -eq "$((before + 1))" ] || fail "download logs: $(ls -1 "$LOGS")"
steps=$(sed -n 's/^[0-9:.]* === \(.*\) on .*$/\1/p' "$LOGS"/*-download@*.log | tr '\n' '|')
[ "$steps" = "Connecting STB|Upload User Database|Download User Database|Upload User Database|" ] \
  || fail "download steps: $steps: $(cat "$LOGS"/*-download@*.log)"
grep -qx 'Result:    success: The UDB Data transfer successfully!' "$LOGS"/*-download@*.log \
  || fail "download log result: $(cat "$LOGS"/*-download@*.log)"

# A failed transfer ends with its failure text; a missing port with its error.
start_box --fault silence
"$CLI" connect --port "$PORT" --timing-scale 40 >/dev/null 2>&1 && fail "silent connect succeeded"
grep -qx 'Result:    failure: Error! Connect with the SetTopBox.' "$(last_log)" \
  || fail "failed log: $(cat "$(last_log)")"
"$CLI" connect --port /dev/sovrek-no-such-port >/dev/null 2>&1 && fail "missing port connect succeeded"
grep -q 'No such file or directory (/dev/sovrek-no-such-port)\.$' "$(last_log)" \
  || fail "missing port log: $(cat "$(last_log)")"
grep -qx 'Result:    the port could not be opened' "$(last_log)" \
  || fail "missing port result: $(cat "$(last_log)")"

# The newest 20 of the port stay; newer logs of another port do not count, and other files in
# the folder are left alone.
rm -f "$LOGS"/*
head_of() { printf 'Sovrek transfer log\nTime:      x\nPort:      %s\n' "$1"; }
for i in $(seq -w 0 24); do head_of /dev/sovrek-no-such-port >"$LOGS/20000101-0000$i-upload.log"; done
for i in $(seq -w 0 24); do head_of /dev/ttyUSB99 >"$LOGS/20991231-0000$i-upload@ttyUSB99.log"; done
echo mine >"$LOGS/notes.txt"
"$CLI" connect --port /dev/sovrek-no-such-port >/dev/null 2>&1
[ "$(grep -lx 'Port:      /dev/sovrek-no-such-port' "$LOGS"/*.log | wc -l)" -eq 20 ] \
  || fail "kept logs: $(ls -1 "$LOGS")"
[ "$(ls -1 "$LOGS"/*ttyUSB99.log | wc -l)" -eq 25 ] || fail "another port's logs were pruned"
[ -e "$LOGS/20000101-000004-upload.log" ] && fail "the port's oldest stayed"
[ -e "$LOGS/notes.txt" ] || fail "pruning deleted another file"
ours=$(ls -1 "$LOGS"/*-connect@sovrek-no-such-port.log) || fail "the newest log was pruned"
grep -qx 'Result:    the port could not be opened' "$ours" || fail "newest log: $(cat "$ours")"

# A log that cannot be written is said once, and the command goes on.
mkdir -p "$TMP/blocked"
echo file >"$TMP/blocked/sovrek"
start_box
XDG_CACHE_HOME="$TMP/blocked" "$CLI" download --port "$PORT" --timing-scale 4 "$TMP/up.UDB" \
  >/dev/null 2>"$TMP/err" || fail "download without a log: $(cat "$TMP/err")"
[ "$(grep -c 'transfer log' "$TMP/err")" -eq 1 ] || fail "said $(grep -c 'transfer log' "$TMP/err") times: $(cat "$TMP/err")"
grep -qxF "No transfer log is written: the folder '$TMP/blocked/sovrek/logs' cannot be made: Not a directory." \
  "$TMP/err" || fail "log problem: $(cat "$TMP/err")"

echo "cli_transfer_logs: all passed"
