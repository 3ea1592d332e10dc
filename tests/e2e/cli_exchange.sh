#!/usr/bin/env bash
# sovrek-cli's exchange commands: the lists as CSV files and back (the same database byte for
# byte, an edit taken over, a bad cell refused with its place and nothing written) and
# satellites.xml out and in.
set -u
CLI="$(realpath "$1")"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the CLI; sets RC, OUT, ERR.
run() {
  "$CLI" "$@" >"$TMP/out" 2>"$TMP/err"; RC=$?
  OUT=$(cat "$TMP/out"); ERR=$(cat "$TMP/err")
}

run make-sample --full "$TMP/full.udb"
[ "$RC" -eq 0 ] || fail "make-sample: $ERR"

# CSV: export, import unchanged, same bytes.
run export-csv "$TMP/full.udb" "$TMP/csv"
[ "$RC" -eq 0 ] || fail "export-csv: exit $RC ($ERR)"
for f in satellites transponders tv radio; do
  [ -s "$TMP/csv/$f.csv" ] || fail "export-csv wrote no $f.csv"
done
grep -q "tv.csv: 4000 rows" <<<"$OUT" || fail "export-csv output: $OUT"
[ "$(wc -l <"$TMP/csv/tv.csv")" -eq 4001 ] || fail "tv.csv is not a header and 4000 rows"
run import-csv "$TMP/full.udb" "$TMP/csv" -o "$TMP/back.udb"
[ "$RC" -eq 0 ] || fail "import-csv: exit $RC ($ERR)"
cmp -s "$TMP/full.udb" "$TMP/back.udb" || fail "export then import changed the database"

# An edit in a spreadsheet: the second TV channel renamed, its video PID changed.
awk -F, 'BEGIN { OFS = "," } NR == 3 { $2 = "Renamed"; $6 = "1234" } { print }' \
  "$TMP/csv/tv.csv" >"$TMP/tv.csv" && mv "$TMP/tv.csv" "$TMP/csv/tv.csv"
run import-csv "$TMP/full.udb" "$TMP/csv" -o "$TMP/edited.udb"
[ "$RC" -eq 0 ] || fail "import-csv of an edit: exit $RC ($ERR)"
grep -q "1 TV" <<<"$OUT" || fail "import-csv does not count the changed channel: $OUT"
run export-csv "$TMP/edited.udb" "$TMP/csv2"
sed -n 3p "$TMP/csv2/tv.csv" | grep -q '^2,Renamed,[^,]*,[^,]*,[^,]*,1234,' ||
  fail "the edit did not arrive: $(sed -n 3p "$TMP/csv2/tv.csv")"

# Favourite groups travel by name: the third TV channel put in Sports and Misc, the fourth in
# none; exported again, the file names them as they were written.
awk -F, 'BEGIN { OFS = "," } NR == 4 { $12 = "Sports+Misc" } NR == 5 { $12 = "None" } { print }' \
  "$TMP/csv2/tv.csv" >"$TMP/tv.csv" && cp "$TMP/tv.csv" "$TMP/csv2/tv.csv"
run import-csv "$TMP/edited.udb" "$TMP/csv2" -o "$TMP/groups.udb"
[ "$RC" -eq 0 ] || fail "import-csv of groups: exit $RC ($ERR)"
run export-csv "$TMP/groups.udb" "$TMP/csv3"
cmp -s "$TMP/tv.csv" "$TMP/csv3/tv.csv" ||
  fail "groups did not come back: $(diff "$TMP/tv.csv" "$TMP/csv3/tv.csv" | head)"
cut -d, -f12 "$TMP/csv3/tv.csv" | grep -qx 'Fav' && fail "export wrote Fav for a group"
# A file of an older export, "Fav" for channels in any group, still imports unchanged.
awk -F, 'BEGIN { OFS = "," } NR > 1 && $12 != "None" { $12 = "Fav" } { print }' \
  "$TMP/csv3/tv.csv" >"$TMP/old-tv.csv"
grep -q ',Fav,' "$TMP/old-tv.csv" || fail "no Fav in the older file"
cp "$TMP/old-tv.csv" "$TMP/csv3/tv.csv"
run import-csv "$TMP/groups.udb" "$TMP/csv3" -o "$TMP/old.udb"
[ "$RC" -eq 0 ] || fail "import-csv of an older file: exit $RC ($ERR)"
cmp -s "$TMP/groups.udb" "$TMP/old.udb" || fail "an older file's Fav changed the groups"

# A bad cell: exit 2, its place and the rule's message, no output file.
awk -F, 'BEGIN { OFS = "," } NR == 4 { $3 = "40000" } { print }' \
  "$TMP/csv/transponders.csv" >"$TMP/tp.csv" && mv "$TMP/tp.csv" "$TMP/csv/transponders.csv"
run import-csv "$TMP/full.udb" "$TMP/csv" -o "$TMP/bad.udb"
[ "$RC" -eq 2 ] || fail "bad cell: exit $RC"
grep -q "transponders.csv line 4, column 3 (Freq): Warning!! Beyond the bounds of number." \
  <<<"$ERR" || fail "bad cell message: $ERR"
[ -e "$TMP/bad.udb" ] && fail "a refused import wrote its output"

# A missing file and a missing -o.
rm "$TMP/csv/radio.csv"
run import-csv "$TMP/full.udb" "$TMP/csv" -o "$TMP/bad.udb"
[ "$RC" -eq 2 ] && grep -q "radio.csv" <<<"$ERR" || fail "missing file: exit $RC ($ERR)"
run import-csv "$TMP/full.udb" "$TMP/csv"
[ "$RC" -eq 2 ] && grep -q "usage: sovrek-cli import-csv" <<<"$ERR" || fail "no -o: $RC $ERR"

# satellites.xml: the sample's satellites exported, imported into the sample again (nothing
# new), a new satellite with a transponder the box takes and one it does not.
run make-sample "$TMP/small.udb"
run export-satellites "$TMP/small.udb" "$TMP/sats.xml"
[ "$RC" -eq 0 ] || fail "export-satellites: exit $RC ($ERR)"
grep -q '<sat name="Astra 1" flags="0" position=' "$TMP/sats.xml" || fail "no Astra 1 in the export"
grep -q 'Wrote .*sats.xml: 6 satellites' <<<"$OUT" || fail "export-satellites output: $OUT"
run import-satellites "$TMP/small.udb" "$TMP/sats.xml" -o "$TMP/same.udb"
[ "$RC" -eq 0 ] || fail "import-satellites of its own export: exit $RC ($ERR)"
grep -q "0 satellites and 0 transponders added" <<<"$OUT" || fail "own export added: $OUT"
cmp -s "$TMP/small.udb" "$TMP/same.udb" || fail "importing its own export changed the database"

cat >"$TMP/new.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<satellites>
	<sat name="Eutelsat 7B" flags="0" position="70">
		<transponder frequency="10721000" symbol_rate="22000000" polarization="0" fec_inner="3" system="0" modulation="1"/>
		<transponder frequency="10804000" symbol_rate="30000000" polarization="1" fec_inner="9" system="1" modulation="2"/>
	</sat>
	<sat name="Other" flags="0" position="-80"/>
</satellites>
XML
run import-satellites "$TMP/small.udb" "$TMP/new.xml" -o "$TMP/new.udb" --sat "Eutelsat 7B"
[ "$RC" -eq 0 ] || fail "import-satellites: exit $RC ($ERR)"
grep -q "1 satellites and 1 transponders added" <<<"$OUT" || fail "import-satellites: $OUT"
grep -q "10804 MHz V 30000 kS/s (line 5): left out: modulation 8PSK is DVB-S2 only." <<<"$OUT" ||
  fail "the DVB-S2 transponder is not reported: $OUT"
run info "$TMP/new.udb"
grep -q "Satellites: *7" <<<"$OUT" || fail "the new satellite is not in the output: $OUT"

# A satellite with C and Ku band transponders gets a C band LNB: the Ku one is added with a
# remark naming the LNB's band, the C one without.
cat >"$TMP/mixed.xml" <<'XML'
<satellites>
	<sat name="Mixed" flags="0" position="-300">
		<transponder frequency="3840000" symbol_rate="6000000" polarization="0" fec_inner="3"/>
		<transponder frequency="11000000" symbol_rate="27500000" polarization="1" fec_inner="3"/>
	</sat>
</satellites>
XML
run import-satellites "$TMP/small.udb" "$TMP/mixed.xml" -o "$TMP/mixed.udb"
[ "$RC" -eq 0 ] || fail "import-satellites of a mixed satellite: exit $RC ($ERR)"
grep -q "1 satellites and 2 transponders added" <<<"$OUT" || fail "mixed import: $OUT"
grep -qx '"Mixed" (30.0W): transponder 11000 MHz V 27500 kS/s (line 4): added, but outside its LNB'"'"'s band (Single, local oscillator 5150 MHz: 3000-4200 MHz).' <<<"$OUT" ||
  fail "the Ku transponder on a C band LNB has no remark: $OUT"
grep -q " 3840 MHz" <<<"$OUT" && fail "the C band transponder got a remark: $OUT"

# A malformed file: exit 2 with the line and pugixml's reason, nothing written.
printf '<satellites>\n<sat name="x" position="1">\n</satelites>\n' >"$TMP/bad.xml"
run import-satellites "$TMP/small.udb" "$TMP/bad.xml" -o "$TMP/bad.udb"
[ "$RC" -eq 2 ] || fail "malformed xml: exit $RC"
grep -q "bad.xml line 3: Start-end tags mismatch" <<<"$ERR" || fail "malformed xml: $ERR"
[ -e "$TMP/bad.udb" ] && fail "a refused satellite import wrote its output"

echo "cli_exchange: ok"
