#!/usr/bin/env python3
"""Writes the programs' string table from the resource-string lists.

Every module lists its resource strings once, in a header, as an X-macro
(see NV_DEFINE_RES_STRINGS in framework/core/SysUtils.h):

    #define MY_TEXTS(X)                  \\
      X(sMyFirst, 0xF800, u"First")      \\
      X(sMySecond, 0xF801, u"Second")

The code makes its records from that list; this script reads the same lists
and writes one STRINGTABLE resource script, so the table and the records
cannot drift apart. A #define of an X list whose body holds a u"" literal is a
text list, and each of its entries must have that form. The script refuses
an id used twice, an id outside 0..65535 and a text longer than the resource
compiler takes, naming the entries.

    restable.py -o strings.rc header.h...
"""

import argparse
import re
import sys

MAX_TEXT = 4097  # UTF-16 units the resource compiler takes in one string

DEFINE = re.compile(r"^#define\s+(\w+)\(X\)(.*?)(?<!\\)$", re.M | re.S)
ENTRY = re.compile(r"\bX\(\s*(\w+)\s*,\s*(0[xX][0-9A-Fa-f]+|\d+)\s*,\s*((?:u\"(?:[^\"\\\n]|\\.)*\"\s*)+)\)")
PIECE = re.compile(r"u\"((?:[^\"\\\n]|\\.)*)\"")
SIMPLE_ESCAPES = {"\\": "\\", '"': '"', "'": "'", "?": "?", "a": "\a", "b": "\b", "f": "\f", "n": "\n",
                  "r": "\r", "t": "\t", "v": "\v"}


class ListError(Exception):
    pass


def decode_literal(body, where):
    """The text of one u"" literal's body, decoded as the compiler does."""
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        e = body[i + 1]
        if e in SIMPLE_ESCAPES:
            out.append(SIMPLE_ESCAPES[e])
            i += 2
        elif e == "x":
            m = re.match(r"[0-9A-Fa-f]+", body[i + 2:])
            if not m:
                raise ListError(f"{where}: \\x without digits")
            out.append(chr(int(m.group(0), 16)))
            i += 2 + len(m.group(0))
        elif e in "01234567":
            m = re.match(r"[0-7]{1,3}", body[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        elif e in "uU":
            n = 4 if e == "u" else 8
            digits = body[i + 2:i + 2 + n]
            if not re.fullmatch(r"[0-9A-Fa-f]{%d}" % n, digits):
                raise ListError(f"{where}: bad \\{e} escape")
            out.append(chr(int(digits, 16)))
            i += 2 + n
        else:
            raise ListError(f"{where}: unknown escape \\{e}")
    return "".join(out)


def read_lists(path):
    """(list name, entry name, id, text) of every text list in one header."""
    with open(path, encoding="utf-8") as f:
        source = f.read()
    entries = []
    for m in DEFINE.finditer(source):
        list_name, body = m.group(1), m.group(2)
        if 'u"' not in body:
            continue  # an X list of something else
        body = re.sub(r"\\\n", " ", body)
        found = ENTRY.findall(body)
        if len(found) != len(re.findall(r"\bX\(", body)):
            raise ListError(f"{path}: {list_name}: an entry is not X(name, literal id, u\"text\")")
        for name, ident, text in found:
            where = f"{path}: {list_name}: {name}"
            value = "".join(decode_literal(p, where) for p in PIECE.findall(text))
            entries.append((list_name, name, int(ident, 0), value))
    return entries


def check(entries):
    by_id = {}
    for list_name, name, ident, text in entries:
        if not 0 <= ident <= 0xFFFF:
            raise ListError(f"{list_name}: {name}: id {ident} is outside 0..65535")
        if len(text.encode("utf-16-le")) // 2 > MAX_TEXT:
            raise ListError(f"{list_name}: {name}: the text is longer than {MAX_TEXT} characters")
        if ident in by_id:
            other = by_id[ident]
            raise ListError(f"id {ident} (0x{ident:04X}) is used twice: {other[0]}: {other[1]} and "
                            f"{list_name}: {name}")
        by_id[ident] = (list_name, name)


def rc_literal(text):
    """A wide resource-script string: quotes doubled, backslashes escaped,
    everything outside printable ASCII as a four-digit \\x escape of its
    UTF-16 unit, so the script is plain ASCII whatever the code page."""
    out = ['L"']
    units = text.encode("utf-16-le")
    for k in range(0, len(units), 2):
        u = units[k] | units[k + 1] << 8
        if u == 0x22:
            out.append('""')
        elif u == 0x5C:
            out.append("\\\\")
        elif 0x20 <= u < 0x7F:
            out.append(chr(u))
        else:
            out.append("\\x%04X" % u)
    out.append('"')
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("-o", "--output", required=True)
    parser.add_argument("headers", nargs="+")
    args = parser.parse_args()
    try:
        entries = [e for h in args.headers for e in read_lists(h)]
        if not entries:
            raise ListError("no text lists in the given headers")
        check(entries)
    except ListError as e:
        print(f"restable: {e}", file=sys.stderr)
        return 1
    lines = ["// The programs' string table, written by tools/restable.py from the",
             "// modules' resource-string lists. Do not edit.",
             "STRINGTABLE", "BEGIN"]
    for list_name, name, ident, text in sorted(entries, key=lambda e: e[2]):
        lines.append(f"  {ident}, {rc_literal(text)}")
    lines.append("END")
    content = "\n".join(lines) + "\n"
    try:
        with open(args.output, encoding="ascii") as f:
            if f.read() == content:
                return 0  # unchanged: the programs need not relink
    except OSError:
        pass
    with open(args.output, "w", encoding="ascii") as f:
        f.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
