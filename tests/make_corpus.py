#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes the translated lines of Debian's Chinese message catalogues, read with msgunfmt, one a
# line, into FOLDER/zh_CN.txt and FOLDER/zh_TW.txt: real text that no one here wrote.
import glob
import os
import subprocess
import sys

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}


def unquote(quoted):
    text, i = [], 1
    while i < len(quoted) - 1:
        c = quoted[i]
        if c == "\\" and i + 1 < len(quoted) - 1:
            text.append(ESCAPES.get(quoted[i + 1], quoted[i + 1]))
            i += 2
        else:
            text.append(c)
            i += 1
    return "".join(text)


def translations(po):
    """The msgstr texts of a catalogue as msgunfmt writes it, the header left out."""
    current, inside, msgid = [], False, []
    for line in po.splitlines() + [""]:
        if line.startswith("msgstr"):
            inside, current = True, [unquote(line.split(" ", 1)[1])]
        elif line.startswith('"') and inside:
            current.append(unquote(line))
        elif line.startswith("msgid "):
            msgid = [unquote(line.split(" ", 1)[1])]
        elif line.startswith('"'):
            msgid.append(unquote(line))
        else:
            if inside and "".join(msgid):
                yield "".join(current)
            inside = False


def lines_of(locale):
    seen = set()
    for mo in sorted(glob.glob(f"/usr/share/locale/{locale}/LC_MESSAGES/*.mo")):
        po = subprocess.run(["msgunfmt", "--no-wrap", mo], capture_output=True).stdout
        try:
            text = po.decode("utf-8")
        except UnicodeDecodeError:
            continue
        for translation in translations(text):
            for line in translation.split("\n"):
                line = line.strip()
                if line and line not in seen:
                    seen.add(line)
                    yield line


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for locale in ("zh_CN", "zh_TW"):
        lines = list(lines_of(locale))
        if not lines:
            sys.exit(f"make_corpus: no catalogue of {locale} found: install gettext and Debian's translations")
        with open(os.path.join(folder, f"{locale}.txt"), "w", encoding="utf-8", newline="\n") as out:
            out.writelines(line + "\n" for line in lines)
        print(f"{locale}: {len(lines)} lines")


if __name__ == "__main__":
    main()
