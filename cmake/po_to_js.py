#!/usr/bin/env python3
"""Turns a gettext catalogue (po/tr.po) into the web page's table of the
programs' messages, a script that declares

    const programMessages = {exact: {english: translation, ...},
                             patterns: [[regexSource, translation], ...]};

A message without %s is looked up whole; one with %s becomes an anchored
pattern whose groups are the %s parts, in order, and its translation keeps
its %s marks for the page to fill. Untranslated and fuzzy entries are left
out (the page shows those messages as the program printed them).

    po_to_js.py CATALOGUE.po OUT.js
"""
import json
import os
import re
import sys

ESCAPES = {'n': '\n', 't': '\t', 'r': '\r', 'a': '\a', 'b': '\b', 'f': '\f', 'v': '\v',
           '\\': '\\', '"': '"', "'": "'", '?': '?'}


def unescaped(text):
    """A C string's body with its escapes read (\\n, \\", \\ooo and \\xhh as bytes of UTF-8)."""
    out = bytearray()
    for plain, escape in re.findall(r'([^\\]+)|\\(x[0-9a-fA-F]+|[0-7]{1,3}|.)', text):
        if plain:
            out += plain.encode('utf-8')
        elif escape[0] == 'x':
            out.append(int(escape[1:], 16))
        elif escape[0] in '01234567':
            out.append(int(escape, 8))
        elif escape in ESCAPES:
            out += ESCAPES[escape].encode('utf-8')
        else:
            raise ValueError(f'unknown escape \\{escape}')
    return out.decode('utf-8')


def entries(lines):
    """(msgid, msgstr, flags) of each entry of the catalogue's lines."""
    entry = {'flags': set()}
    field = None

    def done():
        if 'msgid' in entry and 'msgstr' in entry:
            yield entry['msgid'], entry['msgstr'], entry['flags']

    for number, raw in enumerate(lines, 1):
        line = raw.strip()
        if not line:
            yield from done()
            entry, field = {'flags': set()}, None
            continue
        if line.startswith('#,'):
            if 'msgid' in entry:
                yield from done()
                entry, field = {'flags': set()}, None
            entry['flags'] |= {f.strip() for f in line[2:].split(',')}
            continue
        if line.startswith('#'):
            continue
        found = re.fullmatch(r'(msgid|msgstr|msgid_plural|msgctxt|msgstr\[\d+\])\s+"(.*)"', line)
        if found:
            field = found.group(1)
            if field == 'msgid' and 'msgstr' in entry:
                yield from done()
                entry = {'flags': set()}
            entry[field] = unescaped(found.group(2))
            continue
        found = re.fullmatch(r'"(.*)"', line)
        if found and field:
            entry[field] += unescaped(found.group(1))
            continue
        raise ValueError(f'line {number}: {raw.rstrip()}')
    yield from done()


def pattern(msgid):
    """An anchored regular expression of msgid, each %s a group."""
    literal = [re.sub(r'[\\^$.*+?()[\]{}|/]', r'\\\g<0>', part) for part in msgid.split('%s')]
    return '^' + '(.+?)'.join(literal) + '$'


def table(lines):
    exact, patterns = {}, []
    for msgid, msgstr, flags in entries(lines):
        if not msgid or not msgstr or 'fuzzy' in flags:
            continue
        if '%s' in msgid:
            # A message of only %s parts would match every line.
            if msgid.replace('%s', '').strip():
                patterns.append((len(msgid.replace('%s', '')), pattern(msgid), msgstr))
        else:
            exact[msgid] = msgstr
    # The most literal text first: "%s: weights %s replaced by %s" before "%s: %s".
    patterns.sort(key=lambda p: -p[0])
    return {'exact': exact, 'patterns': [[p[1], p[2]] for p in patterns]}


def main():
    source, out = sys.argv[1], sys.argv[2]
    with open(source, encoding='utf-8') as f:
        messages = table(f.read().splitlines())
    text = ('// The programs\' messages in Turkish, made from po/tr.po by cmake/po_to_js.py.\n'
            f'const programMessages = {json.dumps(messages, ensure_ascii=False, indent=1)};\n')
    with open(out + '.new', 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(out + '.new', out)


if __name__ == '__main__':
    main()
