# SPDX-License-Identifier: MIT
"""Writes how common each frequent hanzi is, a C++ source of one array in code point order, from Unihan.

usage: make_frequency.py UNICODE_DIR OUTPUT.cpp

A hanzi's class is 0 for the most common, 1 for common, 2 for the rest of those counted; hanzi not
written are rare. The counts are kHanyuPinlu's (modern Mandarin, simplified) and kFrequency's
(traditional text); a variant takes the class of its simplified or traditional form when that is
more common, so that each script's text is judged by the same counts.
"""

import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dictionary"))
from unihan import read_fields  # noqa: E402

# Of kHanyuPinlu's 3 800 hanzi by count: the first 600 cover about three quarters of modern
# text, the first 1 500 over nine tenths.
MOST_COMMON, COMMON = 600, 1500
# kFrequency 1 and 2 are the 639 most common hanzi of traditional text, 3 the next 660.
FREQUENCY_CLASSES = {"1": 0, "2": 0, "3": 1, "4": 2, "5": 2}


def classes(directory):
    counts = {point: sum(int(n) for n in re.findall(r"\((\d+)\)", fields["kHanyuPinlu"]))
              for point, fields in read_fields(directory, "Readings", {"kHanyuPinlu"}).items()}
    found = {}

    def keep(point, value):
        found[point] = min(value, found.get(point, value))

    for rank, point in enumerate(sorted(counts, key=lambda p: (-counts[p], p))):
        keep(point, 0 if rank < MOST_COMMON else 1 if rank < COMMON else 2)
    for point, fields in read_fields(directory, "DictionaryLikeData", {"kFrequency"}).items():
        keep(point, FREQUENCY_CLASSES[fields["kFrequency"]])
    own = dict(found)
    for point, fields in read_fields(directory, "Variants", {"kSimplifiedVariant", "kTraditionalVariant"}).items():
        for value in fields.values():
            for variant in re.findall(r"U\+([0-9A-F]+)", value):
                if int(variant, 16) in own:
                    keep(point, own[int(variant, 16)])
    return found


def main():
    directory, output = sys.argv[1:3]
    found = classes(directory)
    rows = ",\n".join(f"    {{0x{point:04X}, {value}}}" for point, value in sorted(found.items()))
    with open(output, "w", encoding="utf-8") as out:
        out.write("// Written by repair/make_frequency.py from Unihan; not to be edited.\n")
        out.write('#include "frequency.h"\n\nnamespace quwei::repair {\n\n')
        out.write(f"namespace {{\n\nconstexpr FrequentHanzi kRows[] = {{\n{rows},\n}};\n\n}} // namespace\n\n")
        out.write("std::span<const FrequentHanzi> FrequentHanzis() { return kRows; }\n\n")
        out.write("} // namespace quwei::repair\n")


main()
