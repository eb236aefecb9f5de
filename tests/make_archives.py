#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# Writes archives as the tools people use write them, their names cut from the words of Debian's
# zh_CN, zh_TW and ja translation catalogues, into FOLDER, with FOLDER/manifest.json: for each
# archive its kind, its number of entries and, for each stored name (in hex), the name it should
# read as. Zip archives are written by Python's zipfile with raw GBK, Big5 and Shift_JIS names and
# no UTF-8 flag, as Windows writes them; with UTF-8 names and no flag, as macOS's Archive Utility
# does; with names a tool had read as code page 437 and stored in UTF-8. Tar archives hold raw
# GBK names (GNU) or mark them as binary (pax); 7z archives are written by 7-Zip.
#
# usage: make_archives.py FOLDER
import io
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import zipfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_corpus import lines_of  # noqa: E402

EXTENSIONS = [".txt", ".docx", ".pdf", ".jpg", ".xlsx", ""]
# How many archives of each size each kind gets: one entry, three, many.
SIZES = {1: 100, 3: 50, 30: 20}
# Single entries of two hanzi and nothing else, the hardest to judge.
TWO_HANZI = 200

HAN = r"\u3400-\u4dbf\u4e00-\u9fff"
KANA = r"\u3041-\u30ff"


def words(locale, script, codec):
    """The runs of the script in the catalogue's lines that the codec can write, two to eight long."""
    found, seen = [], set()
    for line in lines_of(locale):
        for run in re.findall(f"[{script}]{{2,8}}", line):
            try:
                run.encode(codec)
            except UnicodeEncodeError:
                continue
            if run not in seen:
                seen.add(run)
                found.append(run)
    if not found:
        sys.exit(f"make_archives: no catalogue of {locale} found: install gettext and Debian's translations")
    return found


class RawName(zipfile.ZipInfo):
    """An entry whose name is written as the bytes given, without the UTF-8 flag."""

    def __init__(self, raw, unicode_path=None):
        super().__init__(raw.decode("latin-1"), date_time=(2024, 5, 17, 10, 30, 0))
        self.raw = raw
        if unicode_path is not None:
            utf8 = unicode_path.encode("utf-8")
            self.extra = struct.pack("<HHBI", 0x7075, 5 + len(utf8), 1, zlib.crc32(raw)) + utf8

    def _encodeFilenameFlags(self):
        return self.raw, self.flag_bits


def names_for(rng, vocabulary, count, nested):
    """`count` distinct names, each a word and an extension, in folders of words when `nested`."""
    names = set()
    while len(names) < count:
        # A file beside folders always has an extension, so that no folder has a file's name.
        name = rng.choice(vocabulary) + rng.choice(EXTENSIONS[:-1] if nested else EXTENSIONS)
        if nested:
            name = "/".join(rng.sample(vocabulary, rng.randint(1, 2))) + "/" + name
        names.add(name)
    return sorted(names)


def write_zip(path, names, stored):
    """A zip of the names, each stored as stored(name) gives: (bytes, unicode path or None), or a str for zipfile."""
    with zipfile.ZipFile(path, "w") as archive:
        for name in names:
            how = stored(name)
            info = RawName(*how) if isinstance(how, tuple) else zipfile.ZipInfo(how, (2024, 5, 17, 10, 30, 0))
            archive.writestr(info, name.encode("utf-8"))


def write_tar(path, names, encoding, form):
    with tarfile.open(path, "w", format=form, encoding="utf-8", errors="surrogateescape") as archive:
        for name in names:
            info = tarfile.TarInfo(name.encode(encoding).decode("utf-8", "surrogateescape"))
            data = name.encode("utf-8")
            info.size = len(data)
            info.mtime = 1715941800
            archive.addfile(info, io.BytesIO(data))


def write_7z(path, names):
    """7-Zip's archive of a folder holding the files: it stores every name, the folders' too, in UTF-16."""
    with tempfile.TemporaryDirectory() as folder:
        for name in names:
            os.makedirs(os.path.join(folder, os.path.dirname(name)), exist_ok=True)
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(name)
        subprocess.run(["7zz", "a", "-bd", "-y", "-t7z", os.path.abspath(path)] + sorted(os.listdir(folder)),
                       cwd=folder, check=True, stdout=subprocess.DEVNULL)


def with_folders(names):
    """The names and every folder they are in, as libarchive lists 7-Zip's: a folder ends in a slash."""
    every = set(names)
    for name in names:
        parts = name.split("/")
        every.update("/".join(parts[:i]) + "/" for i in range(1, len(parts)))
    return sorted(every)


def cp437_garbled(name):
    """What a tool that read the GBK bytes as code page 437 made of the name."""
    return name.encode("gbk").decode("cp437")


# Each kind: the catalogue and script its words come from, the codec they must be written in, and
# how the archive is written. The entries' expected names map from the bytes stored.
KINDS = {
    "zip GBK": ("zh_CN", HAN, "gbk", lambda p, n: write_zip(p, n, lambda x: (x.encode("gbk"),)), "gbk"),
    "zip Big5": ("zh_TW", HAN, "cp950", lambda p, n: write_zip(p, n, lambda x: (x.encode("cp950"),)), "cp950"),
    "zip Shift_JIS": ("ja", HAN + KANA, "cp932", lambda p, n: write_zip(p, n, lambda x: (x.encode("cp932"),)),
                      "cp932"),
    "zip UTF-8 unflagged": ("zh_CN", HAN, "utf-8", lambda p, n: write_zip(p, n, lambda x: (x.encode("utf-8"),)),
                            "utf-8"),
    "zip UTF-8 flagged": ("zh_TW", HAN, "utf-8", lambda p, n: write_zip(p, n, lambda x: x), "utf-8"),
    "zip GBK + Unicode Path": ("zh_CN", HAN, "gbk",
                               lambda p, n: write_zip(p, n, lambda x: (x.encode("gbk"), x)), "gbk"),
    "zip GBK read as CP437": ("zh_CN", HAN, "gbk", lambda p, n: write_zip(p, n, cp437_garbled), "garbled"),
    "tar GBK (GNU)": ("zh_CN", HAN, "gbk", lambda p, n: write_tar(p, n, "gbk", tarfile.GNU_FORMAT), "gbk"),
    "tar GBK (pax, binary)": ("zh_CN", HAN, "gbk", lambda p, n: write_tar(p, n, "gbk", tarfile.PAX_FORMAT), "gbk"),
    "tar Big5 (GNU)": ("zh_TW", HAN, "cp950", lambda p, n: write_tar(p, n, "cp950", tarfile.GNU_FORMAT), "cp950"),
    "7z": ("zh_CN", HAN, "utf-8", write_7z, "utf-8"),
}


def stored_bytes(kind, name, codec):
    if codec == "garbled":
        return cp437_garbled(name).encode("utf-8")
    return name.encode(codec)


def main():
    folder = sys.argv[1]
    if os.path.isdir(folder):
        shutil.rmtree(folder)
    os.makedirs(folder)
    rng = random.Random(23)
    vocabularies = {}
    manifest = []
    for number, (kind, (locale, script, codec, write, stored_as)) in enumerate(KINDS.items()):
        vocabulary = vocabularies.setdefault((locale, script, codec), words(locale, script, codec))
        plans = [(size, i % 3 == 2) for size, count in SIZES.items() for i in range(count)]
        if kind in ("zip GBK", "zip Big5"):
            two = [w for w in vocabulary if len(w) == 2]
            plans += [("two hanzi", rng.choice(two)) for _ in range(TWO_HANZI)]
        for i, (size, shape) in enumerate(plans):
            names = [shape] if size == "two hanzi" else names_for(rng, vocabulary, size, shape)
            path = os.path.join(folder, f"{number:02d}-{i:03d}{'.7z' if kind == '7z' else '.zip' if kind.startswith('zip') else '.tar'}")
            write(path, names)
            listed = with_folders(names) if kind == "7z" else names
            manifest.append({
                "archive": path,
                "kind": kind,
                "entries": size if size == "two hanzi" else len(names),
                "names": {stored_bytes(kind, n, stored_as).hex(): n for n in listed},
            })
    with open(os.path.join(folder, "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False)
    print(f"{len(manifest)} archives")


if __name__ == "__main__":
    main()
