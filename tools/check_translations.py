#!/usr/bin/env python3
"""Fails when a text a user could see is not ready in every catalogue.

check_translations.py [--update] LUPDATE SOURCE_ROOT TS_FILE...

With --update, lupdate reads the sources into the catalogues themselves
instead (new texts come in unfinished, for a translator to fill in) and
nothing is checked.

1. lupdate reads the sources into a copy of each catalogue: a text it finds
   that the catalogue lacks (new or changed, so unfinished), one the
   catalogue has that the sources no longer use (vanished), or an empty
   translation fails the check.
2. Every string literal of the window's areas that reads as words (holds a
   letter and a space, starts with "&", or ends with "..." or an ellipsis),
   or that is given straight to a setter of a shown or spoken text
   (setText, setToolTip, setAccessibleName, ...; one word is enough there),
   must be one lupdate found (there or below), that is, marked with tr() or a
   QT_TRANSLATE_NOOP; a text meant to stay as it is says why on its line or
   the line above with a comment holding "untranslated:", or a file none of
   whose texts reach a window says so on its first line with
   "// untranslated (whole file):".
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

# What lupdate reads: the window's areas, and the layers below, whose words
# for a failure (QT_TRANSLATE_NOOP) the window looks up.
CATALOGUED = ["app", "controls", "platform", "setup"]
# Where every text that reads as words must be marked: the window's areas.
AREAS = ["app", "controls"]
MARKER = "untranslated:"
FILE_MARKER = "// untranslated (whole file):"


def sources(root, areas=AREAS):
    for area in areas:
        path = os.path.join(root, area)
        if os.path.isfile(path):
            yield path
            continue
        for folder, _, files in os.walk(path):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    yield os.path.join(folder, name)


def lupdate(tool, root, ts):
    run = subprocess.run([tool, "-silent", "-no-obsolete", "-locations", "none", "-I", root,
                          *sources(root, CATALOGUED), "-ts", ts], capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("lupdate failed on %s:\n%s%s" % (ts, run.stdout, run.stderr))


def lupdate_into(tool, root, ts, out_dir):
    copy = os.path.join(out_dir, os.path.basename(ts))
    shutil.copyfile(ts, copy)
    lupdate(tool, root, copy)
    return ET.parse(copy).getroot()


def catalogue_problems(tree, ts):
    problems, found = [], set()
    for context in tree.iter("context"):
        where = context.findtext("name")
        for message in context.iter("message"):
            source = message.findtext("source")
            # A disambiguation is a note to translators, never shown.
            found.update(t for t in (source, message.findtext("comment")) if t)
            translation = message.find("translation")
            kind = translation.get("type")
            forms = [f.text for f in translation.iter("numerusform")] or [translation.text]
            if kind in ("unfinished", "vanished", "obsolete") or not all(forms):
                problems.append("%s: %s %r: %s" % (os.path.basename(ts), where, source,
                                                   kind or "empty translation"))
    return problems, found


LITERAL = re.compile(r'''//[^\n]*|/\*.*?\*/|'(?:\\.|[^'\\\n])*'|R"([^(]*)\((.*?)\)\1"|"((?:\\.|[^"\\\n])*)"''',
                     re.S)


# A setter of a text a user sees or hears, with the literal as its argument,
# bare or in a conversion that does not translate.
UI_SETTER = re.compile(
    r"(setText|setWindowTitle|setToolTip|setStatusTip|setWhatsThis|setAccessibleName|"
    r"setAccessibleDescription|setLabelText|setPlaceholderText|setCaption|addButton|"
    r"showMessage|PushButton)\s*\(\s*"
    r"(QStringLiteral\(|QLatin1String\(|QLatin1StringView\(|QString::fromLatin1\(|"
    r"QString::fromUtf8\(|u8?)?\s*$")


def reads_as_words(text):
    return (re.search(r"[A-Za-z]", text) and " " in text) or text.startswith("&") or \
        text.endswith(("...", "\u2026"))


def literals(code):
    """(line index, text, start) of each string literal; adjacent ones are one text."""
    joined, start, end = None, 0, 0
    for m in LITERAL.finditer(code):
        if m.group(3) is None:
            continue  # a comment, a character or a raw string
        # Escapes as the compiler reads them; a byte that is no text stays a mark.
        text = m.group(3).encode("utf-8").decode("unicode_escape").encode("latin-1").decode(
            "utf-8", errors="replace")
        if joined is not None and code[end:m.start()].strip() == "":
            joined += text
        else:
            if joined is not None:
                yield code.count("\n", 0, start), joined, start
            joined, start = text, m.start()
        end = m.end()
    if joined is not None:
        yield code.count("\n", 0, start), joined, start


def unmarked_literals(root, marked):
    problems = []
    for path in sources(root):
        with open(path, encoding="utf-8") as f:
            code = f.read()
        lines = code.split("\n")
        if lines[0].startswith(FILE_MARKER):
            continue
        for line, text, start in literals(code):
            if lines[line].lstrip().startswith("#include"):
                continue
            shown = UI_SETTER.search(code[max(0, start - 80):start]) and re.search(r"[A-Za-z]", text)
            if not (reads_as_words(text) or shown) or text in marked:
                continue
            if MARKER in lines[line] or (line > 0 and MARKER in lines[line - 1]):
                continue
            problems.append("%s:%d: %r is not marked for translation" %
                            (os.path.relpath(path, root), line + 1, text))
    return problems


def main(argv):
    if len(argv) > 1 and argv[1] == "--update":
        for ts in argv[4:]:
            lupdate(argv[2], argv[3], ts)
        return
    if len(argv) < 4:
        sys.exit(__doc__)
    tool, root, catalogues = argv[1], argv[2], argv[3:]
    problems, marked = [], set()
    with tempfile.TemporaryDirectory() as out:
        for ts in catalogues:
            found_problems, found = catalogue_problems(lupdate_into(tool, root, ts, out), ts)
            problems += found_problems
            marked |= found
    problems += unmarked_literals(root, marked)
    if problems:
        print("\n".join(problems))
        sys.exit("%d text(s) not ready for translation" % len(problems))
    print("every text is marked and translated in %d catalogue(s)" % len(catalogues))


if __name__ == "__main__":
    main(sys.argv)
