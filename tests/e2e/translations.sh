#!/usr/bin/env bash
# The translations are complete: lupdate run over the window's sources into a copy of each .ts
# finds no text without a translation (a new or changed text in the code shows up as
# "unfinished"), and every translation keeps its source's placeholders and accelerator.
# Usage: translations.sh LUPDATE SOURCE_DIR
set -euo pipefail
LUPDATE=$1
SRC=$2
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

status=0
for ts in "$SRC"/translations/*.ts; do
  copy="$TMP/$(basename "$ts")"
  cp "$ts" "$copy"
  "$LUPDATE" -silent -no-obsolete -locations none -tr-function-alias QT_TRANSLATE_NOOP+=SOVREK_TEXT \
    "$SRC/src/common" "$SRC/src/db" "$SRC/src/link" "$SRC/src/prep" \
    "$SRC/src/uibase" "$SRC/src/document" "$SRC/src/editor" "$SRC/src/boxui" "$SRC/src/app" \
    -ts "$copy" >"$TMP/lupdate.log" 2>&1 || { cat "$TMP/lupdate.log"; exit 1; }
  python3 - "$copy" "$(basename "$ts")" <<'PY' || status=1
import re, sys
import xml.etree.ElementTree as ET

path, name = sys.argv[1], sys.argv[2]
problems = []
for context in ET.parse(path).getroot().iter("context"):
    where = context.findtext("name")
    for message in context.iter("message"):
        source = message.findtext("source") or ""
        translation = message.find("translation")
        text = translation.text or ""
        label = "%s: %s: %r" % (name, where, source)
        if translation.get("type") in ("unfinished", "vanished", "obsolete") or not text:
            problems.append(label + " has no translation")
            continue
        if sorted(re.findall(r"%\d", source)) != sorted(re.findall(r"%\d", text)):
            problems.append(label + " -> %r: placeholders differ" % text)
        accel = re.search(r"&([^&\s])", source.replace("&&", ""))
        if accel and ("&" + accel.group(1).upper()) not in text.replace("&&", "").upper():
            problems.append(label + " -> %r: accelerator &%s lost" % (text, accel.group(1)))
for p in problems:
    print(p)
print("%s: %d problem(s)" % (name, len(problems)))
sys.exit(1 if problems else 0)
PY
done
exit $status
