#!/usr/bin/env bash
# sovrek-cli diff and merge end to end: exit codes, the report, the JSON document, bad input.
set -u
CLI="$1"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The TV table of the small sample starts at byte 36 + 6 * 24 + 48 * 16; names at byte 33.
tv=$((36 + 6 * 24 + 48 * 16))
put_bytes() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

"$CLI" make-sample "$TMP/a.UDB" >/dev/null || fail "make-sample"
"$CLI" make-sample --full "$TMP/full.UDB" >/dev/null || fail "make-sample --full"

out=$("$CLI" diff "$TMP/a.UDB" "$TMP/a.UDB"); rc=$?
[ "$rc" -eq 0 ] || fail "identical exit $rc: $out"
grep -q '^TV channels: 120 same, 0 changed, 0 moved, 0 only in A, 0 only in B$' <<<"$out" \
  || fail "identical counts: $out"
[ "$(tail -n 1 <<<"$out")" = "The databases are equal." ] || fail "identical verdict: $out"
"$CLI" diff "$TMP/full.UDB" "$TMP/full.UDB" >/dev/null || fail "full identical exit $?"

# B: TV channel 2 renamed to a code page 949 name, channel 3 renamed with an escape sequence,
# channel 5's video PID changed; the configuration block differs too.
cp "$TMP/a.UDB" "$TMP/b.UDB"
put_bytes "$TMP/b.UDB" $((tv + 48 + 33)) '\264\272\275\272\000'
put_bytes "$TMP/b.UDB" $((tv + 96 + 33)) 'Bad\033[2J\000'
put_bytes "$TMP/b.UDB" $((tv + 4 * 48 + 8)) '\377\001'
size=$(stat -c %s "$TMP/b.UDB")
put_bytes "$TMP/b.UDB" $((size - 1)) '\125'
out=$("$CLI" diff "$TMP/a.UDB" "$TMP/b.UDB"); rc=$?
[ "$rc" -eq 1 ] || fail "different exit $rc: $out"
grep -q '^TV channels: 117 same, 3 changed, 0 moved, 0 only in A, 0 only in B$' <<<"$out" \
  || fail "different counts: $out"
grep -q $'^  changed    A 2     B 2     "[^"]*": Service Name [^>]* -> \xb4\xba\xbd\xba$' <<<"$out" \
  || fail "CP949 name line: $out"
grep -qF 'Service Name Movie Max -> Bad\x1b[2J' <<<"$out" || fail "escaped name: $out"
grep -q '^  changed    A 5 .*: Video PID [0-9]* -> 511$' <<<"$out" || fail "PID line: $out"
grep -q '^System configuration: different$' <<<"$out" || fail "configuration: $out"
[ "$(tail -n 1 <<<"$out")" = "The databases differ." ] || fail "verdict: $out"

"$CLI" diff "$TMP/a.UDB" "$TMP/b.UDB" --json >"$TMP/diff.json"; rc=$?
[ "$rc" -eq 1 ] || fail "--json exit $rc"
python3 - "$TMP/diff.json" <<'PY' || fail "JSON: $(cat "$TMP/diff.json")"
import json, sys
d = json.load(open(sys.argv[1], encoding="utf-8"))
assert d["equal"] is False and d["systemConfigurationSame"] is False, d
tv = d["tables"]["tv"]
assert (tv["same"], tv["changed"], tv["moved"], tv["onlyA"], tv["onlyB"]) == (117, 3, 0, 0, 0), tv
first = tv["differences"][0]
assert (first["kind"], first["a"], first["b"]) == ("changed", 2, 2), first
assert first["fields"] == [{"column": "Service Name", "a": first["name"], "b": "\ub274\uc2a4"}], first
assert tv["differences"][1]["fields"][0]["b"] == "Bad\x1b[2J", tv
assert tv["differences"][2]["fields"][0]["column"] == "Video PID", tv
assert d["tables"]["satellites"]["same"] == 6 and d["tables"]["radio"]["differences"] == []
PY
"$CLI" diff "$TMP/a.UDB" "$TMP/a.UDB" --json | python3 -c \
  'import json, sys; d = json.load(sys.stdin); assert d["equal"] is True, d' \
  || fail "equal JSON"

# Favourite groups are named: TV channel 4 in group Movie in A, in Movie and News in B (with
# its video PID changed too, which once hid the groups' change).
set_favorite() {
  python3 - "$1" "$2" "$3" <<'PY'
import sys
path, at, mask = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
data = bytearray(open(path, "rb").read())
word = int.from_bytes(data[at:at + 4], "little")
word = (word & ~(0xFF << 17)) | (mask << 17)
data[at:at + 4] = word.to_bytes(4, "little")
open(path, "wb").write(data)
PY
}
cp "$TMP/a.UDB" "$TMP/fa.UDB"
set_favorite "$TMP/fa.UDB" $((tv + 3 * 48 + 16)) 1
cp "$TMP/fa.UDB" "$TMP/fb.UDB"
set_favorite "$TMP/fb.UDB" $((tv + 3 * 48 + 16)) 3
put_bytes "$TMP/fb.UDB" $((tv + 3 * 48 + 8)) 'X'
out=$("$CLI" diff "$TMP/fa.UDB" "$TMP/fb.UDB"); rc=$?
[ "$rc" -eq 1 ] || fail "favourites exit $rc: $out"
grep -q '^  changed    A 4 .*: Video PID [0-9]* -> 600; Favorite Movie -> Movie+News$' <<<"$out" \
  || fail "favourite groups line: $out"
grep -q 'other byte' <<<"$out" && fail "favourite groups as bytes: $out"
"$CLI" diff "$TMP/fa.UDB" "$TMP/fb.UDB" --json | python3 -c '
import json, sys
d = json.load(sys.stdin)
fields = d["tables"]["tv"]["differences"][0]["fields"]
assert fields[1] == {"column": "Favorite", "a": "Movie", "b": "Movie+News"}, fields
' || fail "favourite groups in JSON"

printf 'not a database' >"$TMP/bad.UDB"
err=$("$CLI" diff "$TMP/a.UDB" "$TMP/bad.UDB" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] || fail "bad file exit $rc"
grep -q 'bad.UDB: .*format mark' <<<"$err" || fail "bad file error: $err"
"$CLI" diff "$TMP/missing.UDB" "$TMP/a.UDB" >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "missing file exit $rc"
"$CLI" diff "$TMP/a.UDB" >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "usage exit $rc"
"$CLI" diff "$TMP/a.UDB" "$TMP/a.UDB" --frob >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "unknown option exit $rc"
"$CLI" --help | grep -q '^  sovrek-cli diff A.UDB B.UDB ' || fail "diff missing in the usage"

# merge: B has a TV channel A lacks (channel 3 with a new service ID and name) and channel 5
# with another video PID. The taken channel goes to the end of A's list (moved against B).
cp "$TMP/a.UDB" "$TMP/m.UDB"
put_bytes "$TMP/m.UDB" $((tv + 2 * 48 + 4)) '\140\352'
put_bytes "$TMP/m.UDB" $((tv + 2 * 48 + 33)) 'Extra\000'
put_bytes "$TMP/m.UDB" $((tv + 4 * 48 + 8)) '\377\001'
out=$("$CLI" merge "$TMP/a.UDB" "$TMP/m.UDB" -o "$TMP/out.UDB"); rc=$?
[ "$rc" -eq 0 ] || fail "merge exit $rc: $out"
grep -q '^TV channels: *1 added, 0 changed$' <<<"$out" || fail "merge counts: $out"
grep -q "^Wrote $TMP/out.UDB: 6 satellites, 48 transponders, 121 TV and 30 radio channels.$" \
  <<<"$out" || fail "merge wrote: $out"
"$CLI" check "$TMP/out.UDB" >/dev/null || fail "merged database has findings"
out=$("$CLI" diff "$TMP/out.UDB" "$TMP/m.UDB"); rc=$?
grep -q '^TV channels: 118 same, 1 changed, 1 moved, 1 only in A, 0 only in B$' <<<"$out" \
  || fail "after only-b: $out"
"$CLI" merge "$TMP/a.UDB" "$TMP/m.UDB" -o "$TMP/out.UDB" --take all --tables tv,radio \
  >/dev/null || fail "merge --take all"
out=$("$CLI" diff "$TMP/out.UDB" "$TMP/m.UDB"); rc=$?
grep -q '^TV channels: 119 same, 0 changed, 1 moved, 1 only in A, 0 only in B$' <<<"$out" \
  || fail "after all: $out"
"$CLI" merge "$TMP/a.UDB" "$TMP/m.UDB" -o "$TMP/out.UDB" --take changed --tables sat \
  | grep -q '^TV channels: *0 added, 0 changed$' || fail "merge of satellites took channels"

# A full TV table has no room for B's extra channel: refused, nothing written.
cp "$TMP/full.UDB" "$TMP/full-b.UDB"
put_bytes "$TMP/full-b.UDB" $((36 + 254 * 24 + 1536 * 16 + 4)) '\140\352'
put_bytes "$TMP/full-b.UDB" $((36 + 254 * 24 + 1536 * 16 + 33)) 'Extra\000'
rm -f "$TMP/out.UDB"
err=$("$CLI" merge "$TMP/full.UDB" "$TMP/full-b.UDB" -o "$TMP/out.UDB" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 1 ] || fail "full merge exit $rc: $err"
grep -q 'merge refused: No room for 1 more TV channels' <<<"$err" || fail "full merge: $err"
[ ! -e "$TMP/out.UDB" ] || fail "refused merge wrote its output"

"$CLI" merge "$TMP/a.UDB" "$TMP/m.UDB" >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "merge without -o exit $rc"
"$CLI" merge "$TMP/a.UDB" "$TMP/m.UDB" -o "$TMP/o.UDB" --tables tv,frob >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "merge --tables frob exit $rc"
"$CLI" merge "$TMP/a.UDB" "$TMP/m.UDB" -o "$TMP/o.UDB" --take some >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "merge --take some exit $rc"
"$CLI" merge "$TMP/a.UDB" "$TMP/bad.UDB" -o "$TMP/o.UDB" >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "merge of a bad file exit $rc"
cp "$TMP/a.UDB" "$TMP/keep.UDB"
"$CLI" merge "$TMP/keep.UDB" "$TMP/m.UDB" -o "$TMP/keep.UDB" >/dev/null 2>&1; rc=$?
[ "$rc" -eq 1 ] || fail "merge onto its input exit $rc"
cmp -s "$TMP/a.UDB" "$TMP/keep.UDB" || fail "merge onto its input changed it"
[ ! -e "$TMP/o.UDB" ] || fail "a refused merge wrote its output"

echo "cli compare: ok"
