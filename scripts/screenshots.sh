#!/usr/bin/env bash
# Regenerates the screenshots in docs/ on virtual displays with a window manager (openbox, so
# the pictures show title bars as on a desktop):
#   main-window-1024x768.png, main-window-1366x768.png, main-window-1920x1080.png
#       the whole screen at the first start (no stored place), the sample database open;
#   main-window.png       the window alone at 1366x768 (the README's first picture);
#   drop-down-cell.png    a list-of-choices cell opened with the keyboard (F2, Alt+Down);
#   setup-dialog.png      "Set COM Port";
#   link-dialog.png       an upload of the full sample database from a simulated box at
#                         115200 baud, with the whole transfer's progress and time left;
#   edit-menu.png         the Edit menu with "Sort Channels" open, after a duplicate;
#   context-menu.png      the TV list sorted by name (the header's marker), three rows
#                         selected and their context menu ("Set ... on 3 Rows...");
#   find-bar.png          the find bar under the lists with a match selected;
#   findings-dock.png     "Check Database" on channels that repeat others: the findings dock.
#   main-window-ko.png    the window in Korean (--lang ko) at its first place on a 1024x768
#                         screen (it is looked at on a 1920x1080 one too).
#   service-bench.png     File > "Service Bench...": an upload from four simulated boxes at
#                         once (one quick, three at slower line speeds) and a missing port, on
#                         a 1024x768 screen (it is looked at on a 1920x1080 one too).
# and the user guide's pictures in docs/guide/ (docs/guide.md), on a 1024x768 screen, each
# dialog alone with its frame, against simulated boxes:
#   set-com-port.png, find-adapter.png (the wait for the plugged adapter), upload-progress.png,
#   download-question.png, write-without-backup.png (a box whose database read fails),
#   compare-dock.png (Compare With Box), restore-backup.png, print-preview.png,
#   flash-main.png, flash-boot.png, demo.png (`sovrek --demo`, connected).
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/, built by scripts/run.sh)
# SOVREK_SHOT_DISPLAY=N puts the virtual displays on :N (one at a time) instead of a random
# number. SOVREK_SHOT_LANG=ko makes the guide's pictures of the Korean window, for its Korean
# edition (docs/guide-ko/, docs/guide.ko.md); with it SOVREK_SHOT_ONLY=guide is implied. SOVREK_SHOT_ONLY=guide makes only the guide's pictures, SOVREK_SHOT_ONLY=bench only
# the service bench's; SOVREK_SHOT_GUIDE_SCREEN=WxH
# and SOVREK_SHOT_GUIDE_DIR=FOLDER make them on another screen into another folder (to look at
# the dialogs on a large screen without replacing the guide's pictures).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
for exe in src/sovrek src/sovrek-cli tools/stb-sim/stb-sim; do
  [ -x "$BUILD/$exe" ] || { echo "missing $BUILD/$exe: build first" >&2; exit 1; }
done
for tool in Xvfb xdotool xwininfo import openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

SHOT_LANG=${SOVREK_SHOT_LANG:-}
[ -z "$SHOT_LANG" ] || SOVREK_SHOT_ONLY=guide
TMP=$(mktemp -d)
PIDS=()
stop_all() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  PIDS=()
}
trap 'stop_all; rm -rf "$TMP"' EXIT

"$BUILD/src/sovrek-cli" make-sample "$TMP/Sample.UDB" >/dev/null
"$BUILD/src/sovrek-cli" make-sample --full "$TMP/Full.UDB" >/dev/null

# A fresh display of WxH with a window manager, and a fresh settings folder: a first start.
screen() {
  stop_all
  export DISPLAY=:${SOVREK_SHOT_DISPLAY:-$((90 + RANDOM % 100))}
  Xvfb "$DISPLAY" -screen 0 "$1x$2x24" >/dev/null 2>&1 &
  PIDS+=($!)
  sleep 1
  openbox >/dev/null 2>&1 &
  PIDS+=($!)
  sleep 1
  rm -rf "$TMP/home"
  mkdir -p "$TMP/home"
}

# Starts Sovrek with the given arguments and waits for its main window.
app() {
  HOME="$TMP/home" XDG_CONFIG_HOME="$TMP/home/.config" QT_QPA_PLATFORM=xcb \
    "$BUILD/src/sovrek" "$@" >"$TMP/app.log" 2>&1 &
  APP_PID=$!
  PIDS+=($APP_PID)
  WIN=""
  for _ in $(seq 100); do
    WIN=$(xdotool search --onlyvisible --name "Sovrek 02.2i" 2>/dev/null | head -1 || true)
    [ -n "$WIN" ] && break
    sleep 0.1
  done
  [ -n "$WIN" ] || { echo "the main window did not appear" >&2; cat "$TMP/app.log" >&2; exit 1; }
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
}

# Clicks a point of the window given in its own coordinates.
click_at() { xdotool mousemove --window "$WIN" "$1" "$2" click 1; }
# The status bar: a neutral spot that gives the window the keyboard.
focus() { click_at 120 $((HEIGHT - 8)); }
# The window manager's frame around a window: its ancestor whose parent is the root window.
frame_of() {
  local id=$1 tree
  while tree=$(xwininfo -tree -id "$id") && ! grep -q 'Parent window id: .*(the root window)' <<<"$tree"; do
    id=$(sed -n 's/^ *Parent window id: \(0x[0-9a-f]*\).*/\1/p' <<<"$tree")
    [ -n "$id" ] || return 1
  done
  echo "$id"
}
# A picture's file: relative to docs/ unless absolute.
docs_path() { case $1 in /*) echo "$1" ;; *) echo "docs/$1" ;; esac; }
# A window with the frame the window manager draws around it, taken from the screen so pop-ups
# over it (an open list of choices) are in the picture.
shot_window() {
  local info x y w h
  info=$(xwininfo -id "$(frame_of "${2:-$WIN}")")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "$(docs_path "$1")"
  docs_path "$1"
}
shot_screen() { import -window root "$(docs_path "$1")"; docs_path "$1"; }

if [ -z "${SOVREK_SHOT_ONLY:-}" ]; then
for size in 1024x768 1920x1080 1366x768; do
  screen "${size%x*}" "${size#*x}"
  app "$TMP/Sample.UDB"
  focus
  shot_screen "main-window-$size.png"
done
shot_window main-window.png

# The window in Korean at its first place on the smallest and on a large screen (the Korean
# translation must fit where the English does); the smaller one is kept.
for size in 1920x1080 1024x768; do
  screen "${size%x*}" "${size#*x}"
  app --lang ko "$TMP/Sample.UDB"
  focus
  shot_window main-window-ko.png
done
# Back to the English window at 1366x768 for the pictures below.
screen 1366 768
app "$TMP/Sample.UDB"
focus

# A drop-down cell: the first satellite's row, the LNB Type column, opened by the keyboard.
click_at 30 $((HEIGHT / 2 - 30)) # a neutral spot of the list area puts the focus there
xdotool key Home ctrl+Home Right Right Right F2
sleep 0.5
xdotool key alt+Down
sleep 0.8
shot_window drop-down-cell.png
xdotool key Escape Escape
sleep 0.3

focus
xdotool key ctrl+p
sleep 1
shot_window setup-dialog.png
xdotool key Escape
sleep 0.5

# The editing features, in a larger window: the TV list, its first three rows duplicated.
xdotool windowmove "$WIN" 40 20 windowsize "$WIN" 1200 700
sleep 1
eval "$(xdotool getwindowgeometry --shell "$WIN")"
click_at 30 $((HEIGHT / 2)) # below the six satellites: the list takes the focus
xdotool key ctrl+Tab ctrl+Tab ctrl+Home shift+Down shift+Down ctrl+d
sleep 0.5
xdotool key alt+e
sleep 0.5
xdotool key s # Sort Channels
sleep 0.8
shot_window edit-menu.png
xdotool key Escape Escape
sleep 0.3

# A click on the "Service Name" header (the filter bar is one band at this width) sorts the
# list; then three rows from the top, the current cell in the "Audio PID" column, and the
# context menu key.
click_at 130 125
sleep 0.5
xdotool key ctrl+Home Right Right Right Right Right Right shift+Down shift+Down
sleep 0.3
xdotool key Menu
sleep 0.8
shot_window context-menu.png
xdotool key Escape
sleep 0.3

xdotool key ctrl+f
sleep 0.3
xdotool type --delay 80 "sport"
xdotool key F3
sleep 0.8
shot_window find-bar.png
xdotool key Escape
sleep 0.3

xdotool key alt+u
sleep 0.5
xdotool key k # Check Database
sleep 1
shot_window findings-dock.png

# The link dialog: the full database from the simulated box at the line's speed.
"$BUILD/tools/stb-sim/stb-sim" --udb "$TMP/Full.UDB" --baud 115200 --out-dir "$TMP" \
  >"$TMP/sim.out" &
PIDS+=($!)
. scripts/sim-port.sh
PORT=$(sim_port "$TMP/sim.out")
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
sleep 0.5
app --port "$PORT" "$TMP/Sample.UDB"
focus
xdotool key ctrl+w # Upload UDB Data: the confirmation first
sleep 1
xdotool key Return
sleep 8
DLG=$(xdotool search --onlyvisible --name "Upload User Database" | head -1 || true)
[ -n "$DLG" ] || { echo "the link dialog was not found" >&2; exit 1; }
shot_window link-dialog.png "$DLG"
xdotool key Escape # Cancel: the dialog waits for the worker, then the failure box
sleep 3
xdotool key Return
fi

# The service bench: four boxes and a port that is not there, an upload into a folder, taken
# while the slower boxes are still sending; the smaller screen's picture is kept.
if [ "${SOVREK_SHOT_ONLY:-}" != guide ]; then
  . scripts/sim-port.sh
  mkdir -p "$TMP/bench"
  for size in 1920x1080 1024x768; do
    screen "${size%x*}" "${size#*x}"
    BENCH_PORTS=()
    for line in "--udb $TMP/Sample.UDB --identity SVK-7000-A" \
      "--udb $TMP/Full.UDB --identity SVK-7000-B --baud 115200" \
      "--udb $TMP/Full.UDB --identity SVK-7000-C --baud 57600" \
      "--udb $TMP/Full.UDB --identity SVK-5000-D --baud 38400"; do
      # shellcheck disable=SC2086 # the options are words
      "$BUILD/tools/stb-sim/stb-sim" $line --out-dir "$TMP" >"$TMP/sim.out" &
      PIDS+=($!)
      BENCH_PORTS+=("$(sim_port "$TMP/sim.out")")
    done
    BENCH_PORTS+=(/dev/ttyUSB7)
    app "$TMP/Sample.UDB"
    click_at 20 10 # the File menu; Alt+F is the filter bar's
    sleep 0.5
    xdotool key b
    sleep 1.5
    BENCH=$(xdotool search --onlyvisible --name "^Service Bench$" | head -1 || true)
    [ -n "$BENCH" ] || { echo "the service bench did not open" >&2; exit 1; }
    for port in "${BENCH_PORTS[@]}"; do
      xdotool key --window "$BENCH" alt+n
      xdotool type --delay 10 "$port"
      xdotool key Return
    done
    xdotool key alt+j Down alt+f
    xdotool type --delay 10 "$TMP/bench"
    xdotool key alt+s
    sleep 5
    shot_window service-bench.png "$BENCH"
    xdotool key alt+a # Cancel All before the next screen
    sleep 2
  done
fi
[ "${SOVREK_SHOT_ONLY:-}" != bench ] || exit 0

# The user guide's pictures.
GUIDE_DIR=${SOVREK_SHOT_GUIDE_DIR:-guide${SHOT_LANG:+-$SHOT_LANG}}
# The window titles the pictures wait for, in the window's language.
declare -A TITLES=()
if [ "$SHOT_LANG" = ko ]; then
  TITLES=(
    ["Setup Dialog"]="포트 설정"
    ["Find my adapter"]="어댑터 찾기"
    ["Print Preview"]="인쇄 미리 보기"
    ["Confirm Upload UserDatabase the STB"]="STB에서 사용자 데이터베이스 업로드 확인"
    ["Upload User Database"]="사용자 데이터베이스 업로드"
    ["Transfer UDB Data"]="UDB 데이터 전송"
    ["Confirm Download UserDatabase the STB"]="STB로 사용자 데이터베이스 다운로드 확인"
    ["Restore Box Backup"]="셋톱박스 백업 복원"
    ["Confirm Download Main Image to the STB"]="STB로 메인 이미지 다운로드 확인"
    ["Download MainImage via Main"]="메인으로 메인 이미지 다운로드"
    ["Download MainImage via Boot"]="부트로 메인 이미지 다운로드"
    ["Upgrade"]="업그레이드"
    ["Open"]="열기"
    ["Connection..."]="연결..."
    ["Connecting STB"]="STB 연결"
  )
fi
title() { echo "${TITLES[$1]:-$1}"; }
GUIDE_SCREEN=${SOVREK_SHOT_GUIDE_SCREEN:-1024x768}
mkdir -p "$(docs_path "$GUIDE_DIR")"

# Waits up to 30 s for a visible window whose title holds $1; its id in DLG (the newest).
wait_window() {
  DLG=""
  local name
  name=$(title "$1")
  for _ in $(seq 300); do
    DLG=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | tail -1 || true)
    [ -n "$DLG" ] && return 0
    sleep 0.1
  done
  echo "no window \"$name\" appeared" >&2
  [ -z "${SOVREK_SHOT_FAILED:-}" ] || import -window root "$SOVREK_SHOT_FAILED"
  cat "$TMP/app.log" >&2
  exit 1
}
# Waits up to 60 s until no visible window's title holds $1.
wait_gone() {
  local name
  name=$(title "$1")
  for _ in $(seq 600); do
    xdotool search --onlyvisible --name "$name" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  echo "the window \"$1\" stayed" >&2
  exit 1
}
# Waits for the window titled $1 and takes it (with its frame) as the guide's picture $2.
guide_shot() {
  wait_window "$1"
  sleep "${3:-0.8}"
  shot_window "$GUIDE_DIR/$2" "$DLG"
}
# Ends the application and waits for its window to go.
end_app() {
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  sleep 0.5
}
# A simulated box with the given options; its pseudo-terminal in PORT.
sim_box() {
  "$BUILD/tools/stb-sim/stb-sim" --out-dir "$TMP" "$@" >"$TMP/sim.out" &
  PIDS+=($!)
  PORT=$(sim_port "$TMP/sim.out")
}
# The main window made large (a stored size on a later start would do the same): the lists
# show a screenful of rows behind the dialogs.
guide_app() {
  local lang=()
  [ -z "$SHOT_LANG" ] || lang=(--lang "$SHOT_LANG")
  app "${lang[@]}" "$@"
  local sw=${GUIDE_SCREEN%x*} sh=${GUIDE_SCREEN#*x}
  xdotool windowmove "$WIN" 0 0 windowsize "$WIN" $((sw < 1214 ? sw - 14 : 1200)) \
    $((sh < 828 ? sh - 68 : 760))
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
}
# Opens the File menu with a click (Alt+F is the filter bar's "Favorite :") and picks an item
# by its key.
file_menu() {
  click_at 20 10
  sleep 0.5
  xdotool key "$1"
}
# Answers the file dialog with a path.
choose_file() {
  wait_window "$2"
  sleep 0.5
  xdotool type --delay 20 "$1"
  xdotool key Return
}
. scripts/sim-port.sh

# A main image for the box the simulator is when it has the image's identity.
python3 - "$TMP/main.hex" <<'PY'
import sys
img = bytearray((i * 7 + 1) & 0xFF for i in range(160 * 1024))
img[0:80] = bytes(80)
def text(offset, s, length):
    img[length] = len(s)
    img[offset:offset + len(s)] = s.encode()
img[0] = 80
text(8, "SVK", 4); text(24, "A", 20); img[32] = 7; img[36] = ord("B")
text(44, "C1", 40); text(56, "ST", 52); text(68, "SP", 64); img[76] = 5
with open(sys.argv[1], "w") as f:
    f.write("7FE00000\n")
    for i in range(0, len(img), 16):
        f.write(" ".join("%02X" % b for b in img[i:i + 16]) + "\n")
PY
IDENTITY=$("$BUILD/src/sovrek-cli" image-info --json "$TMP/main.hex" |
  python3 -c 'import json, sys; print(json.load(sys.stdin)["stbInfo"])')
# The sample with three TV channels changed (two renamed, one's video PID): the box's
# database for the comparison.
"$BUILD/src/sovrek-cli" export-csv "$TMP/Sample.UDB" "$TMP/csv" >/dev/null
python3 - "$TMP/csv/tv.csv" <<'PY'
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="")))
rows[2][1] = "Sport Two"
rows[6][5] = "1234"
rows[9][1] = "Cinema 9"
csv.writer(open(sys.argv[1], "w", newline="")).writerows(rows)
PY
"$BUILD/src/sovrek-cli" import-csv "$TMP/Sample.UDB" "$TMP/csv" -o "$TMP/Changed.UDB" >/dev/null

screen "${GUIDE_SCREEN%x*}" "${GUIDE_SCREEN#*x}"

# The port: the setup dialog, then "Find my adapter" waiting for the plugged adapter.
guide_app "$TMP/Sample.UDB"
focus
xdotool key ctrl+p
guide_shot "Setup Dialog" set-com-port.png
eval "$(xdotool getwindowgeometry --shell "$DLG")" # the button's place: right, above OK
xdotool mousemove --window "$DLG" $((WIDTH - 70)) $((HEIGHT - 68)) click 1
wait_window "Find my adapter"
sleep 0.5
xdotool key Return # unplugged: now the wait for the port to appear
sleep 1.5
guide_shot "Find my adapter" find-adapter.png 0.3
xdotool key Escape
sleep 0.5
xdotool key Escape
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$WIN")"

# Print Preview of the TV list.
click_at 30 $((HEIGHT / 2))
xdotool key ctrl+Tab ctrl+Tab
file_menu v
guide_shot "Print Preview" print-preview.png 2

# The upload from the box: the full database at the line's speed, cancelled after the picture.
sim_box --udb "$TMP/Full.UDB" --baud 115200
end_app
guide_app --port "$PORT" "$TMP/Sample.UDB"
focus
xdotool key ctrl+w
wait_window "Confirm Upload UserDatabase the STB"
xdotool key Return
guide_shot "Upload User Database" upload-progress.png 6
xdotool key Escape
wait_window "Transfer UDB Data"
xdotool key Return
sleep 1

# Compare With Box, then the download's question, the write with its backup, and the backups.
sim_box --udb "$TMP/Changed.UDB"
end_app
guide_app --port "$PORT" "$TMP/Sample.UDB"
click_at 30 $((HEIGHT / 2))
xdotool key ctrl+Tab ctrl+Tab
xdotool key alt+u b
wait_window "Transfer UDB Data" # the read's result
sleep 0.5
xdotool key Return
sleep 1.5
shot_window "$GUIDE_DIR/compare-dock.png"
focus
xdotool key ctrl+r
guide_shot "Confirm Download UserDatabase the STB" download-question.png
xdotool key Return
wait_window "Transfer UDB Data" # the write's result; then the read-back
sleep 0.5
xdotool key Return
sleep 1
wait_gone "Upload User Database"
xdotool key alt+u r
guide_shot "Restore Box Backup" restore-backup.png
xdotool key Escape
sleep 0.5

# A box whose database cannot be read: the write asks before it goes on without a backup.
sim_box --udb "$TMP/Sample.UDB" --fault table-crc:2
end_app
guide_app --port "$PORT" "$TMP/Sample.UDB"
focus
xdotool key ctrl+r
wait_window "Confirm Download UserDatabase the STB"
xdotool key Return
guide_shot "^Sovrek$" write-without-backup.png 1
xdotool key Escape
sleep 0.5

# A main image through the box's main software (after its backup) and through its boot loader.
sim_box --udb "$TMP/Sample.UDB" --identity "$IDENTITY" --baud 115200
end_app
guide_app --port "$PORT" "$TMP/Sample.UDB"
# The list takes the keys (a line edit of the filter bar keeps Ctrl+U for itself).
click_at 30 $((HEIGHT / 2))
xdotool key ctrl+u
wait_window "Confirm Download Main Image to the STB"
xdotool key Return
choose_file "$TMP/main.hex" "Open"
guide_shot "Download MainImage via Main" flash-main.png 5
xdotool key Escape
wait_window "Upgrade"
xdotool key Return
sleep 1

sim_box --boot --baud 115200
end_app
guide_app --port "$PORT" "$TMP/Sample.UDB"
# The list takes the keys (a line edit of the filter bar keeps Ctrl+U for itself).
click_at 30 $((HEIGHT / 2))
xdotool key ctrl+b
choose_file "$TMP/main.hex" "Open"
guide_shot "Download MainImage via Boot" flash-boot.png 4
xdotool key Escape
wait_window "Upgrade"
xdotool key Return
sleep 1

# The demo: the simulated box and its database, connected.
end_app
guide_app --demo
xdotool windowmove "$WIN" 0 24
click_at 30 $((HEIGHT / 2))
xdotool key ctrl+l
wait_window "Connection..."
xdotool key Return
wait_gone "Connecting STB"
sleep 1
shot_window "$GUIDE_DIR/demo.png"
