#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Peak memory of check, repair and detect on 300 MB of real Chinese text, in lines and as one line
# with no newline, from /usr/bin/time -v; and how much of it detect reads to judge it, from the
# offset its standard input (a file it shares with us) was left at. The texts are the catalogue
# corpus repeated, written to WORK_DIR; repair also reads 20 MB of its lines as Python garbled
# them (tests/garble_corpus.py), where every line's lost bytes are rebuilt. Adds the figures to
# RESULTS under "memory" and prints them.
#
# usage: memory.py CORPUS_DIR QUWEI WORK_DIR RESULTS.json
import json
import os
import subprocess
import sys
import tempfile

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
        over = over or row["peak_kb"] >= LIMIT_KB
        print(f"| {row['command']} | {row['shape']} | {row['peak_kb'] / 1024:.1f} MiB | {row['exit']} |")
    if over:
        sys.exit("a command went over the limit")


if __name__ == "__main__":
    main()
