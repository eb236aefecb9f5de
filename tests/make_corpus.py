#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes real text that no one here wrote into FOLDER, one line a line, from the packages that
# tests/corpus-packages.txt names (scripts/install-deps.sh installs them), never from whatever
# else the machine has:
# - zh_CN.txt, zh_TW.txt, ja.txt, ko.txt: the translated lines of their message catalogues, read
#   with msgunfmt;
# - reference.txt: the Debian Reference in simplified and traditional Chinese, as its plain text
#   edition prints it: prose, ASCII tables and shell sessions;
# - tables.txt: the Reference's tables redrawn with box drawing, as text tools print them in a
#   UTF-8 terminal;
# - names.txt: every third hanzi run of the simplified catalogues as a file name, each with its GBK
#   bytes read as code pages 437, 850 and 866 by Python's codecs, tab-separated, as zip tools on
#   Linux show the names of archives made on Chinese Windows.
import glob
import gzip
import os
import re
import subprocess
import sys
import unicodedata

ESCAPES = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r"}
HERE = os.path.dirname(os.path.abspath(__file__))
REFERENCE = "/usr/share/debian-reference/debian-reference.{}.txt.gz"
NAME_CODE_PAGES = ("cp437", "cp850", "cp866")
# What names end in; the bare run is a folder's name.
EXTENSIONS = ("", ".txt", ".docx", ".pdf", ".jpg", ".zip", ".xlsx", ".mp3")
HANZI_RUN = re.compile(r"[\u4e00-\u9fff]{2,16}")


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


def corpus_packages():
    with open(os.path.join(HERE, "corpus-packages.txt"), encoding="utf-8") as listing:
        return [line.strip() for line in listing if line.strip() and not line.startswith("#")]


def files_of(packages):
    listed = subprocess.run(["dpkg", "-L", *packages], capture_output=True, text=True)
    return set(listed.stdout.splitlines())


def catalogue_lines(locale, owned):
    seen = set()
    for mo in sorted(glob.glob(f"/usr/share/locale/{locale}/LC_MESSAGES/*.mo")):
        if mo not in owned:
            continue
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


def lines_of(locale):
    """The catalogue lines of the locale, from the corpus packages alone."""
    return catalogue_lines(locale, files_of(corpus_packages()))


def reference_lines():
    for edition in ("zh-cn", "zh-tw"):
        with gzip.open(REFERENCE.format(edition), "rt", encoding="utf-8") as text:
            yield from (line.rstrip() for line in text)


def width(text):
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def redrawn_row(line, borders):
    """A table row with its borders, found by the terminal columns they stand at, as │."""
    out, column = [], 0
    for c in line:
        out.append("│" if c == "|" and column in borders else c)
        column += width(c)
    return "".join(out)


def nearest_first(i, count, reach=60):
    """The lines around line i, the nearest first."""
    for step in range(1, reach):
        yield from (j for j in (i - step, i + step) if 0 <= j < count)


def redrawn_tables(lines):
    """The ASCII tables, +---+ around and |---+---| between rows, in box drawing."""
    for i, line in enumerate(lines):
        stripped = line.lstrip()
        indent = line[: len(line) - len(stripped)]
        if re.fullmatch(r"\+-+\+", stripped):
            opens = i + 1 < len(lines) and lines[i + 1].lstrip().startswith("|")
            ends = ("┌", "┐") if opens else ("└", "┘")
            yield indent + ends[0] + "─" * (len(stripped) - 2) + ends[1]
        elif re.fullmatch(r"\|[-+]+\|", stripped):
            yield indent + "├" + stripped[1:-1].replace("-", "─").replace("+", "┼") + "┤"
        elif stripped.startswith("|") and stripped.endswith("|"):
            separator = next((lines[j].lstrip() for j in nearest_first(i, len(lines))
                              if re.fullmatch(r"\|[-+]+\|", lines[j].lstrip())), "")
            borders = {len(indent), width(line) - 1} | {len(indent) + k for k, c in enumerate(separator) if c in "|+"}
            yield redrawn_row(line, borders)


def file_names(lines):
    runs = sorted({run for line in lines for run in HANZI_RUN.findall(line)})[::3]
    for n, run in enumerate(runs):
        name = run + EXTENSIONS[n % len(EXTENSIONS)]
        try:
            gbk = name.encode("gbk")
        except UnicodeEncodeError:
            continue
        yield "\t".join([name] + [gbk.decode(page) for page in NAME_CODE_PAGES])


def unique(lines):
    seen = set()
    for line in lines:
        if line and line not in seen:
            seen.add(line)
            yield line


def write(folder, name, lines):
    lines = list(lines)
    if not lines:
        sys.exit(f"make_corpus: nothing for {name}: run scripts/install-deps.sh")
    with open(os.path.join(folder, name), "w", encoding="utf-8", newline="\n") as out:
        out.writelines(line + "\n" for line in lines)
    print(f"{name}: {len(lines)} lines")
    return lines


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    owned = files_of(corpus_packages())
    simplified = []
    for locale in ("zh_CN", "zh_TW", "ja", "ko"):
        lines = write(folder, f"{locale}.txt", catalogue_lines(locale, owned))
        simplified += lines if locale == "zh_CN" else []
    reference = list(reference_lines())
    write(folder, "reference.txt", unique(reference))
    write(folder, "tables.txt", unique(redrawn_tables(reference)))
    write(folder, "names.txt", file_names(simplified))


if __name__ == "__main__":
    main()
