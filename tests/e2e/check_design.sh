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
  mkdir -p "$t"/src/{common,db,link,prep,uibase,document,editor,boxui,app,cli} "$t"/tools/box "$t"/tests/core
  cp "$SRC/.clang-format" "$t/"
  printf '#pragma once\n\nint Low();\n' >"$t/src/common/Low.h"
  printf '#pragma once\n\n#include "common/Low.h"\n\nint Table();\n' >"$t/src/db/Table.h"
  printf '#pragma once\n\n#include "db/Table.h"\n\nint Line();\n' >"$t/src/link/Line.h"
  printf '#pragma once\n\n#include <QString>\n\nQString Base();\n' >"$t/src/uibase/Base.h"
  printf '#pragma once\n\n#include "link/Line.h"\n#include "uibase/Base.h"\n' >"$t/src/document/Doc.h"
  printf '#pragma once\n\n#include "document/Doc.h"\n' >"$t/src/editor/View.h"
  printf '#pragma once\n\n#include "document/Doc.h"\n' >"$t/src/boxui/Box.h"
  printf '#include "boxui/Box.h"\n#include "editor/View.h"\n' >"$t/src/app/App.cpp"
  printf '#include "link/Line.h"\n\nint Cli() {\n    return Line();\n}\n' >"$t/src/cli/Cli.cpp"
  printf '#include "link/Line.h"\n\n#include <vector>\n\nint Prep() {\n    return Line();\n}\n' \
    >"$t/src/prep/Prep.cpp"
  cat >"$t/README.md" <<'MAP'
| `src/common/` | `src/db/` | `src/link/` | `src/prep/` | `src/uibase/` | `src/document/` | `src/editor/` | `src/boxui/` | `src/app/` | `src/cli/` | `tools/box/` | `tests/core/` |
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

# Each kind of planted include: the folder, the file's text and the line that names it.
while IFS='|' read -r name file text want; do
  make_tree "$t"
  printf '%b' "$text" >"$t/$file"
  expect "$name" "$want" "$t"
done <<'CASES'
core includes the document|src/db/Win.cpp|#include "document/Doc.h"\n|src/db/Win.cpp:1: core includes "document/Doc.h" from document/
core includes the editor|src/link/Win.cpp|#include "editor/View.h"\n|src/link/Win.cpp:1: core includes "editor/View.h" from editor/
core includes the command line tool|src/prep/Cli.cpp|#include "cli/Args.h"\n|src/prep/Cli.cpp:1: core includes "cli/Args.h" from cli/
an old ui/ folder|src/editor/Old.cpp|#include "db/ui/Doc.h"\n|src/editor/Old.cpp:1: includes "db/ui/Doc.h" from a ui/ folder
uibase includes the document|src/uibase/Up.cpp|#include "document/Doc.h"\n|src/uibase/Up.cpp:1: uibase/ includes "document/Doc.h" from document/
document includes the editor|src/document/Up.cpp|#include "editor/View.h"\n|src/document/Up.cpp:1: document/ includes "editor/View.h" from editor/
editor includes its sibling boxui|src/editor/Side.cpp|\n\n#include "boxui/Box.h"\n|src/editor/Side.cpp:3: editor/ includes "boxui/Box.h" from boxui/
boxui includes its sibling editor|src/boxui/Side.cpp|#include "editor/View.h"\n|src/boxui/Side.cpp:1: boxui/ includes "editor/View.h" from editor/
a window file includes app|src/editor/Top.cpp|#include "app/App.h"\n|src/editor/Top.cpp:1: editor/ includes "app/App.h" from app/ (nobody includes app/)
the window includes the tool|src/boxui/Tool.cpp|#include "cli/Args.h"\n|src/boxui/Tool.cpp:1: boxui/ includes "cli/Args.h" from cli/
cli includes the window|src/cli/Win.cpp|#include "boxui/Box.h"\n|src/cli/Win.cpp:1: cli/ includes "boxui/Box.h" from the window's boxui/
cli includes Qt|src/cli/Qt.cpp|#include <QString>\n|src/cli/Qt.cpp:1: cli/ includes Qt <QString>
CASES

make_tree "$t"
mkdir -p "$t/tests/newsuite"
expect "folder missing from the map" 'README.md: the map does not name `tests/newsuite/`' "$t"

echo "check-design: every planted violation was caught"
