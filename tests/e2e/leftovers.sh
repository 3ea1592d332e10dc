#!/usr/bin/env bash
# Killing sovrek or sovrek-cli leaves no child process and no temporary folder behind:
# sovrek-cli in the middle of an encode (a slow stand-in encoder), sovrek --demo (the
# simulated box and its folder) and sovrek showing the message about a damaged file, by
# SIGTERM, SIGINT, SIGHUP and SIGKILL.
set -u
SOVREK="$1"
CLI="$2"
TMP=$(mktemp -d)
STARTED=()
cleanup() {
  for p in "${STARTED[@]}"; do kill -KILL "$p" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# True while the process runs (a zombie has ended: it only waits for its parent to reap it).
alive() {
  local state
  state=$(sed -n 's/^State:[[:space:]]*\([A-Z]\).*/\1/p' "/proc/$1/status" 2>/dev/null)
  [ -n "$state" ] && [ "$state" != Z ]
}
# Waits up to five seconds for the process to end.
gone() {
  for _ in $(seq 100); do alive "$1" || return 0; sleep 0.05; done
  return 1
}
# The process ids whose parent is $1.
children() {
  local stat
  for stat in /proc/[0-9]*/stat; do
    awk -v p="$1" '{ sub(/^.*\) /, ""); if ($2 == p) { split(FILENAME, f, "/"); print f[3] } }' \
      "$stat" 2>/dev/null
  done
}

# --- sovrek-cli in the middle of an encode ---------------------------------------------------
# The command line tool looks for menc beside itself first: a copy of it in a folder with a
# stand-in that never finishes.
mkdir -p "$TMP/bin"
cp "$CLI" "$TMP/bin/sovrek-cli"
cat >"$TMP/bin/menc" <<'SCRIPT'
#!/bin/sh
echo $$ > "$(dirname "$0")/menc.pid"
exec sleep 60
SCRIPT
chmod +x "$TMP/bin/menc"
# An 8x8 uncompressed 24-bit Targa picture.
{ printf '\0\0\2\0\0\0\0\0\0\0\0\0\10\0\10\0\30\40'; head -c 192 /dev/zero; } >"$TMP/p.tga"

for sig in TERM INT HUP KILL; do
  rm -f "$TMP/bin/menc.pid"
  "$TMP/bin/sovrek-cli" mpeg-encode "$TMP/p.tga" --out-dir "$TMP" >/dev/null 2>"$TMP/cli.err" &
  cli=$!
  STARTED+=("$cli")
  for _ in $(seq 200); do [ -s "$TMP/bin/menc.pid" ] && break; sleep 0.05; done
  [ -s "$TMP/bin/menc.pid" ] || fail "the encoder did not start: $(cat "$TMP/cli.err")"
  enc=$(cat "$TMP/bin/menc.pid")
  STARTED+=("$enc")
  kill -"$sig" "$cli"
  gone "$cli" || fail "sovrek-cli did not end on SIG$sig"
  wait "$cli" 2>/dev/null
  gone "$enc" || fail "the encoder outlived sovrek-cli killed by SIG$sig"
done

# --- sovrek --demo ---------------------------------------------------------------------------
# Its own temporary and settings folders, so folders of other runs are not looked at.
export TMPDIR="$TMP/tmp" XDG_CONFIG_HOME="$TMP/config" QT_QPA_PLATFORM=offscreen
mkdir -p "$TMPDIR"

# Starts the demo; sets APP, BOX (stb-sim's pid) and DIR (the demo's folder).
start_demo() {
  "$SOVREK" --demo >"$TMP/app.out" 2>"$TMP/app.err" &
  APP=$!
  STARTED+=("$APP")
  BOX=""
  DIR=""
  for _ in $(seq 300); do
    BOX=$(children "$APP" | head -n 1)
    DIR=$(ls -d "$TMPDIR/sovrek-demo-$APP-"* 2>/dev/null | head -n 1)
    [ -n "$BOX" ] && [ -n "$DIR" ] && [ -e "$DIR/Sample.UDB" ] && break
    sleep 0.05
  done
  [ -n "$BOX" ] && [ -n "$DIR" ] || fail "sovrek --demo did not start: $(cat "$TMP/app.err")"
  STARTED+=("$BOX")
  grep -q stb-sim "/proc/$BOX/cmdline" || fail "the demo's child is not the box"
  # Let the window come up, so the signal arrives in the event loop.
  sleep 0.5
}

for sig in TERM INT HUP; do
  start_demo
  kill -"$sig" "$APP"
  gone "$APP" || fail "sovrek did not end on SIG$sig"
  wait "$APP" 2>/dev/null
  gone "$BOX" || fail "stb-sim outlived sovrek ended by SIG$sig"
  [ ! -e "$DIR" ] || fail "SIG$sig left the demo's folder $DIR"
done

# A database named on the command line that cannot be opened: its message runs before the
# main event loop, and a stop signal taken there must still end the program.
head -c 300 /dev/urandom >"$TMP/damaged.UDB"
for sig in TERM INT HUP; do
  "$SOVREK" "$TMP/damaged.UDB" >"$TMP/app.out" 2>"$TMP/app.err" &
  APP=$!
  STARTED+=("$APP")
  # Let the message come up.
  sleep 1
  alive "$APP" || fail "sovrek with a damaged file ended by itself: $(cat "$TMP/app.err")"
  kill -"$sig" "$APP"
  gone "$APP" || fail "sovrek showing a damaged file's message did not end on SIG$sig"
  wait "$APP" 2>/dev/null
done

# A killed window cannot tidy up: the box goes with it, the folder at the next start.
start_demo
kill -KILL "$APP"
gone "$APP" || fail "sovrek did not end on SIGKILL"
wait "$APP" 2>/dev/null
gone "$BOX" || fail "stb-sim outlived sovrek killed by SIGKILL"
stale="$DIR"
[ -e "$stale" ] || fail "expected the killed demo's folder to be left"
# A folder of a process that still runs is not touched.
mkdir "$TMPDIR/sovrek-demo-$$-keep"
start_demo
[ ! -e "$stale" ] || fail "the next start left the killed demo's folder $stale"
[ -d "$TMPDIR/sovrek-demo-$$-keep" ] || fail "the next start removed a live run's folder"
kill -TERM "$APP"
gone "$APP" || fail "sovrek did not end on SIGTERM"
gone "$BOX" || fail "stb-sim outlived sovrek"
[ ! -e "$DIR" ] || fail "the demo's folder $DIR was left"
echo "ok"
