#!/usr/bin/env bash
# sovrek-cli batch on 16 boxes against one command on one box: stb-sim on 16 ptys paced at
# 115200 baud with the real link timing, a 2 MB main image flashed through the main software
# and a full database downloaded. For each: the wall time of one box and of the batch of 16
# (ratio, target <= 1.05), the CPU time of the batch and its sovrek-cli processes (stb-sim
# stands in for the boxes and is not counted) as a share of one core over the wall time (target
# < 10 %), and every box's stored image or database compared byte for byte with what was sent.
# Takes about 10 minutes. Usage: bench/run-batch-bench.sh [BUILD_DIR] (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target sovrek-cli stb-sim >/dev/null
CLI="$PWD/$BUILD/src/sovrek-cli"
SIM="$PWD/$BUILD/tools/stb-sim/stb-sim"
[ -x "$CLI" ] || CLI=$(find "$PWD/$BUILD" -name sovrek-cli -type f -perm -u+x | head -n1)
[ -x "$SIM" ] || SIM=$(find "$PWD/$BUILD" -name stb-sim -type f -perm -u+x | head -n1)
BOXES=16

TMP=$(mktemp -d)
SIMS=()
cleanup() {
  for pid in "${SIMS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT
# Backups and transfer logs of the runs stay in the scratch folder.
export XDG_DATA_HOME="$TMP/data" XDG_CACHE_HOME="$TMP/cache"

# A 2 MB main image for the boxes' identity, as hex text and as the bytes a box must store.
python3 tests/e2e/make_main_image.py $((2 * 1024 * 1024)) "$TMP/image.hex" "$TMP/image.bin"
"$CLI" make-sample --full "$TMP/full.UDB" >/dev/null

# Box 0 takes the single runs, boxes 1..16 the batch.
PORTS=()
for i in $(seq 0 "$BOXES"); do
  mkdir -p "$TMP/box$i"
  "$SIM" --baud 115200 --identity SVKA7BC1STSP05 --out-dir "$TMP/box$i" >"$TMP/box$i.out" 2>"$TMP/box$i.err" &
  SIMS+=($!)
  port=""
  for _ in $(seq 100); do
    [ -f "$TMP/box$i.out" ] && port=$(sed -n 's/^PTY //p' "$TMP/box$i.out")
    [ -n "$port" ] && break
    sleep 0.05
  done
  [ -n "$port" ] || { echo "stb-sim $i did not start: $(cat "$TMP/box$i.err")" >&2; exit 1; }
  PORTS+=("$port")
done
BATCH_PORTS=()
for i in $(seq 1 "$BOXES"); do BATCH_PORTS+=(--port "${PORTS[$i]}"); done

# timed NAME COMMAND...: runs it with its wall time, user and system seconds (its own and
# those of the processes it waited for) in $TMP/NAME.time.
timed() {
  local name="$1"
  shift
  /usr/bin/time -f "%e %U %S" -o "$TMP/$name.time" "$@" >"$TMP/$name.out" 2>"$TMP/$name.err" || {
    echo "$name failed:" >&2
    cat "$TMP/$name.out" "$TMP/$name.err" >&2
    exit 1
  }
}

# compare NAME STORED EXPECTED SKIP: every box's stored file against what was sent (from byte
# SKIP + 1 on; a database's head holds its own time stamp).
compare() {
  local bad=0
  for i in $(seq 0 "$BOXES"); do
    cmp -s <(tail -c +"$(($4 + 1))" "$TMP/box$i/$2") <(tail -c +"$(($4 + 1))" "$3") || {
      echo "$1: box $i stored another $2" >&2
      bad=1
    }
  done
  [ "$bad" -eq 0 ] && echo "$1: all $((BOXES + 1)) boxes stored exactly what was sent"
}

# report NAME: the single run against the batch.
report() {
  read -r one_wall one_user one_sys <"$TMP/$1-one.time"
  read -r all_wall all_user all_sys <"$TMP/$1-batch.time"
  awk -v n="$1" -v w1="$one_wall" -v u1="$one_user" -v s1="$one_sys" -v w="$all_wall" \
    -v u="$all_user" -v s="$all_sys" -v boxes="$BOXES" 'BEGIN {
      printf "%s: one box %.1f s (CPU %.1f %%), batch of %d %.1f s (CPU %.1f %% of one core: " \
             "user %.1f s, system %.1f s), ratio %.3f\n",
             n, w1, 100 * (u1 + s1) / w1, boxes, w, 100 * (u + s) / w, u, s, w / w1 }'
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
timed flash-one "$CLI" flash --port "${PORTS[0]}" --via main --no-backup "$TMP/image.hex"
timed flash-batch "$CLI" batch "${BATCH_PORTS[@]}" -- flash --via main --no-backup "$TMP/image.hex"
compare flash main-image.bin "$TMP/image.bin" 0
report flash
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"

timed download-one "$CLI" download --port "${PORTS[0]}" --no-backup "$TMP/full.UDB"
timed download-batch "$CLI" batch "${BATCH_PORTS[@]}" -- download --no-backup "$TMP/full.UDB"
compare download downloaded.UDB "$TMP/full.UDB" 28
report download
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
