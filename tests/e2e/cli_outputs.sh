#!/usr/bin/env bash
# Where sovrek-cli's output files land: never over the command's own input, through symbolic
# links onto the file they name, in place on devices and FIFOs, refused with the system's
# reason where they cannot be written, and for an upload before the box is asked anything.
# As root, system paths (/dev/null, /dev/stdout) are replaced by a mknod copy and /dev/fd/1:
# a faulty write would otherwise replace the system's own nodes.
set -u
CLI="$(realpath "$1")"
SIM="$(realpath "$2")"
TMP=$(mktemp -d)
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sim_box.sh"
cleanup() {
  sim_stop_all
  wait 2>/dev/null
  chmod -R u+w "$TMP" 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
ROOT=0; [ "$(id -u)" -eq 0 ] && ROOT=1

if [ "$ROOT" -eq 1 ]; then
  NULLDEV="$TMP/null"
  mknod -m 666 "$NULLDEV" c 1 3 || fail "mknod as root"
  STDOUT_NAME=/dev/fd/1
else
  NULLDEV=/dev/null
  STDOUT_NAME=/dev/stdout
fi

# Runs the CLI; sets RC, OUT, ERR.
run() {
  "$CLI" "$@" >"$TMP/out" 2>"$TMP/err"; RC=$?
  OUT=$(cat "$TMP/out"); ERR=$(cat "$TMP/err")
}
# The refusal is one line naming FILE and REASON, with exit 1.
refused() {
  local file=$1 reason=$2 what=$3
  [ "$RC" -eq 1 ] || fail "$what: exit $RC ($ERR)"
  [ "$(wc -l <<<"$ERR")" -eq 1 ] || fail "$what: not one line: $ERR"
  grep -qF "'$file'" <<<"$ERR" || fail "$what: the file is not named: $ERR"
  grep -qF "$reason" <<<"$ERR" || fail "$what: no '$reason' in: $ERR"
}

"$CLI" make-sample "$TMP/in.UDB" >/dev/null || fail "make-sample"
cp "$TMP/in.UDB" "$TMP/in.orig"
ln "$TMP/in.UDB" "$TMP/hard.UDB"
ln -s in.UDB "$TMP/soft.UDB"
mkdir "$TMP/sub"

# export-fdb onto its own input, by every name that leads there.
for out in "$TMP/in.UDB" "$TMP/sub/../in.UDB" "$TMP/hard.UDB" "$TMP/soft.UDB"; do
  run export-fdb "$TMP/in.UDB" "$out"
  refused "$out" "being read" "export-fdb onto $out"
  cmp -s "$TMP/in.UDB" "$TMP/in.orig" || fail "export-fdb onto $out changed the input"
done
[ -L "$TMP/soft.UDB" ] || fail "the link to the input is gone"

# A symbolic link: the file it names is replaced, the link stays.
mkdir "$TMP/data" "$TMP/links"
echo old >"$TMP/data/fdb.txt"
ln -s ../data/fdb.txt "$TMP/links/fdb.txt"
run export-fdb "$TMP/in.UDB" "$TMP/links/fdb.txt"
[ "$RC" -eq 0 ] || fail "export-fdb through a link: $ERR"
[ -L "$TMP/links/fdb.txt" ] || fail "export-fdb replaced the link"
grep -q 'chd_satNum' "$TMP/data/fdb.txt" || fail "export-fdb did not reach the linked file"
[ "$(ls -A "$TMP/data" | wc -l)" -eq 1 ] || fail "export-fdb left a temporary file"

# Devices and the standard output are written in place.
run make-sample "$NULLDEV"
[ "$RC" -eq 0 ] || fail "make-sample onto a null device: $ERR"
[ -c "$NULLDEV" ] || fail "make-sample replaced the null device"
run export-fdb "$TMP/in.UDB" "$NULLDEV"
[ "$RC" -eq 0 ] || fail "export-fdb onto a null device: $ERR"
[ -c "$NULLDEV" ] || fail "export-fdb replaced the null device"
"$CLI" make-sample "$STDOUT_NAME" >"$TMP/stdout.bin" 2>"$TMP/err" \
  || fail "make-sample onto $STDOUT_NAME: $(cat "$TMP/err")"
cmp -s -n "$(stat -c %s "$TMP/in.UDB")" "$TMP/stdout.bin" "$TMP/in.UDB" \
  || fail "make-sample onto $STDOUT_NAME: not the database"

# A FIFO with a reader gets the bytes; without one it is refused at once, not waited on.
mkfifo "$TMP/fifo"
cat "$TMP/fifo" >"$TMP/fifo.out" &
reader=$!
# Until the reader has the FIFO open, a writer is refused like one without a reader: try again
# (a refusal writes nothing) until the reader is there, for at most 10 s.
for _ in $(seq 200); do
  run make-sample "$TMP/fifo"
  [ "$RC" -eq 0 ] && break
  grep -qF "No such device or address" <<<"$ERR" || break
  sleep 0.05
done
if [ "$RC" -ne 0 ]; then
  kill "$reader" 2>/dev/null
  fail "make-sample into a FIFO: $ERR"
fi
wait "$reader"
[ -p "$TMP/fifo" ] || fail "make-sample replaced the FIFO"
cmp -s "$TMP/fifo.out" "$TMP/in.UDB" || fail "the FIFO's reader got other bytes"
run make-sample "$TMP/fifo"
refused "$TMP/fifo" "No such device or address" "a FIFO without a reader"

# A folder is no file.
run make-sample "$TMP/sub"
refused "$TMP/sub" "Is a directory" "make-sample onto a folder"

# upload -o: the target is checked before anything is asked of the box (its log stays empty).
sim_start sim --udb "$TMP/in.UDB" --log "$TMP/sim.log"
PORT=$SIM_PORT
sleep 0.2
LOG_LINES=$(wc -l <"$TMP/sim.log")
for bad in "$TMP/sub:Is a directory" "$TMP/gone/up.UDB:No such file or directory" \
           "$PORT:being read"; do
  out=${bad%%:*} reason=${bad#*:}
  run upload --port "$PORT" --timing-scale 4 -o "$out"
  refused "$out" "$reason" "upload -o $out"
done
if [ "$ROOT" -eq 0 ]; then
  mkdir "$TMP/ro" && chmod 555 "$TMP/ro"
  run upload --port "$PORT" --timing-scale 4 -o "$TMP/ro/up.UDB"
  refused "$TMP/ro/up.UDB" "Permission denied" "upload into a read-only folder"
fi
[ "$(wc -l <"$TMP/sim.log")" -eq "$LOG_LINES" ] \
  || fail "a refused upload talked to the box: $(tail -n +"$((LOG_LINES + 1))" "$TMP/sim.log")"
ln -s in.UDB "$TMP/up-link.UDB"
echo old >"$TMP/up-target.UDB"
ln -sf up-target.UDB "$TMP/up-link.UDB"
run upload --port "$PORT" --timing-scale 4 -o "$TMP/up-link.UDB"
[ "$RC" -eq 0 ] || fail "upload through a link: $ERR"
[ -L "$TMP/up-link.UDB" ] || fail "upload replaced the link"
cmp -s <(tail -c +29 "$TMP/up-target.UDB") <(tail -c +29 "$TMP/in.UDB") \
  || fail "upload did not reach the linked file"
run upload --port "$PORT" --timing-scale 4 -o "$NULLDEV"
[ "$RC" -eq 0 ] || fail "upload onto a null device: $ERR"
[ -c "$NULLDEV" ] || fail "upload replaced the null device"

# mpeg-encode: the C file is what it is for, so one that cannot be written fails it; a
# picture named like an output is never destroyed.
ffmpeg -v error -y -f lavfi -i testsrc=size=64x48 -frames:v 1 "$TMP/pic.tga" </dev/null \
  || fail "ffmpeg"
mkdir "$TMP/enc" "$TMP/enc/pic.c"
run mpeg-encode "$TMP/pic.tga" --out-dir "$TMP/enc"
[ "$RC" -eq 1 ] || fail "mpeg-encode with an unwritable C file: exit $RC"
grep -q "Couldn't open source file: .*Is a directory" <<<"$ERR" \
  || fail "mpeg-encode C file reason: $ERR"
cp "$TMP/pic.tga" "$TMP/enc/copy.mpg"
cp "$TMP/pic.tga" "$TMP/enc/copy.orig"
run mpeg-encode "$TMP/enc/copy.mpg"
[ "$RC" -eq 1 ] || fail "mpeg-encode onto its own picture: exit $RC"
grep -qF "being read" <<<"$ERR" || fail "mpeg-encode onto its own picture: $ERR"
cmp -s "$TMP/enc/copy.mpg" "$TMP/enc/copy.orig" || fail "mpeg-encode destroyed its picture"

# A read-only output folder names the system's reason (a read-only tmpfs in a private mount
# namespace, which root cannot write either).
mkdir "$TMP/rofs"
unshare -rm bash -s "$CLI" "$TMP" >"$TMP/ro.out" 2>&1 <<'INNER'
CLI=$1 TMP=$2
mount -t tmpfs -o size=64k,ro tmpfs "$TMP/rofs" || exit 77
"$CLI" mpeg-encode "$TMP/pic.tga" --out-dir "$TMP/rofs"
echo "rc=$?"
INNER
if [ $? -eq 77 ]; then
  echo "skipped: read-only output folder, no private mounts here"
else
  grep -q '^rc=1$' "$TMP/ro.out" || fail "mpeg-encode into a read-only folder: $(cat "$TMP/ro.out")"
  grep -qF "'$TMP/rofs': Read-only file system" "$TMP/ro.out" \
    || fail "mpeg-encode read-only reason: $(cat "$TMP/ro.out")"
fi
echo "cli outputs: ok"
