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
# Usage: scripts/screenshots.sh [BUILD_DIR]   (default build/, built by scripts/run.sh)
# SOVREK_SHOT_DISPLAY=N puts the virtual displays on :N (one at a time) instead of a random
# number.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
for exe in src/sovrek src/sovrek-cli tools/stb-sim/stb-sim; do
  [ -x "$BUILD/$exe" ] || { echo "missing $BUILD/$exe: build first" >&2; exit 1; }
done
for tool in Xvfb xdotool xwininfo import openbox; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)" >&2; exit 1; }
done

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
# A window with the frame the window manager draws around it, taken from the screen so pop-ups
# over it (an open list of choices) are in the picture.
shot_window() {
  local info x y w h
  info=$(xwininfo -id "$(frame_of "${2:-$WIN}")")
  x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  w=$(sed -n 's/.*Width: *//p' <<<"$info")
  h=$(sed -n 's/.*Height: *//p' <<<"$info")
  import -window root -crop "${w}x${h}+${x}+${y}" +repage "docs/$1"
  echo "docs/$1"
}
shot_screen() { import -window root "docs/$1"; echo "docs/$1"; }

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
