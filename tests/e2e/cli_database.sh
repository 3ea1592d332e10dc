#!/usr/bin/env bash
# The database commands of sovrek-cli end to end: sample, info, export, bad input.
set -u
CLI="$1"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$CLI" make-sample "$TMP/sample.UDB" >/dev/null || fail "make-sample"
out=$("$CLI" info "$TMP/sample.UDB") || fail "info exit $?"
grep -q '^Format mark: *Sovrek 02.2i$' <<<"$out" || fail "info mark: $out"
grep -q '^Satellites: *6$' <<<"$out" || fail "info satellites: $out"
grep -q '^Radio channels: *30$' <<<"$out" || fail "info radio: $out"
grep -q '^Warnings: *none$' <<<"$out" || fail "info warnings: $out"

"$CLI" export-fdb "$TMP/sample.UDB" "$TMP/out.txt" >/dev/null || fail "export-fdb"
head -n 1 "$TMP/out.txt" | grep -q 'static char chd_UserDataVer\[\] = "UDB-2006-12-21.1";' \
  || fail "export first line"

printf 'not a database' >"$TMP/bad.UDB"
err=$("$CLI" info "$TMP/bad.UDB" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] || fail "bad file exit $rc"
[ "$(wc -l <<<"$err")" -eq 1 ] || fail "bad file error is not one line: $err"
grep -q 'format mark' <<<"$err" || fail "bad file error: $err"

"$CLI" info >/dev/null 2>&1; [ $? -eq 2 ] || fail "usage exit"
"$CLI" frobnicate >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown command exit"
echo "cli database: ok"
