#!/usr/bin/env bash
# `--json` of sovrek-cli: each command's stdout is one JSON document of its schema (checked by
# json_check.py with Python's json module), numbers as numbers, texts in UTF-8 whatever bytes
# the file, the name or the box gave; everything else goes to stderr.
set -u
CLI="$1"
SIM="$2"
CHECK="$(dirname "$0")/json_check.py"
TMP=$(mktemp -d)
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sim_box.sh"
cleanup() { sim_stop_all; wait 2>/dev/null; rm -rf "$TMP"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v python3 >/dev/null || fail "python3 is needed (scripts/install-deps.sh)"
export XDG_DATA_HOME="$TMP/data"

# Runs sovrek-cli with the arguments after "--", wants exit code $1 and checks its stdout as
# the JSON of command $2 with the member checks between.
json() {
  local rc_wanted="$1" command="$2" checks=()
  shift 2
  while [ "$1" != "--" ]; do checks+=("$1"); shift; done
  shift
  "$CLI" "$@" >"$TMP/out" 2>"$TMP/err"; local rc=$?
  [ "$rc" -eq "$rc_wanted" ] || fail "$* exit $rc: $(cat "$TMP/err")"
  python3 "$CHECK" "$command" "${checks[@]}" <"$TMP/out" || fail "$*"
}

"$CLI" make-sample "$TMP/sample.UDB" >/dev/null || fail "make-sample"
json 0 info file="\"$TMP/sample.UDB\"" formatMark='"Sovrek 02.2i"' \
  dataVersion='"UDB-2006-12-21.1"' satellites=6 transponders=48 tv=120 radio=30 unreadBytes=0 \
  warnings#0 \
  -- info --json "$TMP/sample.UDB"
json 0 check findings#0 -- check "$TMP/sample.UDB" --json

# TV channels 2 and 3 repeat the service ID of TV channel 1 on its transponder; channel 2's
# name is Korean in code page 949 with an escape byte. A transponder names satellite 99.
tv=$((36 + 6 * 24 + 48 * 16))
cp "$TMP/sample.UDB" "$TMP/odd.UDB"
put_bytes() { printf "$2" | dd of="$TMP/odd.UDB" bs=1 seek="$1" conv=notrunc status=none; }
put_bytes $((tv + 48 + 4)) '\001\000'
put_bytes $((tv + 96 + 4)) '\001\000'
put_bytes $((tv + 48 + 33)) '\273\347\260\372\033x\000'
json 1 check findings#2 findings.0.list='"tv"' findings.0.record=1 \
  findings.0.kind='"duplicateService"' 'findings.0.text~("사과'$'\x1b''x")' \
  findings.1.record=2 -- check --json "$TMP/odd.UDB"

# diff: equal files, then TV channel 2 renamed in Korean (code page 949).
cp "$TMP/sample.UDB" "$TMP/renamed.UDB"
printf '\273\347\260\372\000' | dd of="$TMP/renamed.UDB" bs=1 seek=$((tv + 48 + 33)) \
  conv=notrunc status=none
json 0 diff equal=true tables.tv.same=120 tables.tv.differences#0 \
  -- diff --json "$TMP/sample.UDB" "$TMP/sample.UDB"
json 1 diff equal=false tables.tv.same=119 tables.tv.changed=1 tables.tv.differences#1 \
  tables.tv.differences.0.kind='"changed"' tables.tv.differences.0.a=2 \
  tables.tv.differences.0.b=2 tables.tv.differences.0.moved=false \
  'tables.tv.differences.0.fields.0.b="사과"' tables.satellites.same=6 \
  -- diff --json "$TMP/sample.UDB" "$TMP/renamed.UDB"

# A file name that is no UTF-8: the bytes that are none become U+FFFD; info's numbers stay.
odd=$(printf 'x\xb1\xe2\xff')
cp "$TMP/sample.UDB" "$TMP/$odd.UDB"
json 0 info "file=\"$TMP/x"$'\ufffd\ufffd\ufffd'".UDB\"" tv=120 -- info --json "$TMP/$odd.UDB"

# Bad input: the message on stderr, nothing on stdout.
printf 'not a database' >"$TMP/bad.UDB"
for cmd in info check; do
  "$CLI" $cmd --json "$TMP/bad.UDB" >"$TMP/out" 2>"$TMP/err"; rc=$?
  [ "$rc" -eq 2 ] && [ ! -s "$TMP/out" ] && [ -s "$TMP/err" ] \
    || fail "$cmd --json on a bad file: exit $rc, out '$(cat "$TMP/out")'"
done

# A main image: the marker and sizes as numbers.
{ printf '7FE00000\n50'; for _ in $(seq 300); do printf ' 00'; done; printf '\n'; } >"$TMP/image.hex"
"$CLI" image-info "$TMP/image.hex" >"$TMP/text" || fail "image-info"
bytes=$(sed -n 's/^Image bytes: *//p' "$TMP/text")
block=$(sed -n 's/^Info block: *\([0-9]*\) bytes$/\1/p' "$TMP/text")
json 0 image-info marker=$((0x7FE00000)) imageBytes="$bytes" infoBlockBytes="$block" \
  "file=\"$TMP/image.hex\"" -- image-info --json "$TMP/image.hex"

# The box: connect, backups and ports, their chatter on stderr.
sim_start sim --udb "$TMP/sample.UDB" --out-dir "$TMP"
PORT=$SIM_PORT
"$CLI" connect --port "$PORT" --timing-scale 4 >"$TMP/text" 2>/dev/null || fail "connect"
field() { sed -n "s|^$1: *||p" "$TMP/text"; }
json 0 connect stbInfo='"SOVREK-STB-01"' loader='"02.2i"' \
  software="\"$(field S/W)\"" hardware="\"$(field H/W)\"" dataVersion="\"$(field 'Data Ver')\"" \
  featureTag="\"$(field 'Feature tag')\"" -- connect --json --port "$PORT" --timing-scale 4
"$CLI" connect --json --port "$TMP/no-such-port" >"$TMP/out" 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] && [ ! -s "$TMP/out" ] || fail "connect --json to no port: exit $rc, $(cat "$TMP/out")"

mkdir -p "$XDG_DATA_HOME/sovrek/backups"
json 0 backups '#0' -- backups --json
cp "$TMP/sample.UDB" "$XDG_DATA_HOME/sovrek/backups/SOVREK-STB-01-20260102-030405.UDB"
cp "$TMP/sample.UDB" "$XDG_DATA_HOME/sovrek/backups/OTHER-BOX-20260102-030405.UDB"
json 0 backups '#2' -- backups --json
# The box's identification goes to stderr: stdout is only the list of its backups.
json 0 backups '#1' 0.box='"SOVREK-STB-01"' 0.port='""' 0.station='""' 0.satellites=6 0.tv=120 0.radio=30 \
  0.dataVersion='"UDB-2006-12-21.1"' 0.time~2026-01-02 -- backups --json --port "$PORT" --timing-scale 4
grep -q '^STB Info: *SOVREK-STB-01$' "$TMP/err" || fail "backups --json --port: $(cat "$TMP/err")"

json 0 ports -- ports --json
json 0 ports '#1' 0.device="\"$PORT\"" 0.openable=true -- ports --json "$PORT"
echo "cli json: ok"
