#!/usr/bin/env bash
# sovrek-cli ports: the list, one port on a pty (free and held by another program), a missing
# device; and the check every transfer makes first on a held port.
set -u
CLI="$1"
SIM="$2"
TMP=$(mktemp -d)
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sim_box.sh"
HOLDER=""
cleanup() {
  [ -n "$HOLDER" ] && kill "$HOLDER" 2>/dev/null
  sim_stop_all
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_CACHE_HOME="$TMP/cache" XDG_DATA_HOME="$TMP/data"

sim_start sim --out-dir "$TMP"
PORT=$SIM_PORT

# The list: exit 0 whatever this machine has; a block per port or the sentence for none.
out=$("$CLI" ports 2>"$TMP/err") || fail "ports exit $?: $(cat "$TMP/err")"
if [ "$out" != "No serial ports found." ]; then
  grep -q '^/dev/tty' <<<"$out" || fail "ports list: $out"
  grep -q '^  Access: *can be opened$\|^  Access: *cannot be opened (' <<<"$out" || fail "ports access: $out"
fi
grep -q '/dev/pts/' <<<"$out" && fail "pseudo-terminals are listed: $out"
json=$("$CLI" ports --json) || fail "ports --json exit $?"
[[ "$json" == \[* && "$json" == *\] ]] || fail "ports --json is no array: $json"

# One free pty, as a word or with --port.
for args in "$PORT" "--port $PORT"; do
  # shellcheck disable=SC2086
  out=$("$CLI" ports $args 2>"$TMP/err") || fail "ports $args exit $?: $(cat "$TMP/err")"
  [ "$(head -n1 <<<"$out")" = "$PORT" ] || fail "ports $args head: $out"
  grep -q '^  Description: *pseudo-terminal$' <<<"$out" || fail "ports $args description: $out"
  grep -q '^  Access: *can be opened$' <<<"$out" || fail "ports $args access: $out"
done
json=$("$CLI" ports "$PORT" --json) || fail "ports --json of the pty exit $?"
grep -q "^{\"device\":\"$PORT\",\"name\":\"[0-9]*\",\"description\":\"pseudo-terminal\",.*\"openable\":true,\"error\":\"\",\"reason\":\"\"" <<<"$json" \
  || fail "ports --json of the pty: $json"
if command -v jq >/dev/null; then
  [ "$(jq -r '.[0].openable' <<<"$json")" = "true" ] || fail "jq reads no port: $json"
fi

# Held by another program: an open descriptor with an exclusive lock, as a transfer holds it
# (a subshell that locks it and becomes `sleep`).
# Waits until the subshell has become `sleep` (before that the shell and flock hold it too).
( exec 9<>"$PORT"; flock -n 9 && exec sleep 60 ) &
HOLDER=$!
for _ in $(seq 100); do
  out=$("$CLI" ports "$PORT" 2>"$TMP/err"); rc=$?
  [ "$rc" -eq 1 ] && grep -q "held by sleep (pid $HOLDER)\.$" <<<"$out" && break
  sleep 0.05
done
[ "$rc" -eq 1 ] || fail "held pty exit $rc"
grep -q '^  Access: *cannot be opened (Device or resource busy)$' <<<"$out" || fail "held access: $out"
grep -q "^  Reason: *$PORT is held by sleep (pid $HOLDER)\.$" <<<"$out" || fail "held reason: $out"
grep -q '^  Remedy: *Close that program (or end it) and try again\.$' <<<"$out" || fail "held remedy: $out"
json=$("$CLI" ports --json --port "$PORT")
grep -q "\"openable\":false,\"error\":\"Device or resource busy\"" <<<"$json" || fail "held json: $json"
grep -q "\"heldBy\":\[{\"pid\":$HOLDER,\"program\":\"sleep\"}\]" <<<"$json" || fail "held json holders: $json"

# A transfer to the held port says the same before it opens anything, once, after today's text.
"$CLI" connect --port "$PORT" >/dev/null 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] || fail "connect to a held port exit $rc"
grep -qx "Serial Communication Device Error: Device or resource busy ($PORT)." "$TMP/err" \
  || fail "held connect first line: $(cat "$TMP/err")"
grep -qx 'Another program holds this port: close it and try again.' "$TMP/err" \
  || fail "held connect remedy of before: $(cat "$TMP/err")"
grep -qx "$PORT is held by sleep (pid $HOLDER). Close that program (or end it) and try again." "$TMP/err" \
  || fail "held connect reason: $(cat "$TMP/err")"
[ "$(grep -c 'Device or resource busy' "$TMP/err")" -eq 1 ] || fail "held connect said it twice: $(cat "$TMP/err")"
kill "$HOLDER"; wait "$HOLDER" 2>/dev/null; HOLDER=""

# Free again: the connect goes through.
"$CLI" connect --port "$PORT" --timing-scale 4 >/dev/null 2>"$TMP/err" || fail "connect after release: $(cat "$TMP/err")"

# A missing device: said so, exit 1, nothing on stdout.
out=$("$CLI" ports /dev/sovrek-no-such-port 2>"$TMP/err"); rc=$?
[ "$rc" -eq 1 ] || fail "missing device exit $rc"
[ -z "$out" ] || fail "missing device printed: $out"
grep -qx 'sovrek-cli: /dev/sovrek-no-such-port: no such device' "$TMP/err" || fail "missing device text: $(cat "$TMP/err")"

# Usage errors.
"$CLI" ports a b >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "two devices exit $rc"
"$CLI" ports "$PORT" --port "$PORT" >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "a device twice exit $rc"
"$CLI" ports --bogus >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "unknown option exit $rc"

echo "cli_ports: all passed"
