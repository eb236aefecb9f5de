#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Detection accuracy of quwei detect beside uchardet and charset-normalizer on the same files:
# windows of the catalogue corpus written in each encoding at each size. A detector is right
# when the encoding it names decodes the file to the text written. Adds the figures to RESULTS
# under "detection" and prints them.
#
# usage: detect_bench.py CORPUS_DIR QUWEI RESULTS.json
import codecs
import json
import os
import random
import subprocess
import sys
import tempfile

SIZES = (50, 100, 200, 500, 1000, 5000)
FILES_PER_CELL = 100
# The encodings a Chinese, Japanese or Korean text is written in, with the corpus each takes its text from.
ENCODINGS = {
    "utf-8": "both", "utf-8-sig": "both", "utf-16": "both", "utf-16-le": "both", "utf-16-be": "both",
    "gb2312": "zh_CN", "gbk": "zh_CN", "gb18030": "zh_CN", "cp950": "zh_TW", "shift_jis": "ja", "euc_kr": "ko",
}
QUWEI_CODECS = {"UTF-8": "utf-8", "UTF-16LE": "utf-16-le", "UTF-16BE": "utf-16-be", "GB18030": "gb18030",
                "GBK": "gbk", "GB2312": "gb2312", "Big5": "big5", "Shift_JIS": "shift_jis", "EUC-KR": "euc_kr"}
# A name is right when its codec or the Windows code page of that name decodes the file to the text
# written, whoever names it: the two map a few signs apart (GB 2312's A1AA is ― in one, — in the
# other; Shift_JIS's 8160 〜 or ～), and Python's euc_kr writes a syllable KS X 1001 lacks as the
# 8 bytes of its jamo, which code page 949 does not read.
WINDOWS_FORMS = {"gb2312": "gbk", "big5": "cp950", "shift_jis": "cp932", "euc_kr": "cp949"}


def lines(corpus, locale):
    with open(os.path.join(corpus, f"{locale}.txt"), encoding="utf-8") as f:
        return [line for line in f.read().split("\n") if line]


def window(source, size, encoding, rng):
    """Consecutive lines from a random place, cut to at most `size` bytes in the encoding."""
    for _ in range(100):
        start = rng.randrange(len(source))
        text = ""
        for line in source[start:]:
            text += line + "\n"
            if len(text.encode(encoding, errors="ignore")) >= size:
                break
        try:
            while len(text.encode(encoding)) > size:
                text = text[:-1]
        except UnicodeEncodeError:
            continue
        if any(ord(c) > 0x7F for c in text):
            return text
    raise SystemExit(f"detect_bench: no window of {size} bytes in {encoding}")


def decodes_to(name, data, text):
    try:
        codec = codecs.lookup(name).name if name else None
    except LookupError:
        return False
    return any(decodes_in(form, data, text) for form in (codec, WINDOWS_FORMS.get(codec)) if form)


def decodes_in(codec, data, text):
    try:
        return data.decode(codec).lstrip("\ufeff") == text
    except UnicodeDecodeError:
        return False


def run(command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


def main():
    corpus, quwei, results = sys.argv[1:4]
    rng = random.Random(16)
    sources = {locale: lines(corpus, locale) for locale in ("zh_CN", "zh_TW", "ja", "ko")}
    sources["both"] = sources["zh_CN"] + sources["zh_TW"]
    files = []
    with tempfile.TemporaryDirectory(prefix="quwei-detect-bench-") as folder:
        for encoding, locale in ENCODINGS.items():
            for size in SIZES:
                for i in range(FILES_PER_CELL):
                    text = window(sources[locale], size, encoding, rng)
                    path = os.path.join(folder, f"{encoding}-{size}-{i}.txt")
                    data = text.encode(encoding)
                    with open(path, "wb") as f:
                        f.write(data)
                    files.append((path, encoding, size, data, text))
        paths = [f[0] for f in files]
        named = {"quwei": {}, "uchardet": {}, "charset-normalizer": {}}
        for line in run([quwei, "--json", "detect"] + paths).splitlines():
            found = json.loads(line)
            named["quwei"][found["file"]] = QUWEI_CODECS.get(found["encoding"])
        for line in run(["/usr/bin/uchardet"] + paths).splitlines():
            path, _, name = line.rpartition(": ")
            named["uchardet"][path] = name.strip().lower()
        found = json.loads(run(["/usr/bin/python3", "/usr/bin/normalizer"] + paths))
        for entry in found if isinstance(found, list) else [found]:
            named["charset-normalizer"][entry["path"]] = entry["encoding"]

    detection = {}
    for tool, names in named.items():
        right = {}
        for path, encoding, size, data, text in files:
            cell = right.setdefault(encoding, {}).setdefault(str(size), [0, 0])
            cell[0] += decodes_to(names.get(path), data, text)
            cell[1] += 1
        by_size = {str(size): sum(right[e][str(size)][0] for e in right) / sum(right[e][str(size)][1] for e in right)
                   for size in SIZES}
        detection[tool] = {"by_size": by_size,
                           "by_encoding_and_size": {e: {s: c[0] / c[1] for s, c in cells.items()}
                                                    for e, cells in right.items()}}

    with open(results) as f:
        figures = json.load(f)
    figures["detection"] = {"files_per_encoding_and_size": FILES_PER_CELL, **detection}
    with open(results, "w") as f:
        json.dump(figures, f, indent=2)
        f.write("\n")

    print(f"{'detection, share right':28}" + "".join(f"{size:>8} B" for size in SIZES))
    for tool in named:
        print(f"{tool:28}" + "".join(f"{100 * detection[tool]['by_size'][str(s)]:9.1f}%" for s in SIZES))
    for encoding in ENCODINGS:
        for tool in named:
            cells = detection[tool]["by_encoding_and_size"][encoding]
            print(f"  {encoding + ', ' + tool:26}" + "".join(f"{100 * cells[str(s)]:9.1f}%" for s in SIZES))


main()
