// SPDX-License-Identifier: MIT
#include "codepage/encodings.h"

#include <array>
#include <string>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include "codepage/converter.h"
#include "codepage/utf8.h"

namespace quwei::codepage {
namespace {

// This thread's converter of the encoding, opened at its first use.
Converter& ConverterOf(Encoding encoding)
{
    // Converter must not be shared between threads, so each thread has its own slots, empty until
    // an encoding is first asked for.
    thread_local std::array<std::optional<Converter>, kEncodings.size()> converters;
    // The index is sound because a static_assert keeps each encoding's value equal to its row in
    // kEncodings.
    std::optional<Converter>& converter = converters[static_cast<std::size_t>(encoding)];
    if (!converter)
        converter.emplace(encoding);
    return *converter;
}

} // namespace

std::u16string Utf16(char32_t c)
{
    char16_t units[U16_MAX_LENGTH];
    int32_t length = 0;
    // The macro checks neither room nor value: two units are the most a scalar value takes, as
    // U+20000 becomes D840 DC00.
    U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(c));
    return {units, static_cast<std::size_t>(length)};
}

std::optional<std::string> Encode(Encoding encoding, char32_t c)
{
    std::optional<std::string> bytes = ConverterOf(encoding).Encode(Utf16(c));
    // ICU drops a default-ignorable character that the code page lacks (U+200E in Big5) instead
    // of failing: no bytes is no encoding.
    if (bytes && bytes->empty())
        return std::nullopt;
    return bytes;
}

Decoded DecodeOne(Encoding encoding, std::string_view bytes)
{
    const Converter::Decoding decoding = ConverterOf(encoding).Decode(bytes);
    // Tested before the length, since an unmapped sequence need not carry text and would otherwise
    // count as malformed.
    if (decoding.kind == Converter::Decoding::Kind::Unmapped)
        return {Decoded::Kind::Unmapped};
    const std::u16string& units = decoding.text;
    const auto length = static_cast<int32_t>(units.size());
    if (decoding.kind == Converter::Decoding::Kind::Malformed || length == 0)
        return {Decoded::Kind::Malformed};
    int32_t i = 0;
    UChar32 c = 0;
    U16_NEXT(units.data(), i, length, c);
    // U16_NEXT leaves i after the first character, so units left over mean a second one: "AB"
    // stops at 1 of 2, while a surrogate pair reaches 2 of 2.
    if (i != length || U16_IS_SURROGATE(c))
        return {Decoded::Kind::Malformed};
    return {Decoded::Kind::Character, static_cast<char32_t>(c)};
}

std::string UnicodeName(char32_t c)
{
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(static_cast<UChar32>(c), U_EXTENDED_CHAR_NAME, name, sizeof name, &status);
    // A name too long for the buffer fails here too and gives an empty string, not a cut one.
    if (U_FAILURE(status))
        return {};
    return {name, static_cast<std::size_t>(length)};
}

bool IsAssignedInUnicode(char32_t c) { return u_charType(static_cast<UChar32>(c)) != U_UNASSIGNED; }

std::size_t DisplayWidth(std::string_view utf8)
{
    std::size_t columns = 0;
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        const UChar32 c = NextCharacter(utf8.data(), i, length);
        // A negative c stands for bytes that form no character; it skips the property look-up and
        // takes one column.
        const auto width = c < 0 ? U_EA_NEUTRAL : u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        // "A中" gives 1 + 2 = 3; ambiguous-width characters count as one.
        columns += width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
    }
    return columns;
}

} // namespace quwei::codepage
