// SPDX-License-Identifier: MIT
#pragma once

#include <array>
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
    // The bytes from 80 up that the program loses as one pair after the lead. These lists of bytes
    // are in ascending order, so that the search asks only of those a character may go on with.
    // Both bytes of each pair are ones UTF-8 may hold (MayBeInUtf8): the search rebuilds UTF-8,
    // and a pair of any other byte would only fill its beam with readings that cannot end.
    const std::vector<unsigned char>& LostTrails(unsigned char lead) const { return lostTrails_[lead]; }
    // The leads that some of those follow.
    const std::vector<unsigned char>& PairLeads() const { return pairLeads_; }
    // The bytes from 80 up that UTF-8 may hold that the program loses alone before `next`, or at
    // the end.
    const std::vector<unsigned char>& LostBefore(std::optional<char> next) const;
    // Every byte from 80 up.
    const std::vector<unsigned char>& AnyByte() const { return anyByte_; }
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
    std::vector<unsigned char> pairLeads_;
    std::array<std::vector<unsigned char>, 257> lostBefore_;
    std::vector<unsigned char> anyByte_;
    std::array<std::array<std::uint8_t, 256>, 128> lostLength_{}; // 0 where it reads the pair
};

} // namespace quwei::repair
