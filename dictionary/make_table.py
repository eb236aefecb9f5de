# SPDX-License-Identifier: MIT
"""Writes the dictionary table, a C++ source of constant arrays, from Unicode's Unihan files.

usage: make_table.py UNICODE_DIR OUTPUT.cpp

UNICODE_DIR holds Unihan_*.txt.bz2 and CJKRadicals.txt, as the Debian package unicode-data
installs them. The layout of the arrays is described in dictionary/table.h.
"""

import collections
import os
import re
import sys
import unicodedata

from unihan import read_fields

FIELDS = {
    "Readings": ("kHanyuPinlu", "kMandarin", "kHanyuPinyin", "kXHC1983", "kTGHZ2013", "kCantonese", "kDefinition"),
    "IRGSources": ("kRSUnicode", "kTotalStrokes"),
    "Variants": ("kSimplifiedVariant", "kTraditionalVariant"),
    "DictionaryLikeData": ("kCangjie", "kFourCornerCode"),
    "OtherMappings": ("kMainlandTelegraph", "kTaiwanTelegraph", "kTGH"),
}

# The bits of an entry's first byte in the blob, in the order its parts follow.
PINYIN, JYUTPING, CANGJIE, FOUR_CORNER, DEFINITION, TRADITIONAL, SIMPLIFIED, MORE = (1 << i for i in range(8))
# The bits of the second mask byte, which MORE brings, in the order their parts follow it.
MAINLAND_TELEGRAPH, TAIWAN_TELEGRAPH, TGH, TAIWAN_AS_MAINLAND = (1 << i for i in range(4))

# A look-up by reading reads the entry of every hanzi of the set: with a start for every fourth
# entry it skips at most three to reach one, for 74 KB more than one in sixteen.
ENTRIES_PER_START = 4
RESIDUAL_BIAS = 8
RADICALS = 214
TONE_MARKS = {"\u0304": 1, "\u0301": 2, "\u030c": 3, "\u0300": 4}


def read_unihan(directory):
    values = collections.defaultdict(dict)
    for part, fields in FIELDS.items():
        read_fields(directory, part, fields, values)
    return values


def read_radicals(directory):
    """Radical number (with ' for a simplified form) -> (radical character, ideograph)."""
    radicals = {}
    with open(os.path.join(directory, "CJKRadicals.txt"), encoding="utf-8") as lines:
        for line in lines:
            line = line.split("#", 1)[0].strip()
            if line:
                number, radical, ideograph = (part.strip() for part in line.split(";"))
                radicals[number] = (int(radical, 16), int(ideograph, 16))
    return radicals


def readings(fields):
    """Every Mandarin reading, most common first, each once."""
    ordered = []
    pinlu = [re.fullmatch(r"(.+)\((\d+)\)", item).groups() for item in fields.get("kHanyuPinlu", "").split()]
    ordered += [reading for reading, _ in sorted(pinlu, key=lambda item: -int(item[1]))]
    ordered += fields.get("kMandarin", "").split()
    for field in ("kHanyuPinyin", "kXHC1983", "kTGHZ2013"):
        for group in fields.get(field, "").split():
            ordered += group.split(":", 1)[1].split(",")
    return list(dict.fromkeys(ordered))


def syllable_key(reading):
    """A reading without its tone, ü as v: the form look-ups compare, and the tone, 0 for none."""
    key, tone = "", 0
    for letter in unicodedata.normalize("NFD", reading):
        if letter in TONE_MARKS:
            tone = TONE_MARKS[letter]
        elif letter == "\u0308":
            key = key[:-1] + "v"
        else:
            key += letter
    return unicodedata.normalize("NFC", key), tone


def code_points(value):
    return [int(item.split("<")[0][2:], 16) for item in value.split()]


def radical_strokes(value, radicals):
    """(radical << 1 | simplified, residual strokes) of one kRSUnicode value."""
    match = re.fullmatch(r"(\d+)('?)\.(-?\d+)", value)
    assert f"{match[1]}{match[2]}" in radicals, value
    residual = int(match[3])
    assert 0 <= residual + RESIDUAL_BIAS < 256, value
    return int(match[1]) << 1 | (match[2] == "'"), residual


def small_number(number):
    """One byte below 0x80, else two with the top bit set: the numbers of common items are small."""
    if number < 0x80:
        return bytes((number,))
    number -= 0x80
    assert number < 0x8000
    return bytes((0x80 | number >> 8, number & 0xFF))


def varint(number):
    out = bytearray()
    while True:
        out.append(number & 0x7F | (0x80 if number > 0x7F else 0))
        number >>= 7
        if not number:
            return bytes(out)


def by_frequency(lists):
    """The distinct items of the lists, the commonest first, and each one's number."""
    counts = collections.Counter(item for items in lists for item in items)
    ordered = [item for item, _ in counts.most_common()]
    return ordered, {item: number for number, item in enumerate(ordered)}


def split_definition(definition):
    """The pieces a definition is written in: a word or a sign, each with the blank after it."""
    tokens = re.findall(r"[A-Za-z0-9'\-]+ ?|[^A-Za-z0-9'\- ] ?| ", definition)
    assert "".join(tokens) == definition
    return tokens


def numbered(items, numbers):
    return b"".join(small_number(numbers[item]) for item in items)


def cangjie(code):
    """Up to five letters, five bits each from the lowest, 0 after the last."""
    assert re.fullmatch("[A-Z]{1,5}", code), code
    packed = 0
    for place, letter in enumerate(code):
        packed |= (ord(letter) - ord("A") + 1) << (5 * place)
    return packed.to_bytes(4, "little")


def four_corner(value):
    """Each code in three bytes: the four digits times eleven, plus the fifth digit + 1 (0 for none)."""
    codes = value.split()
    out = bytearray((len(codes),))
    for code in codes:
        corners, _, extra = code.partition(".")
        out += (int(corners) * 11 + (int(extra) + 1 if extra else 0)).to_bytes(3, "little")
    return bytes(out)


def variants_of(point, fields, field):
    return [c for c in dict.fromkeys(code_points(fields.get(field, ""))) if c != point]


def telegraph_codes(value):
    """A count, then each four-digit code in two bytes."""
    codes = value.split()
    assert all(re.fullmatch(r"\d{4}", code) for code in codes), value
    return bytes((len(codes),)) + b"".join(int(code).to_bytes(2, "little") for code in codes)


def encode_more(fields):
    """The second mask byte and the parts it names; nothing when there are none."""
    mask, parts = 0, bytearray()
    mainland, taiwan = fields.get("kMainlandTelegraph"), fields.get("kTaiwanTelegraph")
    if mainland:
        mask |= MAINLAND_TELEGRAPH
        parts += telegraph_codes(mainland)
    # Most characters have the same code in both books: that costs a bit, not three bytes.
    if taiwan and taiwan == mainland:
        mask |= TAIWAN_AS_MAINLAND
    elif taiwan:
        mask |= TAIWAN_TELEGRAPH
        parts += telegraph_codes(taiwan)
    if "kTGH" in fields:
        match = re.fullmatch(r"2013:(\d{1,4})", fields["kTGH"])
        assert match, fields["kTGH"]
        mask |= TGH
        parts += int(match[1]).to_bytes(2, "little")
    return bytes((mask,)) + parts if mask else b""


def encode_entry(point, fields, numbers):
    """An entry's facts besides radical and strokes: the mask byte, then each part it names."""
    mask, parts = 0, bytearray()
    reads, cantonese = readings(fields), fields.get("kCantonese", "").split()
    for bit, items, kind in ((PINYIN, reads, "pinyin"), (JYUTPING, cantonese, "jyutping")):
        if items:
            mask |= bit
            parts += bytes((len(items),)) + numbered(items, numbers[kind])
    if "kCangjie" in fields:
        mask |= CANGJIE
        parts += cangjie(fields["kCangjie"])
    if "kFourCornerCode" in fields:
        mask |= FOUR_CORNER
        parts += four_corner(fields["kFourCornerCode"])
    if "kDefinition" in fields:
        mask |= DEFINITION
        tokens = numbered(split_definition(fields["kDefinition"]), numbers["token"])
        parts += varint(len(tokens)) + tokens
    for bit, field in ((TRADITIONAL, "kTraditionalVariant"), (SIMPLIFIED, "kSimplifiedVariant")):
        variants = variants_of(point, fields, field)
        if variants:
            mask |= bit
            parts += bytes((len(variants),)) + b"".join(c.to_bytes(3, "little") for c in variants)
    more = encode_more(fields)
    if more:
        # Its length first: a look-up by reading skips it in every entry on the way to the one it reads.
        mask |= MORE
        parts += bytes((len(more),)) + more
    return bytes((mask,)) + parts if mask else b""


def runs_of(points):
    runs = []
    for point in points:
        if runs and runs[-1][1] == point - 1:
            runs[-1][1] = point
        else:
            runs.append([point, point])
    return runs


class Writer:
    def __init__(self):
        self.lines = []

    def array(self, kind, name, values):
        self.lines.append(f"constexpr {kind} {name}Data[] = {{")
        values = list(values) or [0]
        for start in range(0, len(values), 24):
            self.lines.append(",".join(str(v) for v in values[start:start + 24]) + ",")
        self.lines.append("};")
        self.lines.append(f"constinit const std::span<const {kind}> {name}{{{name}Data}};")

    def structs(self, kind, name, rows):
        self.lines.append(f"constexpr {kind} {name}Data[] = {{")
        self.lines += ["{" + ",".join(str(v) for v in row) + "}," for row in rows]
        self.lines.append("};")
        self.lines.append(f"constinit const std::span<const {kind}> {name}{{{name}Data}};")

    def pool(self, name, texts):
        encoded = [text.encode("utf-8") for text in texts]
        starts = [0]
        for text in encoded:
            starts.append(starts[-1] + len(text))
        self.array("unsigned char", name + "Text", b"".join(encoded))
        self.array("std::uint32_t", name + "Starts", starts)


def radical_runs(entries, unihan, radicals):
    """The first value of each entry's kRSUnicode, as runs of one radical and a residual for
    each entry, the values beyond the first apart."""
    runs, residuals, more = [], [], []
    for entry, point in enumerate(entries):
        values = [radical_strokes(v, radicals) for v in unihan.get(point, {}).get("kRSUnicode", "").split()]
        radical, residual = values[0] if values else (0, 0)
        if not runs or runs[-1][1] != radical:
            runs.append((entry, radical))
        residuals.append(residual + RESIDUAL_BIAS)
        more += [(entry, r, s + RESIDUAL_BIAS) for r, s in values[1:]]
    return runs, residuals, more


def stroke_table(entries, unihan, runs, residuals):
    """The strokes most characters of each radical have beside their residual, and the entries
    whose total strokes differ from that."""
    radical_of = []
    for index, (entry, radical) in enumerate(runs):
        end = runs[index + 1][0] if index + 1 < len(runs) else len(entries)
        radical_of += [radical] * (end - entry)
    totals = [int(unihan.get(p, {}).get("kTotalStrokes", "0").split()[0]) for p in entries]
    beside = collections.defaultdict(collections.Counter)
    for radical, residual, total in zip(radical_of, residuals, totals):
        if radical:
            beside[radical][total - (residual - RESIDUAL_BIAS)] += 1
    own = [0] * (RADICALS + 1) * 2
    for radical, counts in beside.items():
        own[radical] = counts.most_common(1)[0][0]
    exceptions = [(entry, total) for entry, (radical, residual, total) in enumerate(zip(radical_of, residuals, totals))
                  if total != own[radical] + residual - RESIDUAL_BIAS]
    assert all(0 <= strokes < 256 for strokes in own)
    return own, exceptions


def main(directory, output):
    unihan = read_unihan(directory)
    radicals = read_radicals(directory)
    runs = runs_of(sorted(unihan))
    entries = [point for first, last in runs for point in range(first, last + 1)]
    known = [unihan.get(point, {}) for point in entries]

    numbers, pools = {}, {}
    pools["pinyin"], numbers["pinyin"] = by_frequency(readings(fields) for fields in known)
    pools["jyutping"], numbers["jyutping"] = by_frequency(f.get("kCantonese", "").split() for f in known)
    pools["token"], numbers["token"] = by_frequency(split_definition(f.get("kDefinition", "")) for f in known)

    has_facts, blob, starts = bytearray((len(entries) + 7) // 8), bytearray(), []
    for entry, (point, fields) in enumerate(zip(entries, known)):
        if entry % ENTRIES_PER_START == 0:
            starts.append(len(blob))
        encoded = encode_entry(point, fields, numbers)
        if encoded:
            has_facts[entry // 8] |= 1 << entry % 8
        blob += encoded

    radical_run_rows, residuals, more = radical_runs(entries, unihan, radicals)
    own_strokes, exceptions = stroke_table(entries, unihan, radical_run_rows, residuals)
    run_rows, entry = [], 0
    for first, last in runs:
        run_rows.append((first, last, entry))
        entry += last - first + 1
    plain = [radicals[str(n)] for n in range(1, RADICALS + 1)]
    simplified = [(int(number[:-1]),) + radicals[number] for number in radicals if number.endswith("'")]
    keys = [syllable_key(reading) for reading in pools["pinyin"]]

    writer = Writer()
    writer.lines += ["// Generated from Unicode's Unihan database by dictionary/make_table.py: do not edit.",
                     '#include "table.h"', "", "namespace quwei::dictionary::table {", "",
                     f"static_assert(kEntriesPerStart == {ENTRIES_PER_START} && kResidualBias == {RESIDUAL_BIAS});"]
    writer.structs("Run", "kRuns", run_rows)
    writer.structs("RadicalRun", "kRadicalRuns", radical_run_rows)
    writer.array("std::uint8_t", "kResiduals", residuals)
    writer.structs("MoreRadicalStrokes", "kMoreRadicalStrokes", more)
    writer.array("std::uint8_t", "kRadicalOwnStrokes", own_strokes)
    writer.array("std::uint32_t", "kStrokeExceptionEntries", [entry for entry, _ in exceptions])
    writer.array("std::uint8_t", "kStrokeExceptions", [strokes for _, strokes in exceptions])
    writer.array("std::uint8_t", "kHasFacts", has_facts)
    writer.array("std::uint8_t", "kBlob", blob)
    writer.array("std::uint32_t", "kBlobStarts", starts)
    writer.pool("kPinyin", pools["pinyin"])
    writer.pool("kPinyinKey", [key for key, _ in keys])
    writer.array("std::uint8_t", "kPinyinTones", [tone for _, tone in keys])
    writer.pool("kJyutping", pools["jyutping"])
    writer.pool("kToken", pools["token"])
    writer.structs("Radical", "kRadicals", plain)
    writer.structs("SimplifiedRadical", "kSimplifiedRadicals", simplified)
    writer.lines += ["", "} // namespace quwei::dictionary::table", ""]
    with open(output + ".tmp", "w", encoding="utf-8") as out:
        out.write("\n".join(writer.lines))
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
