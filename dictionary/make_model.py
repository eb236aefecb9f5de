# SPDX-License-Identifier: MIT
"""Writes the model of Chinese text, a C++ source of constant arrays, from jieba's word counts.

usage: make_model.py JIEBA_DICT DOMAIN_WORDS UNICODE_DIR TRADITIONAL_WORDS JIEBA_POSSEG OUTPUT.cpp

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
one hanzi of context stands how often a hanzi starts a word, and where no string of a hanzi after
the one before it is kept, what the parts of speech say across a word's boundary: each hanzi is
in the class of jieba's part of speech of the words it ends most (by their counts) and of those it
starts most, and the table of end class by start class holds how much likelier than the mean a
word of the start class's parts follows one of the end class's, by jieba's posseg model of which
part follows which (against the dictionary's share of each part at a word's start, so that the
commonest small words, 的 after a noun or a verb, weigh as in running text). A word is counted in both its
forms, once where they are one. Characters jieba lacks take kHanyuPinlu's
counts, and then a floor by how common a set makes them: GB 2312's level 1 and Big5's common
range above GB 2312's level 2 and Big5's less common range. The layout is described in dictionary/include/dictionary/model.h.

Beside ASCII the words say nothing, so each hanzi also gets what it costs more or less than the
mean ending a word that ASCII follows, and starting one after ASCII. In a program's messages
ASCII stands for a name, a value, an option or a file: a noun, which a preposition or a
conjunction leads to (以 %s, %s 或 %s) more often than a pronoun or an adverb.
JIEBA_POSSEG is python3-jieba's posseg folder, whose hidden Markov model of hanzi in words and
their parts of speech says which part of speech follows which across words (prob_trans), how
likely each hanzi is in each (prob_emit), and from these how often a noun follows a hanzi's
word or comes before it.
"""

import ast
import collections
import math
import os
import re
import subprocess
import sys

from unihan import read_fields

# Costs are -log2 of a probability in quarter bits, so that one byte holds 0 to 63.75 bits.
STEPS_PER_BIT = 4
# A hanzi's cost alone, where no context is kept, in 256ths of a bit: the readings of a lost byte
# are most often hanzi that no context tells apart, and in quarter bits 行 and 而, 只 and 可 cost
# alike, so that the byte's order chose between them.
FINE_STEPS_PER_BIT = 256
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
# The parts of speech of jieba's tags of what a message names in ASCII: nouns, names of people,
# places, bodies and things, and verbs as nouns (下载, 安装). Numerals are not among them: a
# numeral before a number is rare, and with them 为 %d was read as 一 %d.
NAME_PARTS = ("n", "nr", "nrfg", "nrt", "ns", "nt", "nz", "vn")
# How often the model's chain of states is walked to find how often each state is in text.
STATIONARY_ROUNDS = 200
# The costs by parts of speech are kept within this many bits either way: jieba's model is of
# prose, and a hanzi it never saw beside a noun still may stand beside a name in a program's
# terse messages.
MOST_BY_PARTS = 4
# Across a word's boundary the text's words are not independent: a noun is followed by 的 or a
# verb more often than by another noun, a conjunction seldom by 的. Each hanzi is put in the class
# of the part of speech of the words it ends most, by their counts, and of those it starts most;
# what jieba's posseg model says the next word's part is after each part, against the dictionary's
# share of each part at a word's start, is a table of end class by start class, kept within this
# many bits.
MOST_ACROSS = 4
# A class's lift within this many quarter bits of the mean is left at the mean: the classes are
# coarse, and where two readings tie within quarter bits (表格行 and 表格而, 路徑 and 路從) the
# class of one hanzi tells no more than how common it is alone.
MEAN_ACROSS_STEPS = 2
# The class of a hanzi that ends or starts no word of a known part: the mean, as before.
NO_CLASS = 0


def read_words(path):
    """Each word of the list, its count and its part of speech (None where the list gives none)."""
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            parts = line.split()
            if len(parts) >= 2 and parts[1].isdigit() and not parts[0].startswith("#"):
                yield parts[0], int(parts[1]), parts[2] if len(parts) > 2 else None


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


def fine_steps(probability):
    return min(0xFFFF, round(-math.log2(probability) * FINE_STEPS_PER_BIT))


class Model:
    def __init__(self, counts, across):
        self.counts = counts
        self.across = across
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
        across.weigh(self.base)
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
                shorter = steps(self.probability(string[1:])) if len(string) > 2 else \
                    fine_steps(self.probability(string[1:])) / (FINE_STEPS_PER_BIT / STEPS_PER_BIT) + self.across.steps(string[0], string[1])
                foretold = steps(self.passed_on(string[:-1])) + shorter
                if abs(foretold - cost) <= FORETOLD_STEPS and passed == 0:
                    continue
            rows.append((string, cost, passed))
        return rows


def read_posseg(directory, name):
    """The table P of one of jieba's posseg modules: log probabilities keyed by (B, M, E or S,
    part of speech), as the module's source writes it."""
    with open(os.path.join(directory, name + ".py"), encoding="utf-8") as source:
        text = source.read()
    return ast.literal_eval(text[text.index("P=") + 2:])


class Parts:
    """jieba's hidden Markov model of words' hanzi and parts of speech, read across words."""

    def __init__(self, directory):
        self.moves = {state: {to: math.exp(p) for to, p in row.items()} for state, row in read_posseg(directory, "prob_trans").items()}
        self.emitted = {state: {c: math.exp(p) for c, p in row.items()} for state, row in read_posseg(directory, "prob_emit").items()}
        share = {state: 1 / len(self.moves) for state in self.moves}
        for _ in range(STATIONARY_ROUNDS):
            walked = collections.Counter()
            for state, p in share.items():
                for to, move in self.moves[state].items():
                    walked[to] += p * move
            total = sum(walked.values())
            share = {state: walked[state] / total for state in self.moves}
        self.ends = {state: p for state, p in share.items() if state[0] in "ES"}
        starts = {state: p for state, p in share.items() if state[0] in "BS"}
        self.starts = normalized(starts)
        self.past_ascii = normalized(self.followers(normalized({s: p for s, p in self.ends.items() if s[1] in NAME_PARTS})))
        # The parts of speech the model ends a word with.
        self.tags = {state[1] for state, p in self.ends.items() if p > 0}
        self.next_parts = {tag: self.parts_of(self.followers(normalized({s: p for s, p in self.ends.items() if s[1] == tag})))
                           for tag in self.tags}

    @staticmethod
    def parts_of(states):
        parts = collections.Counter()
        for state, p in states.items():
            parts[state[1]] += p
        return normalized(parts)

    def emit(self, state, c):
        return self.emitted.get(state, {}).get(c, 0.0)

    def followers(self, ends):
        """The states that start the next word, after a word that ends in `ends`."""
        after = collections.Counter()
        for state, p in ends.items():
            for to, move in self.moves[state].items():
                after[to] += p * move
        return after

    def name_share(self, states):
        return sum(p for state, p in states.items() if state[1] in NAME_PARTS)

    def before_ascii(self, c):
        """How much likelier than after any word a word of ASCII's parts is after a word `c`
        ends; nothing where the model never ends a word with `c`."""
        ending = {state: p * self.emit(state, c) for state, p in self.ends.items()}
        if sum(ending.values()) == 0:
            return None
        return self.name_share(self.followers(normalized(ending))) / self.name_share(self.starts)

    def after_ascii(self, c):
        """How much likelier than after any word `c` starts a word after one of ASCII's parts."""
        anywhere = sum(p * self.emit(state, c) for state, p in self.starts.items())
        there = sum(p * self.emit(state, c) for state, p in self.past_ascii.items())
        return there / anywhere if anywhere > 0 and there > 0 else None


def beyond_mean(steps):
    """`steps`, or none where they are within MEAN_ACROSS_STEPS of the mean."""
    return steps if abs(steps) > MEAN_ACROSS_STEPS else 0


class Across:
    """What crossing a word's boundary from a hanzi to the next costs more than the mean, by the
    classes of the two: the part of speech of the words each most often ends or starts."""

    def __init__(self, parts, words, traditional, tags):
        ends = collections.defaultdict(collections.Counter)
        starts = collections.defaultdict(collections.Counter)
        for (word, n), converted, tag in zip(words, traditional, tags):
            if tag not in parts.tags:
                continue
            for form in {word, converted}:
                if all(is_han(c) for c in form):
                    ends[form[-1]][tag] += n
                    starts[form[0]][tag] += n
        self.classes = [None] + sorted(parts.tags)
        place = {tag: i for i, tag in enumerate(self.classes)}
        self.end_class = {c: place[tally.most_common(1)[0][0]] for c, tally in ends.items()}
        self.start_class = {c: place[tally.most_common(1)[0][0]] for c, tally in starts.items()}
        # Of each end class, the parts the next word starts with, as the parts of the words its
        # hanzi end lead to; of each start class, the parts of the words its hanzi start; each
        # hanzi weighed by its words' counts.
        leads = [collections.Counter() for _ in self.classes]
        for c, tally in ends.items():
            for tag, n in tally.items():
                for to, p in parts.next_parts[tag].items():
                    leads[self.end_class[c]][to] += n * p
        started = [collections.Counter() for _ in self.classes]
        for c, tally in starts.items():
            started[self.start_class[c]].update(tally)
        marginal = normalized(sum(started, collections.Counter()))
        leads = [normalized(tally) if tally else {} for tally in leads]
        started = [normalized(tally) if tally else {} for tally in started]
        self.lift = [[1.0 if NO_CLASS in (e, s) else
                      sum(p * started[s][tag] / marginal[tag] for tag, p in leads[e].items() if tag in started[s])
                      for s in range(len(self.classes))] for e in range(len(self.classes))]
        self.table = None

    def weigh(self, base):
        """The lifts divided by their mean over the hanzi after each end class, so that what one
        hanzi gains another loses, as quarter bits."""
        by_start = collections.Counter()
        for c, p in base.items():
            by_start[self.start_class.get(c, NO_CLASS)] += p
        most = MOST_ACROSS * STEPS_PER_BIT
        self.table = []
        for row in self.lift:
            mean = sum(row[s] * p for s, p in by_start.items())
            self.table.append([beyond_mean(max(-most, min(most, round(-math.log2(max(lift / mean, 2.0 ** -MOST_ACROSS)) * STEPS_PER_BIT))))
                               for lift in row])

    def steps(self, a, c):
        return self.table[self.end_class.get(a, NO_CLASS)][self.start_class.get(c, NO_CLASS)]


def normalized(shares):
    total = sum(shares.values())
    return {key: p / total for key, p in shares.items()}


def steps_by_parts(lift):
    most = MOST_BY_PARTS * STEPS_PER_BIT
    return 0 if lift is None else max(-most, min(most, round(-math.log2(max(lift, 2.0 ** -MOST_BY_PARTS)) * STEPS_PER_BIT)))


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


def write(path, rows, alone, parts, across):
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
        write_array(out, "std::uint16_t", "kHanziCosts", [fine_steps(alone(c)) for c in hanzi])
        write_array(out, "std::int8_t", "kBeforeAscii", [steps_by_parts(parts.before_ascii(c)) for c in hanzi])
        write_array(out, "std::int8_t", "kAfterAscii", [steps_by_parts(parts.after_ascii(c)) for c in hanzi])
        out.write(f"extern const std::uint32_t kClassCount = {len(across.classes)};\n")
        write_array(out, "std::uint8_t", "kEndClass", [across.end_class.get(c, NO_CLASS) for c in hanzi])
        write_array(out, "std::uint8_t", "kStartClass", [across.start_class.get(c, NO_CLASS) for c in hanzi])
        write_array(out, "std::int8_t", "kAcross", [steps for row in across.table for steps in row])
        out.write("\n} // namespace quwei::dictionary::model\n")


def main():
    jieba, domain, unicode_dir, converter, posseg, output = sys.argv[1:7]
    entries = list(read_words(jieba)) + list(read_words(domain))
    words = [(word, n) for word, n, _ in entries]
    tags = [tag for _, _, tag in entries]
    traditional = traditional_forms(converter, [word for word, _ in words])
    counts = count(words, traditional)
    add_priors(counts, unihan(unicode_dir, "Readings", "kHanyuPinlu"))
    parts = Parts(posseg)
    model = Model(counts, Across(parts, words, traditional, tags))
    write(output, model.rows(), model.probability, parts, model.across)


main()
