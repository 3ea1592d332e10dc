#!/usr/bin/env bash
# sovrek-cli batch against several simulated boxes on ptys: each port's result, box and log in
# the table, every kind of failure beside healthy boxes, one file per box, what the boxes
# stored, --jobs and --ports-from, usage errors, Ctrl+C, and the live lines on a terminal.
set -u
CLI="$1"
SIM="$2"
TMP=$(mktemp -d)
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sim_box.sh"
declare -A PORT
BATCH_PID=""
cleanup() {
  [ -n "$BATCH_PID" ] && kill "$BATCH_PID" 2>/dev/null
  sim_stop_all
  wait 2>/dev/null
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# The batches' output.
OUT="$TMP/out"
mkdir -p "$OUT"
# Transfer logs and backups of this script's own (the newest 20 logs are kept: another test's
# would push these out).
export XDG_CACHE_HOME="$TMP/cache" XDG_DATA_HOME="$TMP/data"
# Fast link timing for every command run on the boxes.
FAST=(--timing-scale 4)

# start_box NAME [stb-sim options]: a box with the identity "STB-NAME/A" (its file name
# "STB-NAME_A") keeping what it receives in $TMP/NAME; sets PORT[NAME].
start_box() {
  local name="$1"
  shift
  sim_stop "$name.sim"
  rm -rf "${TMP:?}/$name" && mkdir -p "$TMP/$name"
  sim_start "$name.sim" --identity "STB-$name/A" --out-dir "$TMP/$name" "$@"
  PORT[$name]=$SIM_PORT
}

# batch OUT [batch arguments]: runs the batch (guarded against hanging) with stdout in
# $OUT/OUT and stderr in $OUT/OUT.err; sets RC.
batch() {
  local out="$1"
  shift
  timeout 120 "$CLI" batch "$@" >"$OUT/$out" 2>"$OUT/$out.err"
  RC=$?
  [ "$RC" -ne 124 ] || fail "batch $* did not end: $(cat "$OUT/$out" "$OUT/$out.err")"
}

# table_row OUT DEVICE: the summary table's row of a port ("PORT BOX RESULT TIME LOG"; the
# boxes' identities here have no blank).
table_row() {
  awk -v port="$2" 'seen && $1 == port { print; exit } /^PORT +BOX +RESULT +TIME +LOG$/ { seen = 1 }' "$OUT/$1"
}

# check_row OUT DEVICE BOX RESULT: the row names the box and the result, and a log that exists
# and is this port's; the row's log in LOG.
check_row() {
  local row
  row=$(table_row "$1" "$2")
  [ -n "$row" ] || fail "$1: no row for $2: $(cat "$OUT/$1")"
  read -r _ box result _ LOG <<<"$row"
  [ "$box" = "$3" ] || fail "$1: box of $2 is '$box', not '$3': $row"
  [ "$result" = "$4" ] || fail "$1: result of $2 is '$result', not '$4': $row"
  if [ "$LOG" != "-" ]; then
    [ -f "$LOG" ] || fail "$1: the log of $2 does not exist: $row"
    grep -qxF "Port:      $2" "$LOG" || fail "$1: the log of $2 is another port's: $(cat "$LOG")"
  fi
}

# reason OUT DEVICE: the reason line after the table.
reason() { grep "^$2: " "$OUT/$1" | tail -n1; }

for b in 1 2 3; do start_box "$b"; done

# Newer logs of another port, as a bench beside this one leaves them: they do not push this
# batch's logs out (the newest 20 are kept per port).
mkdir -p "$XDG_CACHE_HOME/sovrek/logs"
for i in $(seq -w 10 34); do
  printf 'Sovrek transfer log\nTime:      x\nPort:      /dev/ttyUSB99\n' \
    >"$XDG_CACHE_HOME/sovrek/logs/20991231-0000$i-connect@ttyUSB99.log"
done

# --- connect on three boxes ---------------------------------------------------------------
batch connect --port "${PORT[1]}" --port "${PORT[2]}" --port "${PORT[3]}" -- connect "${FAST[@]}"
[ "$RC" -eq 0 ] || fail "connect exit $RC: $(cat "$OUT/connect" "$OUT/connect.err")"
for b in 1 2 3; do
  check_row connect "${PORT[$b]}" "STB-$b/A" ok
  [ "$LOG" != "-" ] || fail "connect: no log for box $b: $(cat "$OUT/connect")"
  grep -qx "Result:    success" "$LOG" || fail "connect log of box $b: $(cat "$LOG")"
done
grep -qx '3 of 3 ports succeeded.' "$OUT/connect" || fail "connect summary: $(cat "$OUT/connect")"
# Without a terminal: plain lines, no cursor movement.
grep -q $'\x1b' "$OUT/connect" && fail "escape sequences without a terminal: $(cat -v "$OUT/connect")"
for b in 1 2 3; do
  grep -qxF "${PORT[$b]}: box STB-$b/A" "$OUT/connect" || fail "no box line for $b: $(cat "$OUT/connect")"
done

# --- every kind of failure beside two healthy boxes, in one batch ---------------------------
start_box silent --fault silence
# The adapter pulled out: the line goes away in the middle of the tables.
start_box pulled --fault hangup:3000
# A table damaged in the box: the transfer fails rather than retrying.
start_box damaged --fault table-crc:2
MISSING="$TMP/no-such-port"
mkdir -p "$TMP/faults"
batch faults --port "${PORT[1]}" --port "$MISSING" --port "${PORT[silent]}" --port "${PORT[pulled]}" \
  --port "${PORT[damaged]}" --port "${PORT[2]}" -- upload "${FAST[@]}" -o "$TMP/faults/{port}.UDB"
[ "$RC" -eq 1 ] || fail "faults exit $RC: $(cat "$OUT/faults" "$OUT/faults.err")"
grep -qx '2 of 6 ports succeeded.' "$OUT/faults" || fail "faults summary: $(cat "$OUT/faults")"
for b in 1 2; do
  check_row faults "${PORT[$b]}" "STB-$b/A" ok
  "$CLI" info "$TMP/faults/$(basename "${PORT[$b]}").UDB" >/dev/null || fail "healthy box $b: no database"
  reason faults "${PORT[$b]}" | grep -q ': failed: ' && fail "a reason for healthy box $b: $(cat "$OUT/faults")"
done
# Each failure: its row, a log, and a reason after the table that says what went wrong.
#   port                box          reason
cases=(
  "$MISSING|-|No such file or directory"
  "${PORT[silent]}|-|Error! Connect with the SetTopBox."
  "${PORT[pulled]}|STB-pulled/A|The UDB Data transfer error!"
  "${PORT[damaged]}|STB-damaged/A|The UDB Data transfer error!"
)
for c in "${cases[@]}"; do
  IFS='|' read -r port box why <<<"$c"
  check_row faults "$port" "$box" failed
  [ "$LOG" != "-" ] || fail "faults: no log for $port: $(cat "$OUT/faults")"
  reason faults "$port" | grep -qF "$port: failed: " || fail "faults: no reason for $port: $(cat "$OUT/faults")"
  reason faults "$port" | grep -qF "$why" || fail "faults: reason of $port: $(reason faults "$port")"
  [ -e "$TMP/faults/$(basename "$port").UDB" ] && fail "faults: a database from the failed $port"
done
grep -qx 'Result:    the port could not be opened' "$(table_row faults "$MISSING" | awk '{print $NF}')" \
  || fail "faults: the missing port's log"
[ "$(ls "$TMP/faults" | wc -l)" -eq 2 ] || fail "faults: files $(ls "$TMP/faults")"

# --- upload: one file per box, named by its box and port --------------------------------------
mkdir -p "$TMP/up"
batch upload --port "${PORT[1]}" --port "${PORT[2]}" --port "${PORT[3]}" -- upload "${FAST[@]}" \
  -o "$TMP/up/{stb}-{port}.UDB"
[ "$RC" -eq 0 ] || fail "upload exit $RC: $(cat "$OUT/upload" "$OUT/upload.err")"
for b in 1 2 3; do
  file="$TMP/up/STB-${b}_A-$(basename "${PORT[$b]}").UDB"
  [ -f "$file" ] || fail "upload: no $file in $(ls "$TMP/up")"
  info=$("$CLI" info "$file") || fail "upload: $file is no database"
  grep -q '^TV channels: *[1-9]' <<<"$info" || fail "upload: $file: $info"
done
[ "$(ls "$TMP/up" | wc -l)" -eq 3 ] || fail "upload: files $(ls "$TMP/up")"

# --- download: every box stores the database ----------------------------------------------
"$CLI" make-sample "$TMP/sample.UDB" >/dev/null || fail "make-sample"
batch download --port "${PORT[1]}" --port "${PORT[2]}" --port "${PORT[3]}" -- download "${FAST[@]}" \
  "$TMP/sample.UDB"
[ "$RC" -eq 0 ] || fail "download exit $RC: $(cat "$OUT/download" "$OUT/download.err")"
for b in 1 2 3; do
  # The file's head (its time stamp) is the PC's own; the tables are what the box keeps.
  cmp -s <(tail -c +29 "$TMP/sample.UDB") <(tail -c +29 "$TMP/$b/downloaded.UDB") \
    || fail "download: box $b stored other tables than were sent"
done

# --- backups: boxes of one model (one identity) keep each their own -------------------------
"$CLI" make-sample --full "$TMP/full.UDB" >/dev/null || fail "make-sample --full"
declare -A held=([k1]="$TMP/sample.UDB" [k2]="$TMP/full.UDB" [k3]="$TMP/sample.UDB")
for b in k1 k2 k3; do start_box "$b" --identity SVKA7BC1STSP05 --udb "${held[$b]}"; done
batch keep --port "${PORT[k1]}" --port "${PORT[k2]}" --port "${PORT[k3]}" -- download "${FAST[@]}" \
  --keep-backups 1 "$TMP/sample.UDB"
[ "$RC" -eq 0 ] || fail "keep exit $RC: $(cat "$OUT/keep" "$OUT/keep.err")"
for b in k1 k2 k3; do
  part=$(sed 's|^/dev/||; s|[^A-Za-z0-9._-]|_|g' <<<"${PORT[$b]}")
  backups=("$XDG_DATA_HOME"/sovrek/backups/SVKA7BC1STSP05@"$part"-*.UDB)
  [ "${#backups[@]}" -eq 1 ] && [ -f "${backups[0]}" ] \
    || fail "keep: box $b's backups: ${backups[*]} in $(ls "$XDG_DATA_HOME/sovrek/backups")"
  cmp -s <(tail -c +29 "${held[$b]}") <(tail -c +29 "${backups[0]}") \
    || fail "keep: box $b's backup is not the database it held"
  # That station's backups, and no other's.
  json=$("$CLI" backups --port "${PORT[$b]}" "${FAST[@]}" --json 2>/dev/null) || fail "backups --port $b"
  [ "$(grep -c '"path"' <<<"$json")" -eq 1 ] && grep -qF "\"port\": \"${PORT[$b]}\"" <<<"$json" \
    || fail "keep: backups --port of box $b: $json"
done

# --- flash through the main software: every box stores the image ---------------------------
python3 "$(dirname "$0")/make_main_image.py" 5000 "$TMP/image.hex" "$TMP/image.bin" || fail "image"
for b in f1 f2; do start_box "$b" --identity SVKA7BC1STSP05; done
batch flash --port "${PORT[f1]}" --port "${PORT[f2]}" -- flash "${FAST[@]}" --via main "$TMP/image.hex"
[ "$RC" -eq 0 ] || fail "flash exit $RC: $(cat "$OUT/flash" "$OUT/flash.err")"
for b in f1 f2; do
  check_row flash "${PORT[$b]}" SVKA7BC1STSP05 ok
  cmp -s "$TMP/image.bin" "$TMP/$b/main-image.bin" || fail "flash: box $b stored another image"
done

# Output nobody reads any more does not end the batch or its ports.
mkdir -p "$TMP/piped"
timeout 120 "$CLI" batch --port "${PORT[1]}" --port "${PORT[2]}" --port "${PORT[3]}" -- upload \
  "${FAST[@]}" -o "$TMP/piped/{port}.UDB" 2>"$OUT/piped.err" | head -n1 >"$OUT/piped"
RC=${PIPESTATUS[0]}
[ "$RC" -eq 0 ] || fail "piped exit $RC: $(cat "$OUT/piped" "$OUT/piped.err")"
for b in 1 2 3; do
  "$CLI" info "$TMP/piped/$(basename "${PORT[$b]}").UDB" >/dev/null || fail "piped: no database from box $b"
done

# --- plain lines: a port's progress by tenths, for each transfer of its command ------------
start_box paced --baud 57600
batch paced --port "${PORT[paced]}" -- download "${FAST[@]}" "$TMP/sample.UDB"
[ "$RC" -eq 0 ] || fail "paced exit $RC: $(cat "$OUT/paced" "$OUT/paced.err")"
# The backup read from the box, then the download: two rising series of tenths.
percents=$(sed -n "s|^${PORT[paced]}: \([0-9]*\)%\(, [0-9.]* kB/s\)\?\$|\1|p" "$OUT/paced" | tr '\n' ' ')
awk -v p="$percents" 'BEGIN {
  n = split(p, v, " "); series = n > 0
  for (i = 1; i <= n; ++i) {
    if (v[i] % 10 || v[i] < 10 || v[i] > 90) exit 1
    if (i > 1 && v[i] <= v[i - 1]) ++series
  }
  exit series == 2 ? 0 : 1 }' || fail "paced: tenths $percents: $(cat "$OUT/paced")"

# --- --jobs 1: one port after the other -----------------------------------------------------
batch jobs --jobs 1 --port "${PORT[1]}" --port "${PORT[2]}" --port "${PORT[3]}" -- connect "${FAST[@]}"
[ "$RC" -eq 0 ] || fail "jobs exit $RC: $(cat "$OUT/jobs" "$OUT/jobs.err")"
# line_of OUT TEXT: the number of the plain line that is TEXT or begins with it.
line_of() { grep -nF -- "$2" "$OUT/$1" | head -n1 | cut -d: -f1; }
for pair in "1 2" "2 3"; do
  read -r a b <<<"$pair"
  ended=$(line_of jobs "${PORT[$a]}: ok after")
  started=$(line_of jobs "${PORT[$b]}: started")
  [ -n "$ended" ] && [ -n "$started" ] && [ "$started" -gt "$ended" ] \
    || fail "--jobs 1: box $b started before box $a ended: $(cat "$OUT/jobs")"
done

# --- without --jobs: at most 32 ports at once ------------------------------------------------
# Forty ports that do not exist: each port's command fails at once, yet a port starts only while
# fewer than 32 run, which the order of the plain lines shows (a list of a thousand ports once
# started a process for nearly every line together).
many=()
for i in $(seq 40); do many+=(--port "$TMP/no-such-port-$i"); done
batch many "${many[@]}" -- connect "${FAST[@]}"
[ "$RC" -eq 1 ] || fail "many ports exit $RC: $(cat "$OUT/many" "$OUT/many.err")"
grep -qx '0 of 40 ports succeeded.' "$OUT/many" || fail "many ports summary: $(cat "$OUT/many")"
most=$(awk '/: started$/ { if (++running > most) most = running }
            /: [a-z]+ after [0-9.]+ s/ { --running }
            END { print most + 0 }' "$OUT/many")
[ "$most" -eq 32 ] || fail "without --jobs $most ports ran at once, not 32: $(cat "$OUT/many")"

# --- --ports-from: comments, blank lines, a port given twice, once under another name -------
ln -s "${PORT[2]}" "$TMP/by-id-box-2"
cat >"$TMP/ports.txt" <<PORTS
# the boxes on the bench
${PORT[1]}   # the left one

	${PORT[2]}
${PORT[1]}
$TMP/by-id-box-2
PORTS
batch from --ports-from "$TMP/ports.txt" --port "${PORT[2]}" -- connect "${FAST[@]}"
[ "$RC" -eq 0 ] || fail "ports-from exit $RC: $(cat "$OUT/from" "$OUT/from.err")"
grep -qx '2 of 2 ports succeeded.' "$OUT/from" || fail "ports-from summary: $(cat "$OUT/from")"
for b in 1 2; do check_row from "${PORT[$b]}" "STB-$b/A" ok; done

# --- usage errors: exit 2, a message, no port touched ----------------------------------------
P="${PORT[1]}"
#   batch arguments                                 message
usage_cases=(
  "-- connect|no ports"
  "--port $P connect|the command to run on every port follows --"
  "--port $P|the command to run on every port follows --"
  "--port $P --|the command to run on every port is missing after --"
  "--port $P -- info $TMP/sample.UDB|'info' is not a link command"
  "--port $P -- connect --port ${PORT[2]}|the batch gives every port its own --port"
  "--port $P -- connect --progress=bar|the batch gives every port its own --progress"
  "--jobs 0 --port $P -- connect|--jobs needs a number from 1 to 256"
  "--jobs many --port $P -- connect|--jobs needs a number from 1 to 256"
  "--bogus --port $P -- connect|unknown option --bogus"
  "--ports-from $TMP/no-such-list --port $P -- connect|$TMP/no-such-list: cannot be read"
  "--port $P --port ${PORT[2]} -- upload -o $TMP/one.UDB|every port would write $TMP/one.UDB"
  "--port $P --port ${PORT[2]} -- upload -o $TMP/{stb}.UDB|put {port} in the name"
)
logs_before=$(ls "$XDG_CACHE_HOME/sovrek/logs" | wc -l)
for c in "${usage_cases[@]}"; do
  IFS='|' read -r args message <<<"$c"
  read -ra words <<<"$args"
  batch usage "${words[@]}"
  [ "$RC" -eq 2 ] || fail "batch $args: exit $RC, not 2: $(cat "$OUT/usage" "$OUT/usage.err")"
  grep -qF -- "$message" "$OUT/usage.err" || fail "batch $args: message $(cat "$OUT/usage.err")"
  [ -s "$OUT/usage" ] && fail "batch $args: output $(cat "$OUT/usage")"
done
[ "$(ls "$XDG_CACHE_HOME/sovrek/logs" | wc -l)" -eq "$logs_before" ] || fail "a usage error ran a port"
# The command's own usage errors and unreadable files come from each port's run: exit 2 when
# every port refused, with each port's reason in the table.
#   command                                       reason
refused_cases=(
  "flash --via sideways $TMP/image.hex|usage: sovrek-cli flash"
  "download $TMP/no-such.UDB|$TMP/no-such.UDB: Cannot open"
)
for c in "${refused_cases[@]}"; do
  IFS='|' read -r args message <<<"$c"
  read -ra words <<<"$args"
  batch refused --port "${PORT[1]}" --port "${PORT[2]}" -- "${words[@]}"
  [ "$RC" -eq 2 ] || fail "batch -- $args: exit $RC, not 2: $(cat "$OUT/refused")"
  for b in 1 2; do
    reason refused "${PORT[$b]}" | grep -qF -- "$message" || fail "batch -- $args: $(cat "$OUT/refused")"
  done
done
[ "$(ls "$XDG_CACHE_HOME/sovrek/logs" | wc -l)" -eq "$logs_before" ] || fail "a refused command ran a port"

# --- Ctrl+C (and SIGTERM) during slow transfers cancels every port ---------------------------
for b in c1 c2 c3 c4; do start_box "$b" --baud 9600; done
# cancel SIGNAL [SIGNAL]: three ports run at once, the fourth waits; the signal comes while the
# tables are on their way. A second signal right after the first ends the ports at once.
cancel() {
  : >"$OUT/cancel"
  # Started without `timeout` in between, so the signal reaches the batch itself.
  "$CLI" batch --jobs 3 --port "${PORT[c1]}" --port "${PORT[c2]}" --port "${PORT[c3]}" \
    --port "${PORT[c4]}" -- upload -o "$TMP/cancelled-{port}.UDB" >"$OUT/cancel" 2>"$OUT/cancel.err" &
  BATCH_PID=$!
  for _ in $(seq 300); do
    [ "$(grep -c ': box STB-c' "$OUT/cancel")" -eq 3 ] && break
    sleep 0.1
  done
  [ "$(grep -c ': box STB-c' "$OUT/cancel")" -eq 3 ] || fail "$1: the boxes did not answer: $(cat "$OUT/cancel")"
  sleep 1
  local children pid b time log
  children=$(pgrep -P "$BATCH_PID")
  [ "$(wc -w <<<"$children")" -eq 3 ] || fail "$1: children before the signal: $children"
  kill -"$1" "$BATCH_PID"
  # (Two signals sent at once may arrive as one; the first may already have ended the batch,
  # since a stop ends every port's wait at once.)
  [ -n "${2:-}" ] && sleep 0.3 && { kill -"$2" "$BATCH_PID" 2>/dev/null || true; }
  for _ in $(seq 600); do kill -0 "$BATCH_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$BATCH_PID" 2>/dev/null && fail "$1: the batch did not end: $(cat "$OUT/cancel")"
  wait "$BATCH_PID"
  RC=$?
  BATCH_PID=""
  [ "$RC" -eq 1 ] || fail "$1: exit $RC: $(cat "$OUT/cancel" "$OUT/cancel.err")"
  grep -qx '0 of 4 ports succeeded.' "$OUT/cancel" || fail "$1: summary: $(cat "$OUT/cancel")"
  for b in c1 c2 c3; do
    check_row cancel "${PORT[$b]}" "STB-$b/A" cancelled
    [ -e "$TMP/cancelled-$(basename "${PORT[$b]}").UDB" ] && fail "$1: box $b left a database"
    # Killed only when asked twice; once, the port's stop ends its wait at once and its run
    # says so itself.
    if [ -z "${2:-}" ]; then
      reason cancel "${PORT[$b]}" | grep -q 'Ended at once by a second Ctrl+C.' \
        && fail "$* : the reason of box $b: $(reason cancel "${PORT[$b]}")"
      reason cancel "${PORT[$b]}" | grep -q 'Cancelled\.' \
        || fail "$* : the reason of box $b: $(reason cancel "${PORT[$b]}")"
    fi
  done
  # The waiting port never began: no box, no time, no log.
  check_row cancel "${PORT[c4]}" - cancelled
  read -r _ _ _ time log <<<"$(table_row cancel "${PORT[c4]}")"
  [ "$time" = "0.0s" ] && [ "$log" = "-" ] || fail "$1: the waiting port: $(cat "$OUT/cancel")"
  for pid in $children; do
    [ -d "/proc/$pid" ] && fail "$1: sovrek-cli $pid is still there"
  done
  # Nothing holds the boxes' ports any more (stb-sim holds the other side).
  for b in c1 c2 c3; do
    for fd in /proc/[0-9]*/fd/*; do
      [ "$(readlink "$fd" 2>/dev/null)" = "${PORT[$b]}" ] && fail "$1: $fd still holds ${PORT[$b]}"
    done
  done
}
cancel INT
cancel TERM
cancel INT INT
# The boxes work again.
batch again --port "${PORT[c1]}" --port "${PORT[c2]}" --port "${PORT[c3]}" -- connect
[ "$RC" -eq 0 ] || fail "connect after cancel exit $RC: $(cat "$OUT/again" "$OUT/again.err")"

# --- on a terminal: live lines drawn over each other, then the table -------------------------
if script -qec true "$TMP/typescript" </dev/null >"$OUT/script.check" 2>&1; then
  # A missing port's long reason on an 80-column terminal.
  script -qefc "stty cols 80; '$CLI' batch --port '${PORT[1]}' --port '${PORT[2]}' \
    --port '${PORT[3]}' --port '$MISSING' -- upload --timing-scale 4 -o '$TMP/tty-{port}.UDB'" \
    "$TMP/typescript" </dev/null >"$OUT/tty" 2>&1
  RC=$?
  [ "$RC" -eq 1 ] || fail "terminal exit $RC: $(cat -v "$OUT/tty")"
  # The four lines are drawn again by moving the cursor up four lines, which no line may wrap.
  up=$(grep -abo $'\x1b\\[4A' "$OUT/tty" | tail -n1 | cut -d: -f1)
  table=$(grep -abo 'PORT  *BOX  *RESULT  *TIME  *LOG' "$OUT/tty" | tail -n1 | cut -d: -f1)
  [ -n "$up" ] || fail "terminal: no redraw: $(cat -v "$OUT/tty")"
  [ -n "$table" ] && [ "$table" -gt "$up" ] || fail "terminal: no table after the lines: $(cat -v "$OUT/tty")"
  wide=$(head -c "$table" "$OUT/tty" | tr '\r' '\n' | sed 's/\x1b\[[0-9]*[AK]//g' | awk 'length > 79')
  [ -z "$wide" ] || fail "terminal: lines wider than the terminal: $wide"
  tr '\r' '\n' <"$OUT/tty" | grep -Eq "^(.\[K)?no-such-[^ ]* +failed +Serial" \
    || fail "terminal: no live line of the missing port: $(cat -v "$OUT/tty")"
  for b in 1 2 3; do
    # A live line: the port's name, its box, 100%, ok.
    tr '\r' '\n' <"$OUT/tty" | grep -Eq "^(.\[K)?$(basename "${PORT[$b]}") +STB-$b/A +100% .* ok " \
      || fail "terminal: no live line of box $b done: $(cat -v "$OUT/tty")"
  done

  # More ports than the terminal has lines: the block stays within the screen, a last line
  # counts the ports.
  script -qefc "stty rows 5 cols 80; '$CLI' batch --port '${PORT[1]}' --port '${PORT[2]}' \
    --port '${PORT[3]}' --port '${PORT[f1]}' --port '${PORT[f2]}' --port '$MISSING' -- connect \
    --timing-scale 4" "$TMP/typescript" </dev/null >"$OUT/rows" 2>&1
  RC=$?
  [ "$RC" -eq 1 ] || fail "small terminal exit $RC: $(cat -v "$OUT/rows")"
  ups=$(grep -ao $'\x1b\\[[0-9]*A' "$OUT/rows" | tr -dc '0-9\n' | sort -un | tr '\n' ' ')
  [ "$ups" = "4 " ] || fail "small terminal: cursor moved up by $ups: $(cat -v "$OUT/rows")"
  grep -aq '6 ports: 0 running, 0 waiting, 5 ok, 1 failed, 0 cancelled' "$OUT/rows" \
    || fail "small terminal: no count of the ports: $(cat -v "$OUT/rows")"
  # The failure is among the lines shown, and the table still names every port.
  tr '\r' '\n' <"$OUT/rows" | grep -Eq "^(.\[K)?no-such-[^ ]* +failed" \
    || fail "small terminal: the failure is not shown: $(cat -v "$OUT/rows")"
  grep -aq '5 of 6 ports succeeded.' "$OUT/rows" || fail "small terminal: $(cat -v "$OUT/rows")"
else
  echo "cli_batch: no script(1) here; the terminal lines are not checked"
fi

echo "cli_batch: all passed"
