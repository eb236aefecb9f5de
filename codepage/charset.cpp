// SPDX-License-Identifier: MIT
#include "codepage/charset.h"

#include <stdexcept>
#include <utility>

#include <unicode/localpointer.h>
#include <unicode/uset.h>
#include <unicode/utf8.h>

#include "codepage/codepage.h"
#include "icu.h"
#include "codepage/utf8.h"

namespace quwei::codepage {
namespace {

// Works out which characters GB 2312 and code page 936 hold and where a single character sits. GB
// 2312 has no converter of its own here: it is the assigned cells of a grid whose byte pairs are
// decoded as code page 936. GridCharacters walks that grid from cell number to bytes to text, and
// Repertoire turns the result, or the converter's own set, into one flag per code point. PlaceOf
// goes the other way, from character to bytes to cell.
constexpr char32_t kCodePoints = 0x110000;
constexpr int kFirstLeadByte = 0x81;
constexpr int kFirstTrailByte = 0x40;
constexpr int kDelete = 0x7F;
constexpr int kLastByte = 0xFE;

// Rows and cells count from 1, so the offset byte itself is excluded.
bool IsGridByte(unsigned char byte) { return byte > kEucOffset && byte <= kEucOffset + kGridSide; }

std::vector<bool> Gb2312Repertoire()
{
    std::vector<bool> held(kCodePoints);
    for (char32_t c = 0; c < 0x80; ++c)
        held[c] = true;
    const std::vector<GridCharacter> characters = GridCharacters();
    for (std::size_t n = 0; n < characters.size(); ++n) {
        // Index n is both the cell number and the position in the list, which holds only while
        // each pair decodes to exactly one character. The code page also decodes cells that GB
        // 2312 leaves empty, so those are passed over.
        if (IsAssigned(CellOf(static_cast<std::int32_t>(n))))
            held[characters[n].c] = true;
    }
    return held;
}

// What the converter maps both ways: exactly what ToCp936 turns into something other than '?'.
std::vector<bool> Cp936Repertoire()
{
    std::vector<bool> held(kCodePoints);
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUSetPointer set(uset_openEmpty());
    ucnv_getUnicodeSet(Cp936Converter(), set.getAlias(), UCNV_ROUNDTRIP_SET, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("cannot list the characters of code page 936: ") + u_errorName(status));
    const int32_t ranges = uset_getRangeCount(set.getAlias());
    for (int32_t r = 0; r < ranges; ++r) {
        UChar32 first = 0;
        UChar32 last = 0;
        uset_getItem(set.getAlias(), r, &first, &last, nullptr, 0, &status);
        // Both ends of an ICU range belong to it.
        for (UChar32 c = first; c <= last; ++c)
            held[static_cast<char32_t>(c)] = true;
    }
    return held;
}

void AppendPair(std::string& pairs, int lead, int trail)
{
    pairs += static_cast<char>(lead);
    pairs += static_cast<char>(trail);
}

} // namespace

std::vector<GridCharacter> GridCharacters()
{
    std::string pairs;
    pairs.reserve(2 * static_cast<std::size_t>(kCellCount));
    for (std::int32_t n = 0; n < kCellCount; ++n)
        pairs += BytesOf(CellOf(n), kEucOffset);
    // Every pair of the grid decodes to one character: the whole grid takes one conversion.
    const std::string utf8 = FromCp936(pairs);
    std::vector<GridCharacter> characters;
    characters.reserve(kCellCount);
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        // The loop has no step of its own: this call moves i past the character, and start to i
        // then spans its UTF-8 bytes.
        const UChar32 c = NextCharacter(utf8.data(), i, length);
        characters.push_back({static_cast<char32_t>(c), utf8.substr(static_cast<std::size_t>(start),
                                                                     static_cast<std::size_t>(i - start))});
    }
    return characters;
}

std::string DoubleBytePairs(Charset charset)
{
    std::string pairs;
    if (charset == Charset::Gb2312) {
        for (std::int32_t n = 0; n < kCellCount; ++n) {
            if (IsAssigned(CellOf(n)))
                pairs += BytesOf(CellOf(n), kEucOffset);
        }
        return pairs;
    }
    // Gives 126 lead bytes times 190 trail bytes, 23940 pairs, without asking whether the code
    // page maps each one.
    for (int lead = kFirstLeadByte; lead <= kLastByte; ++lead) {
        for (int trail = kFirstTrailByte; trail <= kLastByte; ++trail) {
            if (trail != kDelete)
                AppendPair(pairs, lead, trail);
        }
    }
    return pairs;
}

std::optional<Cell> GridCell(std::string_view bytes)
{
    // B0 A1 passes and becomes row 16, cell 1; 81 40 fails, as both bytes lie below the grid. The
    // casts matter where char is signed, since these bytes would compare as negative.
    if (bytes.size() != 2 || !IsGridByte(static_cast<unsigned char>(bytes[0])) ||
        !IsGridByte(static_cast<unsigned char>(bytes[1])))
        return std::nullopt;
    return Cell{static_cast<std::uint8_t>(static_cast<unsigned char>(bytes[0]) - kEucOffset),
                static_cast<std::uint8_t>(static_cast<unsigned char>(bytes[1]) - kEucOffset)};
}

Repertoire::Repertoire(Charset charset)
    : held_(charset == Charset::Gb2312 ? Gb2312Repertoire() : Cp936Repertoire())
{
}

Placement PlaceOf(char32_t c)
{
    // Settling ASCII first keeps a real '?' from being taken for the substitute below.
    if (c < 0x80)
        return {Place::Ascii, std::string(1, static_cast<char>(c)), std::nullopt};
    // Text that ToCp936 rejects as invalid UTF-8 is folded into the same '?' as a character the
    // code page lacks.
    std::string bytes = ToCp936(Utf8(c)).value_or("?");
    if (bytes == "?")
        return {Place::Outside, {}, std::nullopt};
    // GridCell checks only the byte ranges, so a cell it finds may still be unassigned.
    if (const std::optional<Cell> cell = GridCell(bytes))
        return {IsAssigned(*cell) ? Place::AssignedCell : Place::EmptyCell, std::move(bytes), cell};
    return {Place::GbkOnly, std::move(bytes), std::nullopt};
}

} // namespace quwei::codepage
