// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
    static constexpr char32_t kUnmapped = 0xFFFFFFFE;
    static constexpr char32_t kMalformed = 0xFFFFFFFD;
    std::vector<char32_t> singles; // 256
    std::vector<char32_t> pairs;   // 65536, lead << 8 | trail
    std::unordered_map<char32_t, std::string> bytesOf; // the first bytes that read as each character
    bool doubleByte = false;

    explicit ByteTable(const codepage::DecoderRow& row);
};

// How the program of one row of kDecoders reads bytes.
class DecoderReader {
public:
    DecoderReader(const codepage::DecoderRow& row, std::shared_ptr<const ByteTable> table);

    const codepage::DecoderRow& Row() const { return row_; }
    // The step at the bytes' start; `bytes` is not empty.
    ReadStep ReadOne(std::string_view bytes) const;
    // The text the program makes of the bytes, a U+FFFD for each mark it leaves.
    std::u16string Read(std::string_view bytes) const;
    // The bytes that read as the character; nothing when none do.
    const std::string* BytesOf(char32_t c) const;
    // The bytes from 80 up that the program loses as one pair after the lead.
    const std::vector<unsigned char>& LostTrails(unsigned char lead) const { return lostTrails_[lead]; }
    // The leads that some of those follow.
    const std::vector<unsigned char>& PairLeads() const { return pairLeads_; }
    // The bytes from 80 up that the program loses alone before `next`, or at the end.
    const std::vector<unsigned char>& LostBefore(std::optional<char> next) const;
    // Every byte from 80 up.
    const std::vector<unsigned char>& AnyByte() const { return anyByte_; }

private:
    const codepage::DecoderRow& row_;
    std::shared_ptr<const ByteTable> table_;
    std::array<std::vector<unsigned char>, 256> lostTrails_;
    std::vector<unsigned char> pairLeads_;
    std::array<std::vector<unsigned char>, 257> lostBefore_;
    std::vector<unsigned char> anyByte_;
};

} // namespace quwei::repair
