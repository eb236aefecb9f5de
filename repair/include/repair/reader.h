// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <unicode/utf8.h>

#include "codepage/encodings.h"

// How each decoder of the table reads bytes, marks and all: what the search for lost bytes
// checks its guesses against.
namespace quwei::repair {

// What a decoder makes of the bytes at one place: a character, or nothing it could read.
struct ReadStep {
    char32_t c;         // kLost for bytes it could not read
    std::size_t length; // bytes taken
    bool operator==(const ReadStep&) const = default;
};
inline constexpr char32_t kLost = 0xFFFFFFFF;

// What a converter reads each byte, and each pair of bytes after a byte that starts a longer
// sequence, as: a character, or kUnmapped for a well-formed sequence it maps to none, or kMalformed.
struct ByteTable {
    static constexpr char32_t kUnmapped = codepage::OwnReading::kUnmapped;
    static constexpr char32_t kMalformed = codepage::OwnReading::kMalformed;
    std::vector<char32_t> singles; // 256
    std::vector<char32_t> pairs;   // 65536, lead << 8 | trail
    bool doubleByte = false;

    explicit ByteTable(const codepage::DecoderRow& row);
    // The first bytes that read as the character; nothing when none do.
    std::optional<std::string_view> FirstBytesOf(char32_t c) const;

private:
    // One byte or a pair, for each character of the Basic Multilingual Plane by its code point:
    // one is looked up for each character of a lossy line. The converters read nothing as a
    // character past the plane.
    struct Bytes {
        std::array<char, 2> bytes{};
        std::uint8_t length = 0; // 0 where none read as it
    };
    std::vector<Bytes> bytesOf_; // 65536

    void Add(char32_t c, std::string_view bytes);
};

// Whether some UTF-8 text holds the byte: C0, C1 and F5 to FF it never holds.
inline bool MayBeInUtf8(unsigned char byte) { return byte < 0x80 || U8_IS_LEAD(byte) || U8_IS_TRAIL(byte); }

// Whether two rows read every byte alike, marks and all.
bool ReadsAlike(const codepage::DecoderRow& one, const codepage::DecoderRow& other);

// Bytes as bits, so that the search finds at once which of them a step allows, and how many.
class ByteSet {
public:
    // Those from `first` to before `end`.
    static ByteSet Range(unsigned first, unsigned end)
    {
        ByteSet range;
        for (unsigned word = 0; word < kWords; ++word) {
            const unsigned from = std::clamp(first, 64 * word, 64 * word + 64) - 64 * word;
            const unsigned to = std::clamp(end, 64 * word, 64 * word + 64) - 64 * word;
            range.words_[word] = BelowBit(to) & ~BelowBit(from);
        }
        return range;
    }

    void Add(unsigned char byte) { words_[byte >> 6] |= std::uint64_t{1} << (byte & 63); }
    bool operator==(const ByteSet&) const = default;
    ByteSet operator&(const ByteSet& other) const
    {
        ByteSet both;
        for (unsigned word = 0; word < kWords; ++word)
            both.words_[word] = words_[word] & other.words_[word];
        return both;
    }
    std::size_t Size() const
    {
        std::size_t size = 0;
        for (const std::uint64_t word : words_)
            size += static_cast<std::size_t>(std::popcount(word));
        return size;
    }
    // Each byte of the set, in ascending order.
    template <typename Then> void ForEach(Then then) const
    {
        for (unsigned word = 0; word < kWords; ++word) {
            for (std::uint64_t bits = words_[word]; bits != 0; bits &= bits - 1)
                then(static_cast<unsigned char>(64 * word + static_cast<unsigned>(std::countr_zero(bits))));
        }
    }

private:
    static constexpr unsigned kWords = 4;
    static std::uint64_t BelowBit(unsigned bit) { return bit >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bit) - 1; }
    std::array<std::uint64_t, kWords> words_{};
};

// How the program of one row of kDecoders reads bytes.
class DecoderReader {
public:
    DecoderReader(const codepage::DecoderRow& row, std::shared_ptr<const ByteTable> table);

    const codepage::DecoderRow& Row() const { return row_; }
    // The step at the bytes' start; `bytes` is not empty.
    ReadStep ReadOne(std::string_view bytes) const;
    // The text the program makes of the bytes, with a mark for each step it could not read.
    std::u16string Read(std::string_view bytes) const;
    // The mark it leaves for a step of `length` bytes it could not read: U+FFFD, or for one byte
    // the row's loneByteMark.
    char16_t MarkOf(std::size_t length) const;
    // The bytes that read as the character; nothing when none do.
    std::optional<std::string_view> BytesOf(char32_t c) const;
    // The bytes from 80 up that the program loses as one pair after the lead, in ascending order,
    // so that the search asks only of those a character may go on with. Both bytes of each pair
    // are ones UTF-8 may hold (MayBeInUtf8): the search rebuilds UTF-8, and a pair of any other
    // byte would only fill its beam with readings that cannot end.
    const std::vector<unsigned char>& LostTrails(unsigned char lead) const { return lostTrails_[lead]; }
    // The leads that some of those follow.
    const ByteSet& PairLeads() const { return pairLeads_; }
    // The bytes from 80 up that UTF-8 may hold that the program loses alone before `next`, or at
    // the end.
    const ByteSet& LostBefore(std::optional<char> next) const;
    // Every byte from 80 up.
    const ByteSet& AnyByte() const { return anyByte_; }
    // The bytes before which the program loses `lead` (from 80 up) alone, as Loses tells of each.
    const ByteSet& LostAloneBefore(unsigned char lead) const { return lostAloneBefore_[std::size_t{lead} - 0x80]; }
    // Whether the program loses `length` bytes, one or two, at `lead` (from 80 up) with `next`
    // after it: as ReadOne tells, looked up, as the search asks it of thousands of pairs a line.
    bool Loses(unsigned char lead, unsigned char next, std::size_t length) const
    {
        return lostLength_[lead - 0x80][next] == length;
    }

private:
    // Which bytes a mark takes with the lead before them, by the row's badTrail.
    void MarkBadTrails();
    char32_t PairOf(unsigned char lead, unsigned char trail) const;
    bool Reads(char32_t pair) const;
    // Whether a mark after `lead` takes `trail` with it, by the row's badTrail.
    bool Takes(unsigned char lead, unsigned char trail) const;

    const codepage::DecoderRow& row_;
    std::shared_ptr<const ByteTable> table_;
    std::array<char32_t, 256> singles_{};     // the table's, as the row's own readings change them
    std::array<bool, 256> ownLead_{};        // a lead some own reading of a pair begins with
    std::array<bool, 256> takesAfter_{};     // a lead whose mark may take the byte after it
    std::array<bool, 256> taken_{};          // a byte such a mark takes
    std::unordered_map<char32_t, std::string> ownBytesOf_; // the bytes of what only the row's own readings read
    std::array<std::vector<unsigned char>, 256> lostTrails_;
    ByteSet pairLeads_;
    std::array<ByteSet, 257> lostBefore_;
    ByteSet anyByte_;
    std::array<ByteSet, 128> lostAloneBefore_;
    std::array<std::array<std::uint8_t, 256>, 128> lostLength_{}; // 0 where it reads the pair
};

} // namespace quwei::repair
