// SPDX-License-Identifier: MIT
#include "repair/reader.h"

#include <algorithm>
#include <array>
#include <vector>

#include <unicode/utf16.h>

#include "codepage/converter.h"
#include "codepage/utf8.h"

namespace quwei::repair {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
bool IsPrivateUse(char32_t c) { return c >= 0xE000 && c <= 0xF8FF; }

// Whether a lone byte reads as what the encoding's own letters do not hold: a C1 control,
// private use, or, in a double-byte code page, the euro sign of 80.
bool IsExtraSingle(char32_t c, unsigned char byte, bool doubleByte)
{
    return (c >= 0x80 && c < 0xA0) || IsPrivateUse(c) || (doubleByte && byte == 0x80 && c == 0x20AC);
}

char32_t CharacterOf(std::u16string_view text)
{
    if (text.empty())
        return ByteTable::kMalformed;
    std::size_t i = 0;
    UChar32 c = 0;
    U16_NEXT(text.data(), i, text.size(), c);
    return i == text.size() ? static_cast<char32_t>(c) : ByteTable::kMalformed;
}

using Kind = codepage::Converter::Decoding::Kind;

char32_t ReadingOf(Kind kind, std::u16string_view text)
{
    switch (kind) {
    case Kind::Text:
        return CharacterOf(text);
    case Kind::Unmapped:
        return ByteTable::kUnmapped;
    case Kind::Malformed:
        break;
    }
    return ByteTable::kMalformed;
}

// The row's own reading of a sequence, one byte or lead << 8 | trail; nothing when it reads it as
// its converter does.
const codepage::OwnReading* OwnReadingOf(const codepage::DecoderRow& row, std::size_t code)
{
    const auto found = std::ranges::find_if(row.ownReadings, [code](const codepage::OwnReading& own) {
        return code >= own.first && code <= own.last;
    });
    return found == row.ownReadings.end() ? nullptr : &*found;
}

} // namespace

bool ReadsAlike(const codepage::DecoderRow& one, const codepage::DecoderRow& other)
{
    return std::string_view(one.converter) == other.converter && one.marksLoss == other.marksLoss &&
           one.pairPerMark == other.pairPerMark && one.asciiTrailKept == other.asciiTrailKept &&
           one.userDefinedAsPrivateUse == other.userDefinedAsPrivateUse && one.extraSingles == other.extraSingles &&
           one.badTrail == other.badTrail && one.loneByteMark == other.loneByteMark &&
           std::ranges::equal(one.ownReadings, other.ownReadings);
}

ByteTable::ByteTable(const codepage::DecoderRow& row)
    : singles(256, kMalformed), pairs(1 << 16, kMalformed), bytesOf_(1 << 16)
{
    codepage::Converter converter(row);
    std::array<char, 256> bytes{};
    std::vector<std::string_view> sequences;
    for (std::size_t byte = 0; byte < 0x100; ++byte) {
        bytes[byte] = static_cast<char>(byte);
        singles[byte] = static_cast<char32_t>(byte);
        if (byte >= 0x80)
            sequences.emplace_back(&bytes[byte], 1);
    }
    converter.DecodeEach(sequences, [&](std::size_t i, Kind kind, std::u16string_view text) {
        singles[0x80 + i] = ReadingOf(kind, text);
    });
    for (std::size_t byte = 0; byte < 0x100; ++byte) {
        if (singles[byte] < kMalformed)
            Add(singles[byte], {&bytes[byte], 1});
    }
    std::vector<std::array<char, 2>> codes;
    for (std::size_t lead = 0x80; lead < 0x100; ++lead) {
        for (std::size_t trail = 0; trail < 0x100 && singles[lead] == kMalformed; ++trail)
            codes.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
    sequences.assign(codes.size(), {});
    std::ranges::transform(codes, sequences.begin(), [](const std::array<char, 2>& two) {
        return std::string_view(two.data(), two.size());
    });
    converter.DecodeEach(sequences, [&](std::size_t i, Kind kind, std::u16string_view text) {
        const char32_t c = ReadingOf(kind, text);
        pairs[std::size_t{Byte(codes[i][0])} << 8 | Byte(codes[i][1])] = c;
        if (c < kMalformed) {
            Add(c, sequences[i]);
            doubleByte = true;
        }
    });
}

void ByteTable::Add(char32_t c, std::string_view bytes)
{
    if (c >= bytesOf_.size())
        return;
    Bytes& first = bytesOf_[c];
    if (first.length == 0) {
        bytes.copy(first.bytes.data(), first.bytes.size());
        first.length = static_cast<std::uint8_t>(bytes.size());
    }
}

std::optional<std::string_view> ByteTable::FirstBytesOf(char32_t c) const
{
    if (c >= bytesOf_.size() || bytesOf_[c].length == 0)
        return std::nullopt;
    return std::string_view(bytesOf_[c].bytes.data(), bytesOf_[c].length);
}

DecoderReader::DecoderReader(const codepage::DecoderRow& row, std::shared_ptr<const ByteTable> table)
    : row_(row), table_(std::move(table))
{
    for (std::size_t byte = 0; byte < 0x100; ++byte) {
        const codepage::OwnReading* own = OwnReadingOf(row_, byte);
        singles_[byte] = own ? own->c : table_->singles[byte];
    }
    for (const codepage::OwnReading& own : row_.ownReadings) {
        const std::size_t first = own.first;
        const std::size_t last = own.last;
        for (std::size_t lead = std::max(first >> 8, std::size_t{0x80}); lead <= last >> 8; ++lead)
            ownLead_[lead] = true;
        if (own.c < ByteTable::kMalformed)
            ownBytesOf_.emplace(own.c, first < 0x100 ? std::string(1, static_cast<char>(first))
                                                     : std::string{static_cast<char>(first >> 8), static_cast<char>(first)});
    }
    MarkBadTrails();
    for (std::size_t lead = 0x80; lead < 0x100; ++lead) {
        const auto byte = static_cast<unsigned char>(lead);
        anyByte_.Add(byte);
        const bool inUtf8 = MayBeInUtf8(byte);
        if (inUtf8 && ReadOne(std::string(1, static_cast<char>(lead))) == ReadStep{kLost, 1})
            lostBefore_[256].Add(byte);
        for (int next = 0; next < 0x100; ++next) {
            const std::array<char, 2> two{static_cast<char>(lead), static_cast<char>(next)};
            const ReadStep step = ReadOne({two.data(), two.size()});
            if (step.c == kLost)
                lostLength_[lead - 0x80][static_cast<std::size_t>(next)] = static_cast<std::uint8_t>(step.length);
            if (step == ReadStep{kLost, 1}) {
                if (inUtf8)
                    lostBefore_[static_cast<std::size_t>(next)].Add(byte);
                lostAloneBefore_[lead - 0x80].Add(static_cast<unsigned char>(next));
            }
            if (inUtf8 && next >= 0x80 && MayBeInUtf8(static_cast<unsigned char>(next)) && step == ReadStep{kLost, 2})
                lostTrails_[lead].push_back(static_cast<unsigned char>(next));
        }
        if (!lostTrails_[lead].empty())
            pairLeads_.Add(byte);
    }
}

void DecoderReader::MarkBadTrails()
{
    std::array<bool, 256> pairStart{}; // the converter starts a pair with the byte
    std::array<bool, 256> readStart{}; // the program reads a pair that starts with it
    for (std::size_t lead = 0x80; lead < 0x100; ++lead) {
        // Once both hold, no trail can change them.
        for (std::size_t trail = 0;
             trail < 0x100 && singles_[lead] == ByteTable::kMalformed && !(pairStart[lead] && readStart[lead]); ++trail) {
            const char32_t pair = PairOf(static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
            pairStart[lead] = pairStart[lead] || pair != ByteTable::kMalformed;
            readStart[lead] = readStart[lead] || Reads(pair);
        }
    }
    for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
        switch (row_.badTrail) {
        case codepage::BadTrail::Kept:
            break;
        case codepage::BadTrail::TakenIfNoStart:
            takesAfter_[byte] = pairStart[byte];
            taken_[byte] = !pairStart[byte] && singles_[byte] == ByteTable::kMalformed;
            break;
        case codepage::BadTrail::TakenIfUnread:
            takesAfter_[byte] = readStart[byte];
            taken_[byte] = !readStart[byte] && ReadOne(std::string(1, static_cast<char>(byte))) == ReadStep{kLost, 1};
            break;
        }
    }
}

char32_t DecoderReader::PairOf(unsigned char lead, unsigned char trail) const
{
    const std::size_t code = std::size_t{lead} << 8 | trail;
    if (ownLead_[lead]) {
        if (const codepage::OwnReading* own = OwnReadingOf(row_, code))
            return own->c;
    }
    return table_->pairs[code];
}

bool DecoderReader::Reads(char32_t pair) const
{
    return pair < ByteTable::kMalformed && (row_.userDefinedAsPrivateUse || !IsPrivateUse(pair));
}

bool DecoderReader::Takes(unsigned char lead, unsigned char trail) const { return takesAfter_[lead] && taken_[trail]; }

char16_t DecoderReader::MarkOf(std::size_t length) const { return length == 1 ? row_.loneByteMark : u'\uFFFD'; }

const ByteSet& DecoderReader::LostBefore(std::optional<char> next) const
{
    return lostBefore_[next ? Byte(*next) : 256];
}

ReadStep DecoderReader::ReadOne(std::string_view bytes) const
{
    const unsigned char lead = Byte(bytes[0]);
    const char32_t single = singles_[lead];
    if (single == ByteTable::kUnmapped)
        return {kLost, 1};
    if (single < ByteTable::kMalformed) {
        const bool marked = !row_.extraSingles && IsExtraSingle(single, lead, table_->doubleByte);
        return {marked ? kLost : single, 1};
    }
    if (bytes.size() < 2)
        return {kLost, 1};
    const unsigned char trail = Byte(bytes[1]);
    const char32_t pair = PairOf(lead, trail);
    if (Reads(pair))
        return {pair, 2};
    if (Takes(lead, trail))
        return {kLost, 2};
    if (pair == ByteTable::kMalformed)
        return {kLost, trail < 0x80 && !row_.asciiTrailKept ? 2u : 1u};
    return {kLost, row_.pairPerMark ? 2u : 1u};
}

std::u16string DecoderReader::Read(std::string_view bytes) const
{
    std::u16string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const ReadStep step = ReadOne(bytes.substr(i, 2));
        if (step.c != kLost)
            text += codepage::Utf16(step.c);
        else if (row_.marksLoss)
            text += MarkOf(step.length);
        i += step.length;
    }
    return text;
}

std::optional<std::string_view> DecoderReader::BytesOf(char32_t c) const
{
    if (const auto own = ownBytesOf_.find(c); own != ownBytesOf_.end())
        return own->second;
    const std::optional<std::string_view> found = table_->FirstBytesOf(c);
    // What the decoder would have lost cannot be what it read.
    if (!found || ReadOne(*found) != ReadStep{c, found->size()})
        return std::nullopt;
    return found;
}

} // namespace quwei::repair
