#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Garbles the corpus as programs do it: the UTF-8 lines of FOLDER/zh_CN.txt and FOLDER/zh_TW.txt
# read as a legacy encoding by each common decoder, run as the real program, with what it puts in
# place of bytes it cannot read. Writes FOLDER/garbled/DECODER.ENCODING.LOCALE.txt, line for line,
# and so too for FOLDER/pairs.bin, which it writes first (LOCALE "pairs").
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
GARBLERS = os.path.join(HERE, "garblers")

# The encodings' names as each program takes them, by the name the table of encodings gives them.
LABELS = {
    "GBK": {"whatwg": "gbk", "java": "GBK", "python": "gbk", "icu": "gbk", "iconv": "GBK"},
    "Big5": {"whatwg": "big5", "java": "Big5", "python": "big5", "icu": "big5", "iconv": "BIG5"},
    "Shift_JIS": {"whatwg": "shift_jis", "java": "Shift_JIS", "python": "shift_jis", "icu": "shift_jis",
                  "iconv": "SHIFT_JIS"},
    # iconv -c drops a newline after an EUC-KR lead byte with the lead: its lines cannot be paired.
    "EUC-KR": {"whatwg": "euc-kr", "java": "EUC-KR", "python": "euc_kr", "icu": "euc-kr"},
}


def command(decoder, label):
    return {
        "whatwg": ["node", os.path.join(GARBLERS, "garble.js"), label],
        "java": ["java", os.path.join(GARBLERS, "Garble.java"), label],
        "python": [sys.executable, "-c",
                   "import sys; sys.stdout.buffer.write(sys.stdin.buffer.read().decode(sys.argv[1], 'replace')"
                   ".encode('utf-8'))", label],
        "icu": ["uconv", "-f", label, "-t", "UTF-8", "--from-callback", "substitute"],
        "iconv": ["iconv", "-c", "-f", label, "-t", "UTF-8"],
    }[decoder]


def utf8_pairs():
    """Every two bytes UTF-8 text can hold whose first is from 80 up, a line each: what a row of
    repair's table of decoders must read as its program does, where the corpus shows only some."""
    held = [b for b in range(0x100) if b < 0xC0 or 0xC2 <= b <= 0xF4]
    return b"".join(bytes([first, second, 0x0A]) for first in held if first >= 0x80
                    for second in held if second not in (0x0A, 0x0D))


def main():
    folder = sys.argv[1]
    out = os.path.join(folder, "garbled")
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(folder, "pairs.bin"), "wb") as pairs:
        pairs.write(utf8_pairs())
    for locale, name in (("zh_CN", "zh_CN.txt"), ("zh_TW", "zh_TW.txt"), ("pairs", "pairs.bin")):
        with open(os.path.join(folder, name), "rb") as source:
            text = source.read()
        for encoding, labels in LABELS.items():
            for decoder, label in labels.items():
                # iconv -c exits 1 when it dropped anything: its text is still whole.
                run = subprocess.run(command(decoder, label), input=text, capture_output=True)
                if run.returncode not in (0, 1) or not run.stdout:
                    sys.exit(f"garble_corpus: {' '.join(command(decoder, label))} failed: {run.stderr.decode()}")
                garbled = run.stdout.decode("utf-8")
                if garbled.count("\n") != text.count(b"\n"):
                    sys.exit(f"garble_corpus: {decoder} {encoding} did not keep the lines")
                with open(os.path.join(out, f"{decoder}.{encoding}.{locale}.txt"), "w", encoding="utf-8",
                          newline="\n") as written:
                    written.write(garbled)
    print(f"garbled: {sum(map(len, LABELS.values())) * 3} files")


main()
