#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Peak memory of check, repair, detect and encode on 300 MB of real Chinese text, in lines and as one line
# with no newline, from /usr/bin/time -v; and how much of it detect reads to judge it, from the
# offset its standard input (a file it shares with us) was left at. The texts are the catalogue
# corpus repeated, written to WORK_DIR; repair also reads 20 MB of its lines as Python garbled
# them (tests/garble_corpus.py), where every line's lost bytes are rebuilt. Then names, listing and
# extracting a zip of 100,000 entries named with the catalogue's lines in GBK, as Windows writes
# them, beside one entry of the 300 MB text. Adds the figures to RESULTS under "memory" and prints
# them.
#
# usage: memory.py CORPUS_DIR QUWEI WORK_DIR RESULTS.json
import json
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))
from make_archives import RawName  # noqa: E402

SIZE = 300 * 1000 * 1000
# Lossy lines are searched, not passed over: a smaller text shows their memory in less time.
LOSSY_SIZE = 20 * 1000 * 1000
LIMIT_KB = 64 * 1024

# Each command with how it is given the text: as a file operand or as standard input.
COMMANDS = [
    ("check", ["check"], "file"),
    ("repair", ["repair"], "stdin"),
    ("detect", ["detect"], "file"),
    ("detect --decode", ["detect", "--decode"], "file"),
    ("detect --decode (standard input)", ["detect", "--decode"], "stdin"),
    ("encode --to gb18030", ["encode", "--to", "gb18030"], "file"),
    ("encode --to big5 --opencc --missing=question", ["encode", "--to", "big5", "--opencc", "--missing=question"],
     "stdin"),
]


def write_repeated(path, block, size):
    if not os.path.exists(path) or os.path.getsize(path) != size:
        with open(path, "wb") as f:
            written = 0
            while written < size:
                piece = block[: size - written]
                f.write(piece)
                written += len(piece)
    return path


def write_shapes(corpus, work):
    """The 300 MB texts: the catalogue's lines as they are, and joined by blanks into one line."""
    with open(os.path.join(corpus, "zh_CN.txt"), encoding="utf-8") as f:
        text = f.read().encode("utf-8")
    shapes = {"lines": text, "one line": text.replace(b"\n", b" ")}
    return {shape: write_repeated(os.path.join(work, shape.replace(" ", "_") + ".txt"), block, SIZE)
            for shape, block in shapes.items()}


def write_lossy(corpus, work):
    with open(os.path.join(corpus, "garbled", "python.GBK.zh_CN.txt"), "rb") as f:
        return write_repeated(os.path.join(work, "lossy_lines.txt"), f.read(), LOSSY_SIZE)


ENTRIES = 100_000


def write_archive(corpus, work, text_path):
    """The zip of ENTRIES names and the text, written once."""
    path = os.path.join(work, "names.zip")
    if os.path.exists(path):
        return path
    with open(os.path.join(corpus, "zh_CN.txt"), encoding="utf-8") as f:
        lines = [line.strip()[:60] for line in f if line.strip()]
    with zipfile.ZipFile(path, "w") as archive:
        for i in range(ENTRIES):
            name = f"{i:06d} {lines[i % len(lines)]}".replace("/", " ")
            try:
                archive.writestr(RawName(name.encode("gbk")), b"")
            except UnicodeEncodeError:
                archive.writestr(RawName(f"{i:06d}".encode()), b"")
        archive.write(text_path, "text.txt", compress_type=zipfile.ZIP_DEFLATED)
    return path


def run(quwei, arguments, given, path):
    """The peak RSS in kB and the exit code."""
    with tempfile.NamedTemporaryFile("r") as report, open(path, "rb") as text:
        command = ["/usr/bin/time", "-v", "-o", report.name, quwei] + arguments
        if given == "file":
            command.append(path)
        code = subprocess.run(command, stdin=text if given == "stdin" else subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode
        for line in report:
            if "Maximum resident set size" in line:
                return int(line.rsplit(":", 1)[1]), code
    raise RuntimeError("no peak memory in the report of /usr/bin/time")


def detect_read(quwei, path):
    """How many bytes detect reads of the text as its standard input."""
    with open(path, "rb") as text:
        subprocess.run([quwei, "detect"], stdin=text, stdout=subprocess.DEVNULL, check=True)
        return os.lseek(text.fileno(), 0, os.SEEK_CUR)


def main():
    corpus, quwei, work, results_path = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    paths = write_shapes(corpus, work)
    rows = []
    for shape, path in paths.items():
        for name, arguments, given in COMMANDS:
            peak, code = run(quwei, arguments, given, path)
            rows.append({"command": name, "shape": shape, "peak_kb": peak, "exit": code})
        rows.append({"command": "detect (bytes read)", "shape": shape, "read": detect_read(quwei, path)})
    peak, code = run(quwei, ["repair"], "stdin", write_lossy(corpus, work))
    rows.append({"command": "repair", "shape": f"lossy lines, {LOSSY_SIZE // 10**6} MB", "peak_kb": peak, "exit": code})
    archive = write_archive(corpus, work, paths["lines"])
    into = os.path.join(work, "extracted")
    for name, arguments in (("names", ["names"]), ("names --extract", ["names", "--extract", "-C", into])):
        shutil.rmtree(into, ignore_errors=True)
        os.makedirs(into)
        peak, code = run(quwei, arguments, "file", archive)
        rows.append({"command": name, "shape": f"zip of {ENTRIES:,} names and the text", "peak_kb": peak,
                     "exit": code})
    shutil.rmtree(into, ignore_errors=True)

    with open(results_path) as f:
        results = json.load(f)
    results["memory"] = rows
    with open(results_path, "w") as f:
        json.dump(results, f, indent=1)

    print(f"\nPeak memory on {SIZE // 10**6} MB of text (limit {LIMIT_KB // 1024} MiB)")
    print("| command | shape | peak RSS | exit |")
    print("|---|---|---|---|")
    over = False
    for row in rows:
        if "read" in row:
            print(f"| detect reads | {row['shape']} | {row['read']:,} bytes of {SIZE:,} | |")
            continue
        # names holds every name of an archive to judge them together: its memory grows with them.
        over = over or (row["peak_kb"] >= LIMIT_KB and not row["command"].startswith("names"))
        print(f"| {row['command']} | {row['shape']} | {row['peak_kb'] / 1024:.1f} MiB | {row['exit']} |")
    if over:
        sys.exit("a command went over the limit")


if __name__ == "__main__":
    main()
