#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# The share of names quwei names and unar's lsar -j read right, on the archives
# tests/make_archives.py writes: by kind of archive, and by number of entries. A name is right
# when it is one of the names the archive was made with (each counted as often as it was used).
# Prints a Markdown table of each.
#
# usage: names_bench.py ARCHIVES_DIR QUWEI
import collections
import json
import os
import subprocess
import sys

BATCH = 200


def quwei_names(quwei, archives):
    """Each archive's names as quwei names --json lists them."""
    listed = collections.defaultdict(list)
    for start in range(0, len(archives), BATCH):
        batch = archives[start:start + BATCH]
        out = subprocess.run([quwei, "--json", "names"] + batch, capture_output=True, text=True).stdout
        for line in out.splitlines():
            entry = json.loads(line)
            listed[entry["archive"]].append(entry["name"] or "")
    return listed


def lsar_names(archive):
    # lsar writes some names as their raw bytes, which no name made here is.
    run = subprocess.run(["lsar", "-j", archive], capture_output=True)
    try:
        contents = json.loads(run.stdout.decode("utf-8", "surrogateescape"))["lsarContents"]
    except (ValueError, KeyError):
        return []
    return [entry.get("XADFileName", "") for entry in contents]


def right(listed, expected):
    """How many of the expected names were listed, each as often as expected."""
    have = collections.Counter(name.rstrip("/") for name in listed)
    want = collections.Counter(name.rstrip("/") for name in expected)
    return sum(min(have[name], count) for name, count in want.items())


def table(title, rows, tallies):
    print(f"| {title} | names | quwei names | lsar -j |")
    print("|---|---:|---:|---:|")
    for row in rows:
        total, ours, theirs = tallies[row]
        print(f"| {row} | {total} | {100 * ours / total:.1f} % | {100 * theirs / total:.1f} % |")
    print()


def main():
    folder, quwei = sys.argv[1:3]
    with open(os.path.join(folder, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    ours = quwei_names(quwei, [a["archive"] for a in manifest])
    by_kind = collections.defaultdict(lambda: [0, 0, 0])
    by_size = collections.defaultdict(lambda: [0, 0, 0])
    for archive in manifest:
        expected = list(archive["names"].values())
        theirs = lsar_names(archive["archive"])
        size = archive["entries"]
        kind = archive["kind"] + (", two hanzi alone" if size == "two hanzi" else "")
        for tally in (by_kind[kind], by_size[str(size)]):
            tally[0] += len(expected)
            tally[1] += right(ours[archive["archive"]], expected)
            tally[2] += right(theirs, expected)
    table("archive", list(by_kind), by_kind)
    table("entries", list(by_size), by_size)


if __name__ == "__main__":
    main()
