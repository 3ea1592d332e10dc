#!/usr/bin/env bash
# scripts/check-design.sh against a small tree: clean it passes; each kind of planted
# violation fails it with a line naming the file and the rule.
# Usage: check_design.sh SOURCE_DIR
set -euo pipefail
SRC=$1
CHECK="$SRC/scripts/check-design.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

make_tree() {
  local t=$1
  rm -rf "$t"
  mkdir -p "$t"/src/{common,db/ui,link,prep} "$t"/tools/box "$t"/tests/core
  cp "$SRC/.clang-format" "$t/"
  printf '#pragma once\n\nint Low();\n' >"$t/src/common/Low.h"
  printf '#pragma once\n\n#include "common/Low.h"\n\nint Table();\n' >"$t/src/db/Table.h"
  printf '#pragma once\n\n#include "db/Table.h"\n\nint Line();\n' >"$t/src/link/Line.h"
  printf '#pragma once\n\n#include <QString>\n\n#include "link/Line.h"\n' >"$t/src/db/ui/Doc.h"
  printf '#include "link/Line.h"\n\n#include <vector>\n\nint Prep() {\n    return Line();\n}\n' \
    >"$t/src/prep/Prep.cpp"
  cat >"$t/README.md" <<'MAP'
| `src/common/` | `src/db/` | `src/db/ui/` | `src/link/` | `src/prep/` | `tools/box/` | `tests/core/` |
MAP
}

expect() {
  local name=$1 want=$2 tree=$3
  local out rc=0
  out=$(bash "$CHECK" --root "$tree" 2>&1) || rc=$?
  if [ "$want" = pass ]; then
    if [ "$rc" -ne 0 ]; then
      echo "FAIL $name: expected a pass, got exit $rc:"; echo "$out"; exit 1
    fi
  else
    if [ "$rc" -ne 1 ] || ! grep -qF -- "$want" <<<"$out"; then
      echo "FAIL $name: expected exit 1 with '$want', got exit $rc:"; echo "$out"; exit 1
    fi
  fi
  echo "ok   $name"
}

t="$work/tree"
make_tree "$t"
expect "clean tree" pass "$t"

make_tree "$t"
printf 'int   Badly (  ) {return 1;}\n' >"$t/src/common/Bad.cpp"
expect "unformatted source" "src/common/Bad.cpp: not formatted" "$t"

make_tree "$t"
printf '#include "link/Line.h"\n' >"$t/src/db/Up.cpp"
expect "db includes link" 'src/db/Up.cpp:1: db/ includes "link/Line.h" from link/' "$t"

make_tree "$t"
printf '#include "prep/Prep.h"\n' >"$t/src/link/Up.cpp"
expect "link includes prep" 'src/link/Up.cpp:1: link/ includes "prep/Prep.h" from prep/' "$t"

make_tree "$t"
printf '#include "db/Table.h"\n' >"$t/src/common/Up.cpp"
expect "common includes db" 'src/common/Up.cpp:1: common/ includes "db/Table.h" from db/' "$t"

make_tree "$t"
printf '#include <QString>\n' >"$t/src/prep/Qt.cpp"
expect "core includes Qt" 'src/prep/Qt.cpp:1: core includes Qt <QString>' "$t"

make_tree "$t"
printf '#include "db/ui/Doc.h"\n' >"$t/src/db/Win.cpp"
expect "core includes a window header" 'src/db/Win.cpp:1: core includes a window header "db/ui/Doc.h"' "$t"

make_tree "$t"
printf '#include "editor/View.h"\n' >"$t/src/link/Win.cpp"
expect "core includes the editor" 'src/link/Win.cpp:1: core includes "editor/View.h" from editor/' "$t"

make_tree "$t"
mkdir -p "$t/tests/newsuite"
expect "folder missing from the map" 'README.md: the map does not name `tests/newsuite/`' "$t"

echo "check-design: every planted violation was caught"
