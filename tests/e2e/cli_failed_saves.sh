#!/usr/bin/env bash
# Saves that fail on a real file system: a full disk and a read-only one (a small tmpfs in a
# private mount namespace), and a folder that is gone. Each must leave the old file as it
# was, leave no temporary file behind, exit with an error and name the cause.
# Skips the mount cases (exit 77) where unprivileged namespaces are not allowed.
set -u
CLI="$(realpath "$1")"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A folder that is gone.
mkdir "$TMP/gone"
err=$("$CLI" make-sample "$TMP/gone/x/db.UDB" 2>&1 >/dev/null); rc=$?
[ "$rc" -ne 0 ] || fail "path gone: exit 0"
grep -q 'No such file or directory' <<<"$err" || fail "path gone: $err"
[ -z "$(ls -A "$TMP/gone")" ] || fail "path gone: something was written"

# Runs a save inside a private mount namespace with a tmpfs of SIZE on $TMP/fs; the old
# file (the small sample) is there first. MODE: full or ro.
case_on_tmpfs() {
  local mode=$1 size=$2 expect=$3 what=$4
  mkdir -p "$TMP/fs"
  unshare -rm bash -s "$CLI" "$TMP" "$mode" "$size" "$what" >"$TMP/out" 2>&1 <<'INNER'
set -u
CLI=$1 TMP=$2 MODE=$3 SIZE=$4 WHAT=$5
mount -t tmpfs -o size="$SIZE" tmpfs "$TMP/fs" || exit 77
"$CLI" make-sample "$TMP/fs/db.UDB" >/dev/null || exit 90
cp "$TMP/fs/db.UDB" "$TMP/old.UDB"
[ "$MODE" = ro ] && { mount -o remount,ro "$TMP/fs" || exit 77; }
case "$WHAT" in
  udb) "$CLI" make-sample --full "$TMP/fs/db.UDB" >/dev/null ;;
  fdb) "$CLI" export-fdb "$TMP/old.UDB" "$TMP/fs/db.UDB" >/dev/null ;;
esac
echo "rc=$?"
cmp -s "$TMP/fs/db.UDB" "$TMP/old.UDB" && echo "old file intact"
echo "entries=$(ls -A "$TMP/fs" | wc -l)"
INNER
  local rc=$?
  [ "$rc" -eq 77 ] && { echo "skipped: $mode ($what), no private mounts here"; SKIPPED=1; return 0; }
  local out; out=$(cat "$TMP/out")
  grep -q '^rc=0$' <<<"$out" && fail "$mode $what: the failed save exited 0: $out"
  grep -q "$expect" <<<"$out" || fail "$mode $what: no '$expect' in: $out"
  grep -q '^old file intact$' <<<"$out" || fail "$mode $what: old file changed: $out"
  grep -q '^entries=1$' <<<"$out" || fail "$mode $what: leftover files: $out"
  echo "ok: $mode ($what)"
}

SKIPPED=0
case_on_tmpfs full 64k 'No space left on device' udb
case_on_tmpfs full 64k 'No space left on device' fdb
case_on_tmpfs ro 64k 'Read-only file system' udb
case_on_tmpfs ro 64k 'Read-only file system' fdb
[ "$SKIPPED" -eq 0 ] || exit 77
echo "cli failed saves: ok"
