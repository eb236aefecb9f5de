# SPDX-License-Identifier: MIT
"""Writes the model of Chinese text, a C++ source of constant arrays, from jieba's word counts.

usage: make_model.py JIEBA_DICT DOMAIN_WORDS UNICODE_DIR OUTPUT.cpp

JIEBA_DICT is python3-jieba's dict.txt (word, count, part of speech on each line); DOMAIN_WORDS
adds the words of text about encodings, as dictionary/domain_words.txt gives them. Each character's
count is the sum of the counts of the words it is in, and each pair of characters' the sum over
the words it stands in. Traditional text gets the same counts through Unihan's one-to-one
kTraditionalVariant. Characters jieba lacks take kHanyuPinlu's counts, and then a floor by how
common a set makes them: GB 2312's level 1 and Big5's common range above GB 2312's level 2 and
Big5's less common range. The layout is described in dictionary/include/dictionary/model.h.
"""

import collections
import math
import re
import sys

from unihan import read_fields

# Costs are -log2 of a probability in quarter bits, so that one byte holds 0 to 63.75 bits.
STEPS_PER_BIT = 4
MOST = 255
# Pairs seen fewer times than this carry too little to be worth their five bytes: with it the
# pairs take about 0.9 MB.
FEWEST_PAIR_COUNT = 10
# The floors, in counts of jieba's scale (about 60 million in all): a hanzi of level 1 is at
# least as common as a word seen a few times; one of level 2 a tenth of that.
LEVEL1_FLOOR = 20
LEVEL2_FLOOR = 2


def read_words(path):
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            parts = line.split()
            if len(parts) >= 2 and parts[1].isdigit() and not parts[0].startswith("#"):
                yield parts[0], int(parts[1])


def unihan(directory, part, field):
    return {chr(point): fields[field] for point, fields in read_fields(directory, part, {field}).items()}


def one_to_one_traditional(directory):
    forms = {}
    for c, value in unihan(directory, "Variants", "kTraditionalVariant").items():
        variants = [chr(int(v[2:], 16)) for v in value.split()]
        variants = [v for v in variants if v != c]
        if len(variants) == 1:
            forms[c] = variants[0]
    return forms


def is_han(c):
    return "\u3400" <= c <= "\u9fff" or "\uf900" <= c <= "\ufaff" or "\U00020000" <= c <= "\U0003ffff"


def level_floor(c):
    for codec, common in (("gb2312", lambda b: b[0] < 0xD8), ("big5", lambda b: b[0] < 0xC9)):
        try:
            encoded = c.encode(codec)
        except UnicodeEncodeError:
            continue
        if len(encoded) == 2:
            return LEVEL1_FLOOR if common(encoded) else LEVEL2_FLOOR
    return 0


def counts(words, traditional):
    characters = collections.Counter()
    pairs = collections.Counter()
    for word, count in words:
        forms = {word, "".join(traditional.get(c, c) for c in word)}
        for form in forms:
            if not all(is_han(c) for c in form):
                continue
            for c in form:
                characters[c] += count
            for pair in zip(form, form[1:]):
                pairs[pair] += count
    return characters, pairs


def add_priors(characters, pinlu):
    for c, value in pinlu.items():
        if c not in characters:
            characters[c] = sum(int(n) for n in re.findall(r"\((\d+)\)", value))
    for point in list(range(0x4E00, 0xA000)) + list(range(0x3400, 0x4DC0)):
        c = chr(point)
        floor = level_floor(c)
        if characters[c] < floor:
            characters[c] = floor


def cost(probability):
    return min(MOST, round(-math.log2(probability) * STEPS_PER_BIT))


def write(path, characters, pairs):
    total = sum(characters.values())
    points = sorted(c for c, n in characters.items() if n > 0)
    index = {c: i for i, c in enumerate(points)}
    # How often each character starts a pair: a pair's cost is of the second given the first.
    starts = collections.Counter()
    for (a, _), n in pairs.items():
        starts[a] += n
    kept = sorted((index[a] << 16 | index[b], cost(n / starts[a]))
                  for (a, b), n in pairs.items() if n >= FEWEST_PAIR_COUNT and a in index and b in index)
    with open(path, "w", encoding="utf-8") as out:
        out.write("// SPDX-License-Identifier: MIT\n// Written by dictionary/make_model.py from jieba's dict.txt and Unihan.\n")
        out.write('#include "dictionary/model.h"\n\nnamespace quwei::dictionary::model {\n\n')
        out.write(f"extern const std::size_t kCharacterCount = {len(points)};\n")
        out.write(f"extern const std::size_t kPairCount = {len(kept)};\n")
        arrays = (
            ("char32_t", "kCharacters", [ord(c) for c in points]),
            ("std::uint8_t", "kCharacterCosts", [cost(characters[c] / total) for c in points]),
            ("std::uint32_t", "kPairs", [key for key, _ in kept]),
            ("std::uint8_t", "kPairCosts", [c for _, c in kept]),
        )
        for kind, name, values in arrays:
            out.write(f"extern const {kind} {name}[] = {{\n")
            for start in range(0, len(values), 16):
                out.write(",".join(str(v) for v in values[start:start + 16]) + ",\n")
            out.write("};\n")
        out.write("\n} // namespace quwei::dictionary::model\n")


def main():
    jieba, domain, unicode_dir, output = sys.argv[1:5]
    words = list(read_words(jieba)) + list(read_words(domain))
    characters, pairs = counts(words, one_to_one_traditional(unicode_dir))
    add_priors(characters, unihan(unicode_dir, "Readings", "kHanyuPinlu"))
    write(output, characters, pairs)


main()
