#!/usr/bin/env bash
# Checks the shape of the code before anything is built (CI runs it first; it takes seconds):
#   1. every C++ source is formatted by the repository's .clang-format;
#   2. includes follow the layers: core (src/common, src/db, src/link, src/prep) includes no Qt
#      and nothing of the window or the command line tool, and inside core
#      common <- db <- link <- prep; the window goes uibase <- document <- editor, boxui <- app
#      and nobody includes app/; cli/ includes no Qt and no window folder;
#   3. every folder under src/, tools/ and tests/ is named in the README's map.
# Prints every violation as FILE:LINE: what is wrong; exit 1 when there is any.
# Options: --root DIR checks another tree (the tests of this script use it).
set -uo pipefail

ROOT="$(cd "$(dirname "$0")/.." && pwd)"
while [ $# -gt 0 ]; do
  case "$1" in
    --root) ROOT="$(cd "$2" && pwd)"; shift 2 ;;
    *) echo "usage: scripts/check-design.sh [--root DIR]" >&2; exit 2 ;;
  esac
done
cd "$ROOT" || exit 2

failures=0
fail() {
  echo "$1" >&2
  failures=$((failures + 1))
}

# 1. Formatting.
if ! command -v clang-format >/dev/null; then
  fail "check-design: clang-format is not installed (scripts/install-deps.sh installs it)"
else
  mapfile -d '' sources < <(find src tools tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) \
                               -not -path '*/corpus/*' -not -path '*/regressions/*' -print0 2>/dev/null | sort -z)
  if [ ${#sources[@]} -gt 0 ]; then
    out=$(clang-format --dry-run --Werror "${sources[@]}" 2>&1)
    if [ -n "$out" ]; then
      while IFS= read -r file; do
        fail "$file: not formatted (clang-format -i $file fixes it)"
      done < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$out" | sort -u)
      if ! grep -q "code should be clang-formatted" <<<"$out"; then
        fail "check-design: clang-format failed: $(head -n 3 <<<"$out")"
      fi
    fi
  fi
fi

# 2. Include direction. Every folder of src/ has a rank; a file may include its own folder and
# the folders below it, never one above it or a sibling of its rank.
#   core (no Qt):  common < db < link < prep
#   the window:    uibase < document < editor, boxui < app; nobody includes app/ but app/
#   the command line tool: cli/ includes core only
rank() {
  case "$1" in
    common) echo 0 ;;
    db) echo 1 ;;
    link) echo 2 ;;
    prep) echo 3 ;;
    uibase) echo 10 ;;
    document) echo 11 ;;
    editor | boxui) echo 12 ;;
    app) echo 13 ;;
    cli) echo 20 ;;
    *) echo 99 ;;
  esac
}
is_window() {
  case "$1" in uibase | document | editor | boxui | app) return 0 ;; esac
  return 1
}
for layer in common db link prep uibase document editor boxui app cli; do
  [ -d "src/$layer" ] || continue
  own=$(rank "$layer")
  while IFS= read -r -d '' file; do
    lineno=0
    while IFS= read -r line; do
      lineno=$((lineno + 1))
      [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+)[\"\>] ]] || continue
      target="${BASH_REMATCH[2]}"
      if [ "${BASH_REMATCH[1]}" = "<" ]; then
        if [ "$own" -lt 10 ] || [ "$layer" = cli ]; then
          case "$target" in
            Q*|qt*/*|Qt*/*) fail "$file:$lineno: $( [ "$layer" = cli ] && echo "cli/" || echo core) includes Qt <$target>" ;;
          esac
        fi
        continue
      fi
      top="${target%%/*}"
      [ "$top" = "$layer" ] && continue
      case "$target" in
        */ui/*|ui/*) fail "$file:$lineno: includes \"$target\" from a ui/ folder; window code lives in uibase/, document/, editor/, boxui/ and app/"; continue ;;
      esac
      their=$(rank "$top")
      [ "$their" -eq 99 ] && continue
      if [ "$own" -lt 10 ]; then
        if is_window "$top" || [ "$top" = cli ]; then
          fail "$file:$lineno: core includes \"$target\" from $top/"
        elif [ "$their" -gt "$own" ]; then
          fail "$file:$lineno: $layer/ includes \"$target\" from $top/ (the layers go common <- db <- link <- prep)"
        fi
      elif [ "$layer" = cli ]; then
        is_window "$top" && fail "$file:$lineno: cli/ includes \"$target\" from the window's $top/"
      elif [ "$top" = app ]; then
        fail "$file:$lineno: $layer/ includes \"$target\" from app/ (nobody includes app/)"
      elif [ "$top" = cli ]; then
        fail "$file:$lineno: $layer/ includes \"$target\" from cli/"
      elif [ "$their" -ge "$own" ]; then
        fail "$file:$lineno: $layer/ includes \"$target\" from $top/ (the window goes uibase <- document <- editor, boxui <- app)"
      fi
    done <"$file"
  done < <(find "src/$layer" -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
done

# 3. The README's map names every folder.
if [ ! -f README.md ]; then
  fail "README.md: missing"
else
  while IFS= read -r dir; do
    if ! grep -qF "\`$dir/\`" README.md; then
      fail "README.md: the map does not name \`$dir/\`"
    fi
  done < <(find src tools tests -mindepth 1 -type d -not -name '.*' | sort)
fi

if [ "$failures" -gt 0 ]; then
  echo "check-design: $failures problem(s)" >&2
  exit 1
fi
echo "check-design: format, include direction and README map are in order"
