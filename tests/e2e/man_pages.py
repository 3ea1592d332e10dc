#!/usr/bin/env python3
"""The manual pages say what the programs' --help says: the same options, and for sovrek-cli
the same commands; and each page renders without a warning.

usage: man_pages.py MAN_DIR NAME=PROGRAM...
"""

import os
import re
import shutil
import subprocess
import sys

# An option where it starts a word: -o, -I0, --keep-backups (not the hyphen of only-b).
OPTION = re.compile(r"(?<![\w\-])--?[A-Za-z][A-Za-z0-9-]*")
# sovrek-cli's usage names each command on a line of its own.
CLI_COMMAND = re.compile(r"^  sovrek-cli ([a-z][a-z-]*).*$", re.M)


def unescape(line):
    """The text of a roff line without font changes and with plain hyphens."""
    line = re.sub(r"\\f(\[[^]]*\]|\(..|.)", "", line)
    line = line.replace("\\-", "-").replace("\\&", "").replace("\\|", "")
    if line.startswith("."):
        # A macro line: its arguments are text (.B, .BI, .TP ...).
        line = line.split(None, 1)[1] if " " in line else ""
        line = line.replace('"', " ")
    return line


def sections(page_text):
    """Section name -> its lines."""
    result = {}
    name = None
    for line in page_text.splitlines():
        if line.startswith(".SH "):
            name = line[4:].strip().strip('"')
            result[name] = []
        elif name:
            result[name].append(line)
    return result


def page_options(lines):
    found = set()
    for line in lines:
        if line.startswith(".\\\""):
            continue
        found.update(OPTION.findall(unescape(line)))
    return found


def page_commands(lines):
    """Command -> (the options of its tag line, the options of the items under it): a command
    is the tag of a .TP paragraph at the outer level, its options' items are .TP paragraphs
    between .RS and .RE."""
    commands = {}
    depth = 0
    current = None
    for i, line in enumerate(lines[:-1]):
        word = line.split()[0] if line.strip() else ""
        if word == ".RS":
            depth += 1
        elif word == ".RE":
            depth -= 1
        elif word == ".TP":
            tag = unescape(lines[i + 1])
            if depth == 0:
                current = tag.split()[0] if tag.split() else ""
                commands[current] = (set(OPTION.findall(tag)), set())
            elif current:
                commands[current][1].update(OPTION.findall(tag))
    return commands


def help_commands(usage):
    """Command -> the options of its line in sovrek-cli's usage."""
    return {m.group(1): set(OPTION.findall(m.group(0)))
            for m in CLI_COMMAND.finditer(usage)}


def help_text(program):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    run = subprocess.run([program, "--help"], capture_output=True, text=True, env=env,
                         timeout=60, check=False)
    if run.returncode != 0:
        raise SystemExit(f"FAIL: {program} --help exit {run.returncode}: {run.stderr}")
    return run.stdout


def compare(what, in_help, in_page):
    problems = []
    if in_help - in_page:
        problems.append(f"{what} in --help but not in the page: {sorted(in_help - in_page)}")
    if in_page - in_help:
        problems.append(f"{what} in the page but not in --help: {sorted(in_page - in_help)}")
    return problems


def cli_commands(usage, lines):
    """The same commands, each with the options of its usage line in its tag line, and each
    of those described under it (the link option --port is described once, above)."""
    in_help = help_commands(usage)
    in_page = page_commands(lines)
    problems = compare("commands", set(in_help), set(in_page))
    for command in sorted(set(in_help) & set(in_page)):
        tag, items = in_page[command]
        problems += compare(f"options of {command}", in_help[command], tag)
        if items - tag:
            problems.append(f"{command}: items of options not in its synopsis: "
                            f"{sorted(items - tag)}")
        if tag - items - {"--port"}:
            problems.append(f"{command}: options without an item: {sorted(tag - items - {'--port'})}")
    return problems


def render_warnings(page):
    if not shutil.which("groff"):
        return []
    run = subprocess.run(["groff", "-man", "-ww", "-z", page], capture_output=True,
                         text=True, check=False)
    return [f"groff: {line}" for line in run.stderr.splitlines()]


def main(argv):
    if len(argv) < 3:
        raise SystemExit(__doc__)
    man_dir = argv[1]
    problems = []
    for pair in argv[2:]:
        name, program = pair.split("=", 1)
        page = os.path.join(man_dir, name + ".1")
        with open(page, encoding="utf-8") as f:
            parts = sections(f.read())
        usage = help_text(program)
        for section in ("NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS",
                        "SEE ALSO"):
            if section not in parts:
                problems.append(f"{name}: no {section} section")
        documented = parts.get("OPTIONS", []) + parts.get("COMMANDS", [])
        found = compare("options", set(OPTION.findall(usage)), page_options(documented))
        if name == "sovrek-cli":
            found += cli_commands(usage, parts.get("COMMANDS", []))
        found += render_warnings(page)
        problems += [f"{name}: {p}" for p in found]
    for p in problems:
        print("FAIL:", p, file=sys.stderr)
    if problems:
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
