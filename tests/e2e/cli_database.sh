#!/usr/bin/env bash
# The database commands of sovrek-cli end to end: sample, info, check, export, bad input.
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

out=$("$CLI" check "$TMP/sample.UDB"); rc=$?
[ "$rc" -eq 0 ] || fail "check of the sample exit $rc: $out"
[ -z "$out" ] || fail "check of the sample printed: $out"

# TV channels 2 and 3 repeat the service ID of TV channel 1 on its transponder; the name of
# channel 2 carries an escape sequence. The TV table starts at byte 36 + 6 * 24 + 48 * 16.
tv=$((36 + 6 * 24 + 48 * 16))
cp "$TMP/sample.UDB" "$TMP/repeats.UDB"
put_bytes() { printf "$2" | dd of="$TMP/repeats.UDB" bs=1 seek="$1" conv=notrunc status=none; }
put_bytes $((tv + 48 + 4)) '\001\000'
put_bytes $((tv + 96 + 4)) '\001\000'
put_bytes $((tv + 48 + 33)) 'Bad\033[2J\000'
out=$("$CLI" check "$TMP/repeats.UDB"); rc=$?
[ "$rc" -eq 1 ] || fail "check with findings exit $rc"
expected='TV channel 2 ("Bad\x1b[2J") repeats TV channel 1 ("News 24"): the same transponder (TP ID 1) and service ID (Program No 1).
TV channel 3 ("Movie Max") repeats TV channel 1 ("News 24"): the same transponder (TP ID 1) and service ID (Program No 1).'
[ "$out" = "$expected" ] || fail "check findings: $out"
"$CLI" info "$TMP/repeats.UDB" | grep -q '^Warnings: *none$' || fail "info counts a repeat"

"$CLI" export-fdb "$TMP/sample.UDB" "$TMP/out.txt" >/dev/null || fail "export-fdb"
head -n 1 "$TMP/out.txt" | grep -q 'static char chd_UserDataVer\[\] = "UDB-2006-12-21.1";' \
  || fail "export first line"

# Bytes after the configuration block are left unread, said by every command that loads the
# file, and not written back; a file too short for its counts is still refused.
cp "$TMP/sample.UDB" "$TMP/longer.UDB"
printf 'xyz' >>"$TMP/longer.UDB"
unread='3 bytes after the system configuration block were not read; a save writes the database without them.'
out=$("$CLI" info "$TMP/longer.UDB" 2>"$TMP/err"); rc=$?
[ "$rc" -eq 0 ] || fail "info of a longer file exit $rc: $(cat "$TMP/err")"
grep -q '^Satellites: *6$' <<<"$out" || fail "info of a longer file: $out"
grep -q '^Warnings: *1$' <<<"$out" || fail "info of a longer file counts: $out"
grep -qxF "  warning: $unread" <<<"$out" || fail "info of a longer file warning: $out"
[ ! -s "$TMP/err" ] || fail "info of a longer file says it twice: $(cat "$TMP/err")"
json=$("$CLI" info "$TMP/longer.UDB" --json) || fail "info --json of a longer file"
grep -qF '"unreadBytes": 3' <<<"$json" || fail "info --json unreadBytes: $json"
grep -qF "\"warnings\": [\"$unread\"]" <<<"$json" || fail "info --json warnings: $json"
"$CLI" info "$TMP/sample.UDB" --json | grep -qF '"unreadBytes": 0' || fail "exact file unreadBytes"
for cmd in "check $TMP/longer.UDB" "export-fdb $TMP/longer.UDB $TMP/longer.txt" \
           "export-csv $TMP/longer.UDB $TMP/csv" "diff $TMP/sample.UDB $TMP/longer.UDB" \
           "merge $TMP/longer.UDB $TMP/sample.UDB -o $TMP/merged.UDB"; do
  mkdir -p "$TMP/csv"
  # shellcheck disable=SC2086
  "$CLI" $cmd >/dev/null 2>"$TMP/err"; rc=$?
  [ "$rc" -eq 0 ] || fail "$cmd exit $rc: $(cat "$TMP/err")"
  [ "$(cat "$TMP/err")" = "sovrek-cli: warning: $TMP/longer.UDB: $unread" ] \
    || fail "$cmd warning: $(cat "$TMP/err")"
done
cmp -s "$TMP/merged.UDB" "$TMP/sample.UDB" || fail "the merge wrote the unread bytes"
head -c -1 "$TMP/sample.UDB" >"$TMP/short.UDB"
err=$("$CLI" info "$TMP/short.UDB" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] || fail "short file exit $rc"
grep -q 'inside the system configuration block' <<<"$err" || fail "short file error: $err"

printf 'not a database' >"$TMP/bad.UDB"
err=$("$CLI" info "$TMP/bad.UDB" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] || fail "bad file exit $rc"
[ "$(wc -l <<<"$err")" -eq 1 ] || fail "bad file error is not one line: $err"
grep -q 'format mark' <<<"$err" || fail "bad file error: $err"

err=$("$CLI" check "$TMP/bad.UDB" 2>&1 >/dev/null); rc=$?
[ "$rc" -eq 2 ] || fail "check of a bad file exit $rc"
grep -q 'format mark' <<<"$err" || fail "check of a bad file error: $err"
"$CLI" check "$TMP/missing.UDB" >/dev/null 2>&1; rc=$?
[ "$rc" -eq 2 ] || fail "check of a missing file exit $rc"
"$CLI" check >/dev/null 2>&1; [ $? -eq 2 ] || fail "check usage exit"
"$CLI" --help | grep -q '^  sovrek-cli check FILE.UDB ' || fail "check missing in the usage"

"$CLI" info >/dev/null 2>&1; [ $? -eq 2 ] || fail "usage exit"
"$CLI" frobnicate >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown command exit"
echo "cli database: ok"
