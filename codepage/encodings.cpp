// SPDX-License-Identifier: MIT
#include "codepage/encodings.h"

#include <stdexcept>
#include <string>

#include <unicode/localpointer.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

#include "codepage/converter.h"
#include "codepage/utf8.h"

namespace quwei::codepage {
namespace {

UConverter* Converter(Encoding encoding)
{
    thread_local const icu::LocalUConverterPointer gb18030 = OpenStrict("gb18030");
    thread_local const icu::LocalUConverterPointer big5 = OpenStrict("windows-950");
    UConverter* const converter = (encoding == Encoding::Gb18030 ? gb18030 : big5).getAlias();
    ucnv_reset(converter);
    return converter;
}

} // namespace

icu::LocalUConverterPointer OpenStrict(const char* name)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUConverterPointer converter(ucnv_open(name, &status));
    ucnv_setFromUCallBack(converter.getAlias(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(converter.getAlias(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("cannot open the ") + name + " converter: " + u_errorName(status));
    return converter;
}

std::u16string Utf16(char32_t c)
{
    char16_t units[U16_MAX_LENGTH];
    int32_t length = 0;
    U16_APPEND_UNSAFE(units, length, static_cast<UChar32>(c));
    return {units, static_cast<std::size_t>(length)};
}

std::optional<std::string> Encode(Encoding encoding, char32_t c)
{
    const std::u16string units = Utf16(c);
    char bytes[8];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_fromUChars(Converter(encoding), bytes, sizeof bytes, units.data(),
                                            static_cast<int32_t>(units.size()), &status);
    // ICU drops a default-ignorable character that the code page lacks (U+200E in Big5) instead
    // of failing: no bytes is no encoding.
    if (U_FAILURE(status) || written == 0)
        return std::nullopt;
    return std::string(bytes, static_cast<std::size_t>(written));
}

Decoded DecodeOne(Encoding encoding, std::string_view bytes)
{
    UConverter* const converter = Converter(encoding);
    UChar units[8];
    UChar* target = units;
    const char* source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &target, std::end(units), &source, bytes.data() + bytes.size(), nullptr, true, &status);
    if (status == U_INVALID_CHAR_FOUND)
        return {Decoded::Kind::Unmapped};
    const auto length = static_cast<int32_t>(target - units);
    if (U_FAILURE(status) || length == 0)
        return {Decoded::Kind::Malformed};
    int32_t i = 0;
    UChar32 c = 0;
    U16_NEXT(units, i, length, c);
    if (i != length || U16_IS_SURROGATE(c))
        return {Decoded::Kind::Malformed};
    return {Decoded::Kind::Character, static_cast<char32_t>(c)};
}

std::string UnicodeName(char32_t c)
{
    char name[128];
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_charName(static_cast<UChar32>(c), U_EXTENDED_CHAR_NAME, name, sizeof name, &status);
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
        const auto width = c < 0 ? U_EA_NEUTRAL : u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
        columns += width == U_EA_WIDE || width == U_EA_FULLWIDTH ? 2 : 1;
    }
    return columns;
}

} // namespace quwei::codepage
