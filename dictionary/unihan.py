# SPDX-License-Identifier: MIT
"""Reads Unicode's Unihan files, as the Debian package unicode-data installs them, for the
generators that write the program's constant data at build time."""

import bz2
import os


def read_fields(directory, part, fields, into=None):
    """{code point: {field: value}} for the fields of Unihan_PART.txt.bz2, added to `into`."""
    values = {} if into is None else into
    with bz2.open(os.path.join(directory, f"Unihan_{part}.txt.bz2"), "rt", encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            point, field, value = line.rstrip("\n").split("\t")
            if field in fields:
                values.setdefault(int(point[2:], 16), {})[field] = value
    return values
