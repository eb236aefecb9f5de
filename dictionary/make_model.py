# SPDX-License-Identifier: MIT
"""Writes the model of Chinese text, a C++ source of constant arrays, from jieba's word counts.

usage: make_model.py JIEBA_DICT DOMAIN_WORDS UNICODE_DIR TRADITIONAL_WORDS OUTPUT.cpp

JIEBA_DICT is python3-jieba's dict.txt (word, count, part of speech on each line); DOMAIN_WORDS
adds the words of text about encodings and of programs' messages, as dictionary/domain_words.txt
gives them. TRADITIONAL_WORDS is the build's traditional_words tool, which writes each word in
traditional characters by OpenCC's phrases, so that traditional text gets counts of its own: one
simplified hanzi stands for several traditional ones (发 for 發 and 髮, 后 for 後 and 后), and only
the word tells which. OpenCC's s2twp does that, with Taiwan's forms of the characters (為, 眾,
裡, 著 rather than s2t's 爲, 衆, 裏, 着, which Big5 lacks) and Taiwan's words for the mainland's
(軟體 for 软件, 檔案 for 文件): the traditional text repair meets is Taiwan's, read as Big5, and
its messages say 檔案. s2twp rebuilds a little more of it than s2tw, which keeps the mainland's
words, and as much as both together.
Text is taken as the words of the list one after another, each as often as its count:
a hanzi is predicted from the up to three hanzi before it, by how often that string goes on so
within the words, and where the words say nothing, or a word may end there, from the string one
shorter (Witten-Bell interpolation, with the words that end there as the mass passed on). Below
one hanzi of context stands how often a hanzi starts a word. A word is counted in both its
forms, once where they are one. Characters jieba lacks take kHanyuPinlu's
counts, and then a floor by how common a set makes them: GB 2312's level 1 and Big5's common
range above GB 2312's level 2 and Big5's less common range. The layout is described in dictionary/include/dictionary/model.h.
"""

import collections
import math
import re
import subprocess
import sys

from unihan import read_fields

# Costs are -log2 of a probability in quarter bits, so that one byte holds 0 to 63.75 bits.
STEPS_PER_BIT = 4
MOST = 255
# The longest string kept: a hanzi and the three before it.
LONGEST = 4
# Strings seen in fewer words' worth of counts than this are left out; and a string whose cost
# the shorter context foretells within this many quarter bits is left to it. With these the
# model takes about 2.7 MB.
FEWEST_COUNT = 8
FORETOLD_STEPS = 4
# The floors, in counts of jieba's scale (about 60 million in all): a hanzi of level 1 is at
# least as common as a word seen a few times; one of level 2 a tenth of that.
LEVEL1_FLOOR = 20
LEVEL2_FLOOR = 2
# The share of the base's weight on how often a hanzi starts a word; the rest on how often it
# stands anywhere, so that a hanzi no word starts with is not ruled out after a boundary.
WORD_START_SHARE = 0.8
# The hanzi up to here are found by their code point in a table, from the first: those of the
# Basic Multilingual Plane. NO_ID is in it where the model has no hanzi.
DENSE_LAST = 0xFFFF
NO_ID = 0xFFFF
# The cost that marks a node of the tree kept only as the start of longer strings.
NOT_KEPT = 255
# The conversion that writes the traditional words, as the docstring says.
OPENCC_CONFIG = "s2twp.json"


def read_words(path):
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            parts = line.split()
            if len(parts) >= 2 and parts[1].isdigit() and not parts[0].startswith("#"):
                yield parts[0], int(parts[1])


def unihan(directory, part, field):
    return {chr(point): fields[field] for point, fields in read_fields(directory, part, {field}).items()}


def traditional_forms(converter, words):
    """Each word as OpenCC's phrases write it in traditional characters, by the build's own
    traditional_words tool."""
    run = subprocess.run([converter, OPENCC_CONFIG], input="".join(word + "\n" for word in words),
                         stdout=subprocess.PIPE, text=True, encoding="utf-8")
    if run.returncode != 0:
        sys.exit(f"make_model: {converter} {OPENCC_CONFIG} failed")
    forms = run.stdout.split("\n")[:-1]
    if len(forms) != len(words):
        sys.exit(f"make_model: {converter} gave {len(forms)} words for {len(words)}")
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


class Counts:
    """How often each string of up to LONGEST hanzi stands within words, and how often each hanzi
    starts one."""

    def __init__(self):
        self.strings = collections.Counter()
        self.starts = collections.Counter()

    def add(self, word, count):
        for end in range(1, len(word) + 1):
            for length in range(1, min(LONGEST, end) + 1):
                self.strings[word[end - length:end]] += count
        self.starts[word[0]] += count


def count(words, traditional):
    counts = Counts()
    for (word, n), converted in zip(words, traditional):
        for form in {word, converted}:
            if all(is_han(c) for c in form):
                counts.add(form, n)
    return counts


def add_priors(counts, pinlu):
    characters = counts.strings
    for c, value in pinlu.items():
        if c not in characters:
            characters[c] = sum(int(n) for n in re.findall(r"\((\d+)\)", value))
    for point in list(range(0x4E00, 0xA000)) + list(range(0x3400, 0x4DC0)):
        c = chr(point)
        floor = level_floor(c)
        if characters[c] < floor:
            characters[c] = floor


def steps(probability):
    return min(MOST, round(-math.log2(probability) * STEPS_PER_BIT))


class Model:
    def __init__(self, counts):
        self.counts = counts
        self.followers = collections.Counter()
        self.going_on = collections.Counter()
        for string, n in counts.strings.items():
            if len(string) > 1:
                self.followers[string[:-1]] += 1
                self.going_on[string[:-1]] += n
        characters = [(c, n) for c, n in counts.strings.items() if len(c) == 1]
        total = sum(n for _, n in characters)
        starts = sum(counts.starts.values())
        self.base = {c: WORD_START_SHARE * counts.starts[c] / starts + (1 - WORD_START_SHARE) * n / total
                     for c, n in characters}
        self.memo = {}

    def passed_on(self, history):
        """The share of what follows `history` left to the shorter context."""
        if history not in self.counts.strings:
            return 1.0
        n = self.counts.strings[history]
        follow = self.followers[history]
        # The occurrences that end a word.
        ending = max(n - self.going_on[history], 0)
        return (ending + follow) / (n + follow)

    def probability(self, string):
        if string in self.memo:
            return self.memo[string]
        if len(string) == 1:
            p = self.base.get(string, 0.0)
        else:
            history = string[:-1]
            shorter = self.probability(string[1:])
            n = self.counts.strings.get(history, 0)
            if n == 0:
                p = shorter
            else:
                follow = self.followers[history]
                p = (self.counts.strings.get(string, 0) + self.passed_on(history) * (n + follow) * shorter) / (n + follow)
        self.memo[string] = p
        return p

    def rows(self):
        """(string, cost, passed on) of each string kept, in quarter bits."""
        rows = []
        for string, n in self.counts.strings.items():
            if len(string) > 1 and n < FEWEST_COUNT:
                continue
            cost = steps(self.probability(string))
            passed = steps(self.passed_on(string)) if len(string) < LONGEST else 0
            if len(string) > 1:
                foretold = steps(self.passed_on(string[:-1])) + steps(self.probability(string[1:]))
                if abs(foretold - cost) <= FORETOLD_STEPS and passed == 0:
                    continue
            rows.append((string, cost, passed))
        return rows


def write_array(out, kind, name, values):
    out.write(f"extern const {kind} {name}[] = {{\n")
    for start in range(0, len(values), 16):
        out.write(",".join(str(v) for v in values[start:start + 16]) + ",\n")
    out.write("};\n")


def trie(rows):
    """The strings kept as a tree, its nodes breadth first from the root (the empty string): each
    node's children sorted by their last hanzi, after them the strings they are the start of that
    are not kept themselves, as nodes of no cost."""
    kept = {string: (cost, passed) for string, cost, passed in rows}
    strings = set(kept)
    for string in kept:
        strings.update(string[:end] for end in range(1, len(string)))
    hanzi = sorted(s for s in strings if len(s) == 1)
    assert len(hanzi) < NO_ID, "a hanzi's place in the root must fit kHanziOf's 16 bits"
    ids = {c: i for i, c in enumerate(hanzi)}
    children = collections.defaultdict(list)
    for string in strings:
        children[string[:-1]].append(string)
    nodes = [""]
    for node in nodes:
        nodes.extend(sorted(children[node], key=lambda s: ids[s[-1]]))
    return hanzi, ids, kept, children, nodes


def write(path, rows):
    hanzi, ids, kept, children, nodes = trie(rows)
    inner = [node for node in nodes if len(node) < LONGEST]
    first = [1]
    for node in inner:
        first.append(first[-1] + len(children[node]))
    with open(path, "w", encoding="utf-8") as out:
        out.write("// SPDX-License-Identifier: MIT\n// Written by dictionary/make_model.py from jieba's dict.txt and Unihan.\n")
        out.write('#include "dictionary/model.h"\n\nnamespace quwei::dictionary::model {\n\n')
        out.write(f"extern const std::uint8_t kNotKept = {NOT_KEPT};\n")
        out.write(f"extern const std::uint16_t kNoId = {NO_ID};\n")
        out.write(f"extern const std::uint32_t kHanziCount = {len(hanzi)};\n")
        out.write(f"extern const std::uint32_t kInnerCount = {len(inner)};\n")
        write_array(out, "char32_t", "kHanzi", [ord(c) for c in hanzi])
        dense = [ord(c) for c in hanzi if ord(c) <= DENSE_LAST]
        out.write(f"extern const std::uint32_t kDenseCount = {dense[-1] - dense[0] + 1};\n")
        write_array(out, "std::uint16_t", "kDenseIds",
                    [ids.get(chr(point), NO_ID) for point in range(dense[0], dense[-1] + 1)])
        write_array(out, "std::uint32_t", "kFirstChild", first)
        write_array(out, "std::uint16_t", "kHanziOf", [ids[node[-1]] if node else 0 for node in nodes])
        write_array(out, "std::uint8_t", "kCosts", [min(kept[node][0], NOT_KEPT - 1) if node in kept else NOT_KEPT for node in nodes])
        write_array(out, "std::uint8_t", "kPassedOn", [kept[node][1] if node in kept else 0 for node in inner])
        out.write("\n} // namespace quwei::dictionary::model\n")


def main():
    jieba, domain, unicode_dir, converter, output = sys.argv[1:6]
    words = list(read_words(jieba)) + list(read_words(domain))
    counts = count(words, traditional_forms(converter, [word for word, _ in words]))
    add_priors(counts, unihan(unicode_dir, "Readings", "kHanyuPinlu"))
    write(output, Model(counts).rows())


main()
