#!/usr/bin/env bash
# sovrek-cli's link commands end to end against the simulated box on a pty.
set -u
CLI="$1"
SIM="$2"
TMP=$(mktemp -d)
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sim_box.sh"
cleanup() { sim_stop_all; wait 2>/dev/null; rm -rf "$TMP"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Downloads keep the box's database in the user's data folder first: a folder of the test's.
export XDG_DATA_HOME="$TMP/data"

# Starts the box with the given options; sets PORT to its pty.
start_box() {
  sim_start sim "$@" --out-dir "$TMP"
  PORT=$SIM_PORT
}

"$CLI" make-sample "$TMP/box.UDB" >/dev/null || fail "make-sample"
start_box --udb "$TMP/box.UDB"

out=$("$CLI" connect --port "$PORT" --timing-scale 4) || fail "connect exit $?"
grep -q '^STB Info: *SOVREK-STB-01$' <<<"$out" || fail "connect output: $out"
grep -q '^Loader: *02.2i$' <<<"$out" || fail "connect loader: $out"

out=$("$CLI" upload --port "$PORT" -o "$TMP/up.UDB" --timing-scale 4 2>"$TMP/err") \
  || fail "upload exit $?: $(cat "$TMP/err")"
grep -q 'The UDB Data transfer successfully!' <<<"$out" || fail "upload text: $out"
grep -q 'System Config Image Transfer Success!' "$TMP/err" || fail "upload progress: $(cat "$TMP/err")"
info=$("$CLI" info "$TMP/up.UDB") || fail "info of upload"
grep -q '^TV channels: *120$' <<<"$info" || fail "uploaded counts: $info"
grep -q '^Data version: *UDB-2006-12-21.1$' <<<"$info" || fail "uploaded version: $info"

out=$("$CLI" download --port "$PORT" "$TMP/up.UDB" --timing-scale 4 2>"$TMP/err") \
  || fail "download exit $?: $(cat "$TMP/err")"
grep -q 'The UDB Data transfer successfully!' <<<"$out" || fail "download text: $out"
cmp -s <(tail -c +29 "$TMP/up.UDB") <(tail -c +29 "$TMP/downloaded.UDB") \
  || fail "the box stored other tables than were sent"

# A box with another data version refuses the download before anything is sent.
start_box --data-version "OTHER-VERSION-01"
"$CLI" download --port "$PORT" "$TMP/up.UDB" --timing-scale 4 >/dev/null 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] || fail "data version refusal exit $rc"
grep -q 'Connected The STB Data-version is different from File Data-version.' "$TMP/err" \
  || fail "data version refusal text: $(cat "$TMP/err")"

# A box with another loader version refuses the upload.
start_box --loader "02.1a"
"$CLI" upload --port "$PORT" -o "$TMP/x.UDB" --timing-scale 4 >/dev/null 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] || fail "loader refusal exit $rc"
grep -q 'Need to Sovrek Loader Version : 02.2i' "$TMP/err" || fail "loader text: $(cat "$TMP/err")"
[ ! -e "$TMP/x.UDB" ] || fail "a refused upload wrote a file"

# An upload whose TV table arrives damaged: failure, and no file (an old one stays as it was).
start_box --udb "$TMP/box.UDB" --fault table-crc:2
printf 'old file' >"$TMP/old.UDB"
"$CLI" upload --port "$PORT" -o "$TMP/old.UDB" --timing-scale 4 >/dev/null 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] || fail "damaged upload exit $rc"
grep -q 'Nothing was saved.' "$TMP/err" || fail "damaged upload text: $(cat "$TMP/err")"
[ "$(cat "$TMP/old.UDB")" = "old file" ] || fail "a failed upload changed the output file"

# A silent box: the connect fails with its text.
start_box --fault silence
"$CLI" connect --port "$PORT" --timing-scale 40 >/dev/null 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] || fail "silent connect exit $rc"
grep -q 'Error! Connect with the SetTopBox.' "$TMP/err" || fail "silent text: $(cat "$TMP/err")"
# Then why, what to check and the ports there are, before the log's line.
[ "$(sed -n '/^Error! Connect with the SetTopBox.$/{n;p;}' "$TMP/err")" = \
  "Nothing came back on $PORT to 7 requests." ] || fail "silent reason: $(cat "$TMP/err")"
grep -q '^Check that the box is switched on and in standby, ' "$TMP/err" \
  || fail "silent remedy: $(cat "$TMP/err")"
grep -qE '^The box may hang on another port\. (Serial ports there are: .*|No serial port is there now: plug in the USB-serial adapter)\.$' \
  "$TMP/err" || fail "silent ports: $(cat "$TMP/err")"
log=$(sed -n 's/^The transfer log is \(.*\)\.$/\1/p' "$TMP/err")
[ -f "$log" ] && grep -q "Error! Connect with the SetTopBox." "$log" \
  || fail "a failed transfer names its log: $(cat "$TMP/err")"

# No such port: one clear line, exit 1.
"$CLI" connect --port /dev/sovrek-no-such-port >/dev/null 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] || fail "missing port exit $rc"
[ "$(grep -c 'No such file or directory' "$TMP/err")" -eq 1 ] || fail "missing port text: $(cat "$TMP/err")"

"$CLI" connect >/dev/null 2>&1; [ $? -eq 2 ] || fail "connect without --port"
echo "cli link: ok"
