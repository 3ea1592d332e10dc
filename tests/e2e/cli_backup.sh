#!/usr/bin/env bash
# Writes to the box with their safety steps, end to end against the simulated box on a pty:
# the backup before a download (and before a flash through the main software), a restore
# from it, the read-back that verifies, keeping the box's configuration block, and a failed
# backup that stops the write.
set -u
CLI="$1"
SIM="$2"
TMP=$(mktemp -d)
. "$(dirname "$(realpath "${BASH_SOURCE[0]}")")/sim_box.sh"
cleanup() { sim_stop_all; wait 2>/dev/null; rm -rf "$TMP"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_DATA_HOME="$TMP/data"
BACKUPS="$XDG_DATA_HOME/sovrek/backups"

start_box() {
  sim_stop sim
  rm -f "$TMP/downloaded.UDB"
  sim_start sim "$@" --out-dir "$TMP"
  PORT=$SIM_PORT
}
# The tables of a .UDB file without its mark and data version.
tables() { tail -c +29 "$1"; }
# The station's part of a backup's name for a port: its path without /dev/, cleaned.
station() { sed 's|^/dev/||; s|[^A-Za-z0-9._-]|_|g' <<<"$1"; }
count_backups() { find "$BACKUPS" -name '*.UDB' | wc -l; }

"$CLI" make-sample "$TMP/box.UDB" >/dev/null || fail "make-sample"
"$CLI" make-sample --full "$TMP/mine.UDB" >/dev/null || fail "make-sample --full"
# A backup named the way older versions named them (no station): listed, restorable, kept.
mkdir -p "$BACKUPS"
LEGACY="$BACKUPS/SOVREK-STB-01-20200101-000000.UDB"
cp "$TMP/box.UDB" "$LEGACY"
# The box's database, as the box gives it (its data version in the header).
start_box --udb "$TMP/box.UDB"
"$CLI" upload --port "$PORT" -o "$TMP/held.UDB" --timing-scale 8 >/dev/null 2>&1 || fail "upload"

# A download keeps the box's database first, byte for byte.
out=$("$CLI" download --port "$PORT" "$TMP/mine.UDB" --timing-scale 8 2>"$TMP/err") \
  || fail "download exit $?: $(cat "$TMP/err")"
grep -q "Reading the box's database for a backup first (about [0-9]* s)" "$TMP/err" \
  || fail "backup note: $(cat "$TMP/err")"
backup=$(sed -n "s/^Backup of the box's database: //p" <<<"$out")
[ -f "$backup" ] || fail "no backup file: $out"
case "$backup" in "$BACKUPS"/SOVREK-STB-01@"$(station "$PORT")"-2[0-9][0-9][0-9][01][0-9][0-3][0-9]-[0-2][0-9][0-5][0-9][0-5][0-9].UDB) ;;
  *) fail "backup name: $backup" ;; esac
# The box's data, for this user alone (the folder made above with the usual 755 is closed);
# what it was read from beside it.
[ "$(stat -c %a "$backup" "$backup.meta" "$BACKUPS" | tr '\n' ' ')" = "600 600 700 " ] \
  || fail "modes: $(stat -c '%a %n' "$backup" "$backup.meta" "$BACKUPS")"
grep -qx "port=$PORT" "$backup.meta" || fail "metadata: $(cat "$backup.meta")"
grep -qx "station=port:$PORT" "$backup.meta" || fail "metadata: $(cat "$backup.meta")"
cmp -s "$backup" "$TMP/held.UDB" || fail "the backup differs from what the box held"
cmp -s <(tables "$TMP/mine.UDB") <(tables "$TMP/downloaded.UDB") || fail "the box did not get mine"

# The backups are listed (the old one too); a download of one puts the box's database back.
list=$("$CLI" backups) || fail "backups exit $?"
grep -qF "SOVREK-STB-01  on $PORT  6 satellites, 48 transponders, 120 TV, 30 radio" <<<"$list" \
  || fail "backups list: $list"
grep -qF "SOVREK-STB-01  port not recorded  6 satellites" <<<"$list" || fail "old backup: $list"
json=$("$CLI" backups --port "$PORT" --timing-scale 8 --json 2>/dev/null) || fail "backups --json"
grep -q "\"box\": \"SOVREK-STB-01\", \"port\": \"$PORT\", " <<<"$json" || fail "backups json: $json"
grep -qF "\"path\": \"$LEGACY\"" <<<"$json" || fail "backups --port without the old one: $json"
"$CLI" download --port "$PORT" "$backup" --timing-scale 8 >/dev/null 2>"$TMP/err" \
  || fail "restore exit $?: $(cat "$TMP/err")"
cmp -s <(tables "$backup") <(tables "$TMP/downloaded.UDB") || fail "restore"
[ "$(count_backups)" -eq 3 ] || fail "the restore made no backup of its own"
# Restoring the oldest of this box's backups with one kept: the backup the restore makes first
# does not prune it.
"$CLI" download --port "$PORT" "$backup" --keep-backups 1 --timing-scale 8 >/dev/null 2>"$TMP/err" \
  || fail "restore with --keep-backups 1: $(cat "$TMP/err")"
[ -f "$backup" ] || fail "the backup being restored was pruned: $(ls "$BACKUPS")"
"$CLI" download --port "$PORT" "$TMP/box.UDB" --keep-backups 1 --timing-scale 8 >/dev/null 2>&1 \
  || fail "download with --keep-backups"
[ "$(count_backups)" -eq 2 ] || fail "--keep-backups 1 left $(ls "$BACKUPS")"
[ -f "$LEGACY" ] || fail "the rotation deleted a backup of unknown station"
# The old backup is restorable.
"$CLI" download --port "$PORT" "$LEGACY" --timing-scale 8 >/dev/null 2>"$TMP/err" \
  || fail "old backup restore: $(cat "$TMP/err")"
cmp -s <(tables "$LEGACY") <(tables "$TMP/downloaded.UDB") || fail "old backup restore"

# --verify passes on a faithful box ...
out=$("$CLI" download --port "$PORT" "$TMP/box.UDB" --verify --no-backup --timing-scale 8 2>"$TMP/err") \
  || fail "verify exit $?: $(cat "$TMP/err")"
# The write's result comes after the read-back, followed by what the read-back found.
[ "$(tail -n 2 <<<"$out")" = $'The UDB Data transfer successfully!\nVerified: the box holds what was written.' ] \
  || fail "verify text: $out"
[ "$(grep -c 'transfer successfully' <<<"$out")" -eq 1 ] || fail "success said twice: $out"
# ... and fails naming the table and record on a box that keeps a table changed.
start_box --udb "$TMP/box.UDB" --fault store-flip:2
"$CLI" download --port "$PORT" "$TMP/box.UDB" --verify --timing-scale 8 >"$TMP/out" 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] || fail "verify mismatch exit $rc"
grep -q "^The UDB Data transfer error!$" "$TMP/err" || fail "mismatch text: $(cat "$TMP/err")"
! grep -q "transfer successfully" "$TMP/out" || fail "mismatch said success first: $(cat "$TMP/out")"
grep -q "^The box holds another TV channel [0-9]* (\".*\") than was written.$" "$TMP/err" \
  || fail "mismatch record: $(cat "$TMP/err")"
# A restore that fails keeps the backup it was restoring, with one kept. (The pty may be one an
# earlier box had: the same port, the same station.)
restoring=$(sed -n "s/^Backup of the box's database: //p" "$TMP/out")
[ -f "$restoring" ] || fail "no backup of the flipping box: $(cat "$TMP/out")"
"$CLI" download --port "$PORT" "$restoring" --verify --keep-backups 1 --timing-scale 8 \
  >/dev/null 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] || fail "failed restore exit $rc: $(cat "$TMP/err")"
[ -f "$restoring" ] || fail "a failed restore lost its restore point: $(ls "$BACKUPS")"

# --keep-config sends the box's own configuration block instead of the file's.
start_box --udb "$TMP/box.UDB"
"$CLI" download --port "$PORT" "$TMP/mine.UDB" --keep-config --timing-scale 8 >/dev/null 2>"$TMP/err" \
  || fail "keep-config exit $?: $(cat "$TMP/err")"
cmp -s <(tail -c 4892 "$TMP/box.UDB") <(tail -c 4892 "$TMP/downloaded.UDB") \
  || fail "the box's configuration block was not kept"
cmp -s <(tables "$TMP/mine.UDB" | head -c -4892) <(tables "$TMP/downloaded.UDB" | head -c -4892) \
  || fail "keep-config changed the other tables"
"$CLI" download --port "$PORT" "$TMP/mine.UDB" --keep-config --no-backup >/dev/null 2>&1
[ $? -eq 2 ] || fail "--keep-config with --no-backup is a usage error"

# A backup that cannot be made stops the write.
start_box --udb "$TMP/box.UDB" --fault table-crc:3
"$CLI" download --port "$PORT" "$TMP/mine.UDB" --timing-scale 8 >/dev/null 2>"$TMP/err"; rc=$?
[ "$rc" -eq 1 ] || fail "failed backup exit $rc"
grep -q "so no backup was made" "$TMP/err" || fail "failed backup text: $(cat "$TMP/err")"
[ ! -e "$TMP/downloaded.UDB" ] || fail "a failed backup still wrote to the box"
# --no-backup writes all the same.
"$CLI" download --port "$PORT" "$TMP/mine.UDB" --no-backup --timing-scale 8 >/dev/null 2>&1 \
  || fail "--no-backup"
[ -e "$TMP/downloaded.UDB" ] || fail "--no-backup did not write"

"$CLI" download --port "$PORT" "$TMP/mine.UDB" --keep-backups 0 >/dev/null 2>&1
[ $? -eq 2 ] || fail "--keep-backups 0 is a usage error"
echo "cli backup: ok"
