#!/usr/bin/env bash
# The Debian package as a user gets it: cpack makes the .deb from this build's install rules,
# the distribution's validators look at it, and the programs run from a scratch root the package
# is unpacked into: the command line tool, the window, and the window's demo box with a connect.
# A validator that is not installed is skipped with a message; without cpack or dpkg-deb the
# whole check is skipped (exit 77).
#   check_package.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
BUILD=$1
SRC=$2
TMP=$(mktemp -d)
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null; done
  rm -rf "$TMP"
}
trap cleanup EXIT
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }
have() { command -v "$1" >/dev/null || { echo "SKIP: $1 is not installed"; return 1; }; }

# The window lists ports with the core's port finder: Qt's serial port module is not linked.
no_serialport() { # BINARY WHAT
  local libs
  libs=$(ldd "$1" 2>&1) || { fail "ldd $2: $libs"; return; }
  grep -qi 'serialport' <<<"$libs" && fail "$2 links Qt SerialPort: $(grep -i serialport <<<"$libs")"
}
if command -v ldd >/dev/null && [ -x "$BUILD/src/sovrek" ]; then
  no_serialport "$BUILD/src/sovrek" "the built sovrek"
fi

for tool in cpack dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# --- the package ------------------------------------------------------------------------------
if ! cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$TMP/pkg" >"$TMP/cpack.log" 2>&1; then
  cat "$TMP/cpack.log"
  echo "FAIL: cpack could not make the package"
  exit 1
fi
DEB=$(ls "$TMP"/pkg/sovrek_*.deb 2>/dev/null | head -n 1)
[ -n "$DEB" ] || { cat "$TMP/cpack.log"; echo "FAIL: no sovrek_<version>_<arch>.deb"; exit 1; }
VERSION=$(dpkg-deb -f "$DEB" Version)
ARCH=$(dpkg-deb -f "$DEB" Architecture)
echo "package: $(basename "$DEB") (version $VERSION, $ARCH)"
[ "$(basename "$DEB")" = "sovrek_${VERSION}_${ARCH}.deb" ] || fail "file name $(basename "$DEB")"

# The version comes from one place; the changelog and the metadata must follow it.
CHANGELOG_VERSION=$(sed -n '1s/^sovrek (\([^)]*\)).*/\1/p' "$SRC/res/changelog")
[ "$CHANGELOG_VERSION" = "$VERSION" ] ||
  fail "res/changelog's first entry is $CHANGELOG_VERSION, the package $VERSION"
DEPENDS=$(dpkg-deb -f "$DEB" Depends)
for lib in libqt6widgets6 libc6; do
  grep -q "$lib" <<<"$DEPENDS" || fail "Depends lacks $lib: $DEPENDS"
done
grep -qi 'serialport' <<<"$DEPENDS" && fail "Depends names Qt SerialPort: $DEPENDS"
dpkg-deb -f "$DEB" Recommends | grep -q 'fonts-nanum' || fail "Recommends lacks a Hangul font"
dpkg-deb -f "$DEB" Description | grep -q ';' && fail "the description holds list separators"
dpkg-deb -f "$DEB" Maintainer | grep -q '<.*@.*>' || fail "no maintainer address"

dpkg-deb -c "$DEB" | awk '{print $NF}' | sed 's#^\./#/#' >"$TMP/contents"
for path in /usr/bin/sovrek /usr/bin/sovrek-cli /usr/libexec/sovrek/menc \
  /usr/libexec/sovrek/stb-sim /usr/share/applications/sovrek.desktop \
  /usr/share/mime/packages/sovrek.xml /usr/share/metainfo/org.example.sovrek.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/sovrek.svg /usr/lib/udev/rules.d/70-sovrek-serial.rules \
  /usr/share/doc/sovrek/README.md /usr/share/doc/sovrek/copyright \
  /usr/share/doc/sovrek/changelog.gz /usr/share/man/man1/sovrek.1.gz \
  /usr/share/man/man1/sovrek-cli.1.gz /usr/share/man/man1/menc.1.gz \
  /usr/share/man/man1/stb-sim.1.gz /usr/share/bash-completion/completions/sovrek-cli \
  /usr/share/sovrek/guide/guide.md /usr/share/sovrek/guide/guide.ko.md; do
  grep -qx "$path" "$TMP/contents" || fail "the package lacks $path"
done
# Every picture the guide and its Korean edition show is in the package.
for picture in $(grep -ho '](guide\(-ko\)\?/[^)]*\.png)' "$SRC/docs/guide.md" "$SRC/docs/guide.ko.md" |
  sed 's/^](//; s/)$//' | sort -u); do
  grep -qx "/usr/share/sovrek/guide/$picture" "$TMP/contents" ||
    fail "the package lacks the guide's picture $picture"
done
for size in 16 32 48 64 128 256; do
  grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/sovrek.png" "$TMP/contents" ||
    fail "the package lacks the ${size}px icon"
done

ROOT="$TMP/root"
mkdir -p "$ROOT"
dpkg-deb -x "$DEB" "$ROOT" || { echo "FAIL: dpkg-deb -x"; exit 1; }

# --- the distribution's validators ------------------------------------------------------------
if have desktop-file-validate; then
  desktop-file-validate "$ROOT/usr/share/applications/sovrek.desktop" ||
    fail "desktop-file-validate"
fi
if have appstreamcli; then
  appstreamcli validate --no-net "$ROOT/usr/share/metainfo/org.example.sovrek.metainfo.xml" ||
    fail "appstreamcli validate"
  grep -q "<release version=\"$VERSION\"" "$ROOT/usr/share/metainfo/org.example.sovrek.metainfo.xml" ||
    fail "the metainfo's release is not $VERSION"
fi
if have xmllint; then
  xmllint --noout "$ROOT/usr/share/mime/packages/sovrek.xml" || fail "the MIME definition"
fi
if have lintian; then
  lintian --tag-display-limit 0 "$DEB" >"$TMP/lintian.txt" 2>&1
  grep -v '^running with root' "$TMP/lintian.txt"
  if grep -q '^E:' "$TMP/lintian.txt"; then fail "lintian reports errors"; fi
fi

# --- the programs from the scratch root -------------------------------------------------------
export XDG_DATA_HOME="$TMP/home/data" XDG_CACHE_HOME="$TMP/home/cache"
export XDG_CONFIG_HOME="$TMP/home/config" XDG_RUNTIME_DIR="$TMP/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
command -v ldd >/dev/null && no_serialport "$ROOT/usr/bin/sovrek" "the installed sovrek"
out=$("$ROOT/usr/bin/sovrek-cli" --version 2>&1) || fail "sovrek-cli --version: $out"
grep -q '^Sovrek ' <<<"$out" || fail "sovrek-cli --version printed: $out"
out=$(QT_QPA_PLATFORM=offscreen "$ROOT/usr/bin/sovrek" --version 2>&1) ||
  fail "sovrek --version: $out"
grep -q '^Sovrek ' <<<"$out" || fail "sovrek --version printed: $out"

# The installed completion script defines the completion of sovrek-cli, and a page reads.
bash -c "source '$ROOT/usr/share/bash-completion/completions/sovrek-cli' && complete -p sovrek-cli" \
  >/dev/null 2>&1 || fail "the installed completion script does not complete sovrek-cli"
if have man; then
  MANWIDTH=80 man -l "$ROOT/usr/share/man/man1/sovrek-cli.1.gz" 2>/dev/null | grep -q 'batch' ||
    fail "man -l sovrek-cli.1.gz does not read"
fi

# The help reads on a terminal without a display.
out=$(env -u DISPLAY -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY "$ROOT/usr/bin/sovrek" --help 2>&1) ||
  fail "sovrek --help without a display: $out"
grep -q -- '--demo' <<<"$out" || fail "sovrek --help without a display printed: $out"

# The installed helpers work on their own: the simulated box answers the installed tool.
"$ROOT/usr/libexec/sovrek/stb-sim" >"$TMP/sim.out" 2>"$TMP/sim.err" &
PIDS+=($!)
for _ in $(seq 50); do grep -q '^PTY ' "$TMP/sim.out" && break; sleep 0.1; done
PTY=$(sed -n 's/^PTY //p' "$TMP/sim.out")
if [ -z "$PTY" ]; then
  fail "the installed stb-sim did not start: $(cat "$TMP/sim.err")"
else
  out=$("$ROOT/usr/bin/sovrek-cli" connect --port "$PTY" --timing-scale 20 2>&1) ||
    fail "sovrek-cli connect to the installed stb-sim: $out"
fi

# The window's demo: the installed window finds the installed simulated box, and a connect
# (Ctrl+L) from the window succeeds, as its transfer log says.
if have Xvfb && have xdotool; then
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$TMP/display" 2>/dev/null &
  PIDS+=($!)
  for _ in $(seq 50); do [ -s "$TMP/display" ] && break; sleep 0.1; done
  export DISPLAY=":$(cat "$TMP/display")"
  # On the virtual display, whatever platform the test run chose for the other window tests.
  QT_QPA_PLATFORM=xcb "$ROOT/usr/bin/sovrek" --demo >"$TMP/app.out" 2>"$TMP/app.err" &
  APP=$!
  PIDS+=($APP)
  WIN=$(timeout 20 xdotool search --sync --onlyvisible --pid "$APP" --name 'Sovrek' 2>/dev/null |
    head -n 1)
  if [ -z "$WIN" ]; then
    fail "sovrek --demo showed no window: $(cat "$TMP/app.err")"
  else
    pgrep -P "$APP" -f stb-sim >/dev/null || fail "sovrek --demo started no simulated box"
    # No window manager: the keyboard follows the pointer.
    xdotool mousemove --window "$WIN" 300 300 2>/dev/null
    sleep 0.3
    xdotool key --window "$WIN" ctrl+l 2>/dev/null
    LOG=""
    for _ in $(seq 300); do
      LOG=$(grep -l '^Result: *success' "$XDG_CACHE_HOME"/sovrek/logs/*.log 2>/dev/null | head -n 1)
      [ -n "$LOG" ] && break
      sleep 0.1
    done
    if [ -z "$LOG" ]; then
      fail "no successful connect from the demo window ($(cat "$XDG_CACHE_HOME"/sovrek/logs/*.log 2>/dev/null | grep -E '^(Operation|Result)'))"
    else
      echo "demo connect: $(grep -E '^(Operation|Result)' "$LOG" | tr -s ' ' | paste -sd ' ')"
    fi
  fi
  kill "$APP" 2>/dev/null
  wait "$APP" 2>/dev/null
fi

[ "$FAILED" = 0 ] && echo "package checks passed"
exit "$FAILED"
