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
assert d["equal"] is False and d["system_configuration_same"] is False, d
tv = d["tables"]["tv"]
assert (tv["same"], tv["changed"], tv["moved"], tv["only_a"], tv["only_b"]) == (117, 3, 0, 0, 0), tv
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

echo "cli compare: ok"
