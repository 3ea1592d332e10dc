#!/usr/bin/env python3
"""Checks one `sovrek-cli COMMAND --json` document read from stdin.

usage: json_check.py COMMAND [PATH=VALUE ...]

The document must be UTF-8 and one JSON value whose members have exactly the names and types
of COMMAND's schema (docs/cli.md). Each PATH=VALUE compares a member, reached by dotted names
and list indexes (findings.0.kind), with VALUE read as JSON: satellites=6 wants the number 6,
box='"SOVREK-STB-01"' the string. PATH~TEXT wants a string member containing TEXT; PATH#N a
list of N items. Prints nothing and exits 0 when all holds; says what does not otherwise.
"""
import json
import sys

STR, INT, BOOL = "string", "number", "bool"


def opt(kind):
    return ("or-null", kind)


def list_of(kind):
    return ("list", kind)


PORT = {
    "device": STR, "name": STR, "description": STR, "driver": STR, "vendorId": STR,
    "productId": STR, "serialNumber": STR, "manufacturer": STR, "product": STR,
    "openable": BOOL, "error": STR, "reason": STR, "remedy": STR,
    "heldBy": list_of({"pid": INT, "program": STR}), "hints": list_of(STR),
}
BACKUP = {
    "path": STR, "box": STR, "port": STR, "station": STR, "time": STR, "satellites": INT,
    "transponders": INT, "tv": INT, "radio": INT, "dataVersion": STR,
}
TABLE_DIFF = {
    "same": INT, "changed": INT, "moved": INT, "onlyA": INT, "onlyB": INT,
    "differences": list_of({
        "kind": STR, "a": opt(INT), "b": opt(INT), "moved": BOOL, "name": STR,
        "fields": list_of({"column": STR, "a": STR, "b": STR}),
    }),
}
SCHEMAS = {
    "info": {
        "file": STR, "formatMark": STR, "dataVersion": STR, "satellites": INT,
        "transponders": INT, "tv": INT, "radio": INT, "unreadBytes": INT,
        "warnings": list_of(STR),
    },
    "check": {
        "file": STR,
        "findings": list_of({"list": STR, "record": opt(INT), "kind": STR, "text": STR}),
    },
    "image-info": {
        "file": STR, "marker": INT, "imageBytes": INT, "infoBlockBytes": INT, "stbInfo": STR,
        "hardwareCode": STR, "sample": STR, "model": STR, "prefix": STR,
        "softwareSource": STR, "hardwarePcb": STR,
    },
    "connect": {
        "stbInfo": STR, "software": STR, "hardware": STR, "dataVersion": STR, "loader": STR,
        "featureTag": STR,
    },
    "diff": {
        "a": STR, "b": STR, "equal": BOOL, "systemConfigurationSame": BOOL,
        "tables": {"satellites": TABLE_DIFF, "transponders": TABLE_DIFF, "tv": TABLE_DIFF,
                   "radio": TABLE_DIFF},
    },
    "ports": list_of(PORT),
    "backups": list_of(BACKUP),
}
LISTS = {"satellites", "transponders", "tv", "radio"}


def check(value, schema, where, errors):
    if isinstance(schema, dict):
        if not isinstance(value, dict):
            errors.append(f"{where}: an object expected, not {value!r}")
            return
        if set(value) != set(schema):
            errors.append(f"{where}: members {sorted(value)}, expected {sorted(schema)}")
        for key, kind in schema.items():
            if key in value:
                check(value[key], kind, f"{where}.{key}", errors)
    elif isinstance(schema, tuple) and schema[0] == "list":
        if not isinstance(value, list):
            errors.append(f"{where}: a list expected, not {value!r}")
            return
        for i, item in enumerate(value):
            check(item, schema[1], f"{where}.{i}", errors)
    elif isinstance(schema, tuple) and schema[0] == "or-null":
        if value is not None:
            check(value, schema[1], where, errors)
    elif schema == STR:
        if not isinstance(value, str):
            errors.append(f"{where}: a string expected, not {value!r}")
    elif schema == INT:
        # bool is an int in Python, not in JSON
        if not isinstance(value, int) or isinstance(value, bool):
            errors.append(f"{where}: a whole number expected, not {value!r}")
    elif schema == BOOL:
        if not isinstance(value, bool):
            errors.append(f"{where}: true or false expected, not {value!r}")


def member(doc, path):
    value = doc
    for part in path.split(".") if path else []:
        value = value[int(part)] if isinstance(value, list) else value[part]
    return value


def main():
    command, wants = sys.argv[1], sys.argv[2:]
    raw = sys.stdin.buffer.read()
    try:
        doc = json.loads(raw.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as e:
        sys.exit(f"{command}: no JSON document: {e}: {raw[:300]!r}")
    errors = []
    check(doc, SCHEMAS[command], command, errors)
    if command == "check":
        for i, f in enumerate(doc.get("findings", [])):
            if f.get("list") not in LISTS:
                errors.append(f"check.findings.{i}.list: {f.get('list')!r}")
    for want in wants:
        at = min((want.find(op), op) for op in "=~#" if op in want)[1]
        path, op, expected = want.partition(at)
        try:
            value = member(doc, path)
        except (KeyError, IndexError, ValueError, TypeError):
            errors.append(f"{path}: no such member")
            continue
        if op == "=" and value != json.loads(expected):
            errors.append(f"{path}: {value!r}, expected {expected}")
        elif op == "=" and type(value) is not type(json.loads(expected)):
            errors.append(f"{path}: {value!r} is of another type than {expected}")
        elif op == "~" and (not isinstance(value, str) or expected not in value):
            errors.append(f"{path}: {value!r} does not contain {expected!r}")
        elif op == "#" and (not isinstance(value, list) or len(value) != int(expected)):
            errors.append(f"{path}: {value!r} is not a list of {expected}")
    if errors:
        sys.exit("\n".join(errors) + "\nin: " + raw.decode("utf-8")[:2000])


main()
