#!/usr/bin/env python3
"""cmake/po_to_js.py: the catalogue's entries as gettext reads them (escapes,
strings over several lines, fuzzy and untranslated entries left out) and
messages with %s as patterns that match the program's lines."""
import os
import re
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'cmake'))
import po_to_js  # noqa: E402

CATALOGUE = r'''# A header and a comment.
msgid ""
msgstr ""
"Language: tr\n"

#, c-format
msgid "%s needs "
"%s"
msgstr "%s için "
"%s gerekir"

#, fuzzy
msgid "an old guess"
msgstr "eski bir tahmin"

#: a/place.cpp:12
msgid "say \"hi\"\tnow \303\274 \x41"
msgstr "de \"selam\""

msgid "not yet translated"
msgstr ""

#, c-format
msgid "%s"
msgstr "%s!"

#, c-format
msgid "cannot read %s: %s"
msgstr "%s okunamıyor: %s"

#, c-format
msgid "cannot read %s: not a file (%s)"
msgstr "%s okunamıyor: dosya değil (%s)"

#, c-format
msgid "file (%s) [x] {y} a.b|c*d+e? ^$/ %s"
msgstr "ok %s %s"
'''


class Table(unittest.TestCase):
    def setUp(self):
        self.table = po_to_js.table(CATALOGUE.splitlines())

    def test_exact_messages_with_their_escapes(self):
        self.assertEqual(self.table['exact'], {'say "hi"\tnow ü A': 'de "selam"'})

    def test_patterns_longest_literal_text_first(self):
        translations = [text for _, text in self.table['patterns']]
        self.assertEqual(translations, ['ok %s %s', '%s okunamıyor: dosya değil (%s)',
                                        '%s okunamıyor: %s', '%s için %s gerekir'])

    def test_patterns_match_the_lines_and_only_them(self):
        cases = [
            ('--class needs CLASS', '%s için %s gerekir', ('--class', 'CLASS')),
            ('cannot read /a: b: not a file (x)', '%s okunamıyor: dosya değil (%s)', ('/a: b', 'x')),
            ('file (1) [x] {y} a.b|c*d+e? ^$/ 2', 'ok %s %s', ('1', '2')),
            ('file (1) [x] {y} aXb|c*d+e? ^$/ 2', None, None),
            ('--class needs ', None, None),
        ]
        for line, text, parts in cases:
            found = [(t, m.groups()) for source, t in self.table['patterns']
                     for m in [re.match(source, line)] if m]
            self.assertEqual(found[0] if found else (None, None), (text, parts), line)

    def test_the_script_writes_the_table(self):
        with tempfile.TemporaryDirectory() as folder:
            po, js = os.path.join(folder, 'tr.po'), os.path.join(folder, 'messages.js')
            with open(po, 'w', encoding='utf-8') as f:
                f.write(CATALOGUE)
            subprocess.run([sys.executable, os.path.join(HERE, '..', '..', 'cmake', 'po_to_js.py'), po, js],
                           check=True)
            with open(js, encoding='utf-8') as f:
                text = f.read()
            self.assertIn('const programMessages = {', text)
            self.assertIn('"de \\"selam\\""', text)
            self.assertEqual(sorted(os.listdir(folder)), ['messages.js', 'tr.po'])  # no .new left

    def test_a_line_it_cannot_read_is_an_error(self):
        with self.assertRaisesRegex(ValueError, 'line 2'):
            list(po_to_js.entries(['msgid "a"', 'msgstr b']))


if __name__ == '__main__':
    unittest.main()
