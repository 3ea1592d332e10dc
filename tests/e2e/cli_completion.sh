#!/usr/bin/env bash
# sovrek-cli completion bash: the script completes commands, each command's options, an
# option's fixed values, serial ports and files by their extension; and each command's
# options in it are exactly those the command accepts.
set -u
export LC_ALL=C
CLI="$1"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export HOME="$TMP/home" XDG_CACHE_HOME="$TMP/cache" XDG_DATA_HOME="$TMP/data"

"$CLI" completion bash >"$TMP/completion.bash" || fail "completion bash exit $?"
bash -n "$TMP/completion.bash" || fail "the script is no valid bash"
for args in "completion zsh" "completion" "completion bash zsh"; do
  # shellcheck disable=SC2086
  "$CLI" $args >"$TMP/out" 2>"$TMP/err"; rc=$?
  [ "$rc" -eq 2 ] || fail "$args exit $rc"
  [ -s "$TMP/out" ] && fail "$args printed a script"
  grep -q '^sovrek-cli: usage: sovrek-cli completion bash' "$TMP/err" || fail "$args: $(cat "$TMP/err")"
done

# The words offered for a command line; its last word is the one completed ("" after a space).
complete_line() {
  (cd "$TMP/files" && bash -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _sovrek_cli
    printf "%s\n" "${COMPREPLY[@]}" | sort -u | grep -v "^$" | tr "\n" " " | sed "s/ $//"
  ' _ "$TMP/completion.bash" "$@")
}

mkdir -p "$TMP/files/sub" "$TMP/dev/serial"
touch "$TMP/files/"{a.UDB,b.udb,c.hex,d.tga,e.tif,f.TIFF,sats.xml,notes.txt}
touch "$TMP/dev/"{ttyUSB0,ttyUSB1,ttyS0,ttyACM0,null} "$TMP/dev/serial/by-id-box"
export SOVREK_CLI_PORT_GLOB="$TMP/dev/ttyUSB* $TMP/dev/ttyACM* $TMP/dev/ttyS* $TMP/dev/ttyXYZ*"
ALL="a.UDB b.udb c.hex d.tga e.tif f.TIFF notes.txt sats.xml sub"
PORTS="$TMP/dev/ttyACM0 $TMP/dev/ttyS0 $TMP/dev/ttyUSB0 $TMP/dev/ttyUSB1"

# The commands are the ones --help lists.
help_commands=$("$CLI" --help | sed -n 's/^  sovrek-cli \([a-z-]*\) .*/\1/p' | sort | tr '\n' ' ' | sed 's/ $//')
[ -n "$help_commands" ] || fail "no commands in --help"
got=$(complete_line sovrek-cli "" | tr ' ' '\n' | grep -v -- '^-\|^help$' | sort | tr '\n' ' ' | sed 's/ $//')
[ "$got" = "$help_commands" ] || fail "commands offered: '$got', --help: '$help_commands'"

# line (words separated by |) => the words offered
while IFS='=' read -r line want; do
  line=${line% }; want=${want# }
  IFS="|" read -r -a words <<<"$line|"
  got=$(complete_line "${words[@]}")
  [ "$got" = "$want" ] || fail "'$line': got '$got', want '$want'"
done <<EOC
sovrek-cli|dow = download
sovrek-cli|--v = --version
sovrek-cli|download|-- = --keep-backups --keep-config --no-backup --port --progress --timing-scale --trace --verify
sovrek-cli|download|--no = --no-backup
sovrek-cli|info|- = --json
sovrek-cli|merge|a.UDB|b.udb|- = --tables --take -o
sovrek-cli|flash|--via| = boot main
sovrek-cli|flash|--port|x|--via|m = main
sovrek-cli|merge|a.UDB|b.udb|--take| = all changed only-b
sovrek-cli|merge|a.UDB|b.udb|--tables| = radio sat tp tv
sovrek-cli|connect|--port| = $PORTS
sovrek-cli|backups|--port|$TMP/dev/ttyU = $TMP/dev/ttyUSB0 $TMP/dev/ttyUSB1
sovrek-cli|ports| = $PORTS
sovrek-cli|info| = a.UDB b.udb sub
sovrek-cli|info|a = a.UDB
sovrek-cli|diff|a.UDB| = a.UDB b.udb sub
sovrek-cli|download|--port|x|--keep-backups|3| = a.UDB b.udb sub
sovrek-cli|download|--verify| = a.UDB b.udb sub
sovrek-cli|upload|--port|x|-o| = a.UDB b.udb sub
sovrek-cli|image-info| = c.hex sub
sovrek-cli|flash|--port|x|--via|boot| = c.hex sub
sovrek-cli|background|--port|x| = d.tga e.tif f.TIFF sub
sovrek-cli|mpeg-encode| = d.tga e.tif f.TIFF sub
sovrek-cli|mpeg-encode|d.tga|--out-dir| = sub
sovrek-cli|mpeg-encode|--bitrate| =
sovrek-cli|export-csv|a.UDB| = sub
sovrek-cli|export-fdb|a.UDB| = $ALL
sovrek-cli|import-satellites|a.UDB| = sats.xml sub
sovrek-cli|import-satellites|--sat|Astra|a.UDB| = sats.xml sub
sovrek-cli|import-satellites|a.UDB|sats.xml| =
sovrek-cli|caskey|--port|x| = $ALL
sovrek-cli|completion| = bash
sovrek-cli|nosuch| =
EOC

# Each command's options in the script are those it accepts: of every option any command
# has, a command refuses with "unknown option" exactly those it is not offered.
commands=$(complete_line sovrek-cli "" | tr ' ' '\n' | grep -v -- '^-\|^help$')
declare -A offered
union=""
for c in $commands; do
  offered[$c]=" $(complete_line sovrek-cli "$c" -) "
  union="$union ${offered[$c]}"
done
union=$(tr ' ' '\n' <<<"$union" | grep -v '^$' | sort -u)
grep -qx -- '--port' <<<"$union" || fail "no --port among the options: $union"
mkdir -p "$HOME"
for c in $commands; do
  for o in $union; do
    # "-o" is also spelt "--o"; the "=" form reaches the check of every option's name.
    name=${o#-}; name=${name#-}
    (cd "$TMP/files" && timeout 20 "$CLI" "$c" "--$name=1" </dev/null >/dev/null 2>"$TMP/err")
    if grep -q "unknown option --$name\$" "$TMP/err"; then
      [[ ${offered[$c]} == *" $o "* ]] && fail "$c is offered $o but refuses it"
    else
      [[ ${offered[$c]} == *" $o "* ]] || fail "$c accepts $o but is not offered it: $(cat "$TMP/err")"
    fi
  done
done
echo "ok"
