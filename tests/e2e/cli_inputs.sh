#!/usr/bin/env bash
# Every file sovrek-cli reads, named as something that is not a readable regular file of its
# kind: each is refused at once with one line naming the file and the reason, never read whole
# and never waited on; a name that is not UTF-8 opens as any other.
set -u
CLI="$1"
MENC="$2"
TMP=$(mktemp -d)
trap 'chmod -R u+rwx "$TMP" 2>/dev/null; rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$CLI" make-sample "$TMP/sample.UDB" >/dev/null || fail "make-sample"
{ printf '7FE00000\n50'; for _ in $(seq 300); do printf ' 00'; done; printf '\n'; } >"$TMP/image.hex"

# One path of each kind, per extension (mpeg-encode goes by the picture's extension).
make_inputs() {
  local ext="$1" d="$TMP/$1"
  mkdir -p "$d"
  : >"$d/empty.$ext"
  mkdir "$d/folder.$ext"
  mkfifo "$d/fifo.$ext"
  ln -s /dev/zero "$d/zero.$ext"
  ln -s /dev/urandom "$d/urandom.$ext"
  truncate -s 2G "$d/huge.$ext" # sparse
  printf 'x' >"$d/locked.$ext"
  chmod 000 "$d/locked.$ext"
}
for ext in UDB hex key bin tif; do make_inputs "$ext"; done

# kind  reason (a part of the refusal)
KINDS="folder|it is a folder, not a file
fifo|it is a pipe, not a file
zero|it is a character device, not a file
urandom|it is a character device, not a file
huge|bytes is more than a
locked|Permission denied"

check() { # ext kind reason command...
  local ext="$1" kind="$2" reason="$3"; shift 3
  local file="$TMP/$ext/$kind.$ext"
  if [ "$kind" = locked ] && [ "$(id -u)" -eq 0 ]; then
    return 0 # root reads a file of mode 000 all the same
  fi
  local err rc
  err=$(timeout 10 "$@" "$file" 2>&1 >/dev/null); rc=$?
  [ "$rc" -ne 124 ] || fail "$* on the $kind: no answer within 10 s"
  [ "$rc" -ne 0 ] || fail "$* on the $kind succeeded"
  local line
  line=$(grep -F "$file" <<<"$err" | head -n 1)
  [ -n "$line" ] || fail "$* on the $kind does not name the file: $err"
  grep -qF "$reason" <<<"$line" || fail "$* on the $kind: '$reason' not in: $err"
}

while IFS='|' read -r kind reason; do
  check UDB "$kind" "$reason" "$CLI" info
  check hex "$kind" "$reason" "$CLI" image-info
  check hex "$kind" "$reason" "$CLI" flash --port "$TMP/no-port" --via boot
  check key "$kind" "$reason" "$CLI" caskey --port "$TMP/no-port"
  check bin "$kind" "$reason" "$CLI" neotion --port "$TMP/no-port"
done <<<"$KINDS"

# The picture is read by the encoder, which refuses in its own words; sovrek-cli already
# refuses what is not a regular file before starting it.
check tif huge "is too large" "$CLI" mpeg-encode
printf '#!/bin/sh\nexec "%s" -I0 -i"$1" -ftiff -o"%s/out.mpg" -r3 -b4000000\n' "$MENC" "$TMP" \
  >"$TMP/menc_on"
chmod +x "$TMP/menc_on"
check tif folder "it is a folder, not a file" "$TMP/menc_on"
check tif fifo "it is a pipe, not a file" "$TMP/menc_on"
check tif zero "it is a device, not a file" "$TMP/menc_on"
check tif urandom "it is a device, not a file" "$TMP/menc_on"
check tif huge "is too large" "$TMP/menc_on"
check tif locked "Permission denied" "$TMP/menc_on"

# An empty main image is said to be empty, not taken for another version's image.
for cmd in "image-info" "flash --port $TMP/no-port --via main"; do
  err=$(timeout 10 "$CLI" $cmd "$TMP/hex/empty.hex" 2>&1 >/dev/null); rc=$?
  [ "$rc" -eq 2 ] || fail "$cmd on an empty file: exit $rc"
  [ "$err" = "sovrek-cli: Cannot read '$TMP/hex/empty.hex': the file is empty." ] \
    || fail "$cmd on an empty file: $err"
done

# Names in code page 949 and bytes that are no encoding at all open like any other name.
odd=$(printf '\xb1\xe2\xc1\xd8\xff')
cp "$TMP/sample.UDB" "$TMP/$odd.UDB"
cp "$TMP/image.hex" "$TMP/$odd.hex"
"$CLI" info "$TMP/$odd.UDB" >/dev/null || fail "info on a non-UTF-8 name"
"$CLI" image-info "$TMP/$odd.hex" >/dev/null || fail "image-info on a non-UTF-8 name"
echo "cli inputs: ok"
