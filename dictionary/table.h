// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>

// The table make_table.py writes from Unihan: constant arrays, read in place.
//
// Every code point Unihan describes has an entry; the entries of a run of consecutive code points
// are consecutive. Radical and strokes are spread over small arrays, as they repeat much; the other
// facts of an entry are bytes of the blob: a mask byte (kPinyin... below), then the parts it names
// in that order, each as the comment of its bit says. A "small number" is one byte below 0x80, or
// two bytes with the top bit set holding the number less 0x80.
namespace quwei::dictionary::table {

inline constexpr std::uint32_t kEntriesPerStart = 4;  // entries between two kBlobStarts
inline constexpr int kResidualBias = 8;               // added to residual strokes, which may be negative

enum Part : std::uint8_t {
    kPinyin = 1,      // a count, then that many small numbers into kPinyin
    kJyutping = 2,    // a count, then that many small numbers into kJyutping
    kCangjie = 4,     // four bytes, little-endian: five bits a letter from the lowest, A = 1, 0 after the last
    kFourCorner = 8,  // a count, then three bytes little-endian each: the four digits * 11 + the fifth + 1 (0: none)
    kDefinition = 16, // a length in bytes (LEB128), then small numbers into kToken
    kTraditional = 32, // a count, then three bytes little-endian each: a code point
    kSimplified = 64,  // as kTraditional
    kMore = 128,       // a length in bytes, then a second mask byte (kMainlandTelegraph... below) and the parts it names in that order
};

enum MorePart : std::uint8_t {
    kMainlandTelegraph = 1, // a count, then two bytes little-endian each: a four-digit code
    kTaiwanTelegraph = 2,   // as kMainlandTelegraph
    kTgh = 4,               // two bytes little-endian: the number in the 2013 table
    kTaiwanAsMainland = 8,  // no bytes: Taiwan's codes are the mainland's
};

struct Run {
    char32_t first;
    char32_t last;
    std::uint32_t entry; // the entry of `first`
};

// A radical is radical number << 1, | 1 for its simplified form; 0 is none.
struct RadicalRun {
    std::uint32_t entry; // the first entry of the run
    std::uint16_t radical;
};

struct MoreRadicalStrokes {
    std::uint32_t entry;
    std::uint16_t radical;
    std::uint8_t residual; // biased
};

struct Radical {
    char32_t radical;   // in the Kangxi Radicals or CJK Radicals Supplement block
    char32_t ideograph; // the unified ideograph of the radical alone
};

struct SimplifiedRadical {
    std::uint32_t number;
    char32_t radical;
    char32_t ideograph;
};

extern const std::span<const Run> kRuns;
extern const std::span<const RadicalRun> kRadicalRuns;
extern const std::span<const std::uint8_t> kResiduals; // of the first kRSUnicode value, biased
extern const std::span<const MoreRadicalStrokes> kMoreRadicalStrokes; // sorted by entry
// Total strokes are the radical's own strokes, by radical, plus the residual, but for the listed entries.
extern const std::span<const std::uint8_t> kRadicalOwnStrokes;
extern const std::span<const std::uint32_t> kStrokeExceptionEntries; // sorted
extern const std::span<const std::uint8_t> kStrokeExceptions;
extern const std::span<const std::uint8_t> kHasFacts; // a bit an entry: whether the blob holds any
extern const std::span<const std::uint8_t> kBlob;
extern const std::span<const std::uint32_t> kBlobStarts; // where entry n * kEntriesPerStart, or the next with facts, starts
// Pools of UTF-8 texts: item n is Text[Starts[n], Starts[n + 1]).
extern const std::span<const unsigned char> kPinyinText;
extern const std::span<const std::uint32_t> kPinyinStarts;
extern const std::span<const unsigned char> kPinyinKeyText; // each reading without its tone, ü as v
extern const std::span<const std::uint32_t> kPinyinKeyStarts;
extern const std::span<const std::uint8_t> kPinyinTones; // 1 to 4, 0 for the neutral tone
extern const std::span<const unsigned char> kJyutpingText;
extern const std::span<const std::uint32_t> kJyutpingStarts;
extern const std::span<const unsigned char> kTokenText;
extern const std::span<const std::uint32_t> kTokenStarts;
extern const std::span<const Radical> kRadicals; // radical n at n - 1
extern const std::span<const SimplifiedRadical> kSimplifiedRadicals;

} // namespace quwei::dictionary::table
