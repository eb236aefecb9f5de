// SPDX-License-Identifier: MIT
#include "codepage/codepage.h"

#include <algorithm>
#include <stdexcept>

#include <unicode/localpointer.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ustring.h>

#include "icu.h"

namespace quwei::codepage {
namespace {

void Check(UErrorCode status, const char* what)
{
    if (U_FAILURE(status))
        throw std::runtime_error(std::string(what) + ": " + u_errorName(status));
}

int32_t Length(std::size_t size)
{
    if (size > INT32_MAX / 4)
        throw std::length_error("text too long for code page conversion");
    return static_cast<int32_t>(size);
}

// ICU's own substitution callback drops default-ignorable code points (U+200B, U+00AD, U+FEFF...)
// without a trace; this one substitutes every character the code page lacks, as the platform does.
void SubstituteEveryUnmappable(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                               UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    *status = U_ZERO_ERROR;
    ucnv_cbFromUWriteSub(args, 0, status);
}

// ICU's windows-936 converter, with the platform's substitute for characters the code page lacks.
icu::LocalUConverterPointer OpenCp936()
{
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUConverterPointer converter(ucnv_open("windows-936", &status));
    Check(status, "cannot open the code page 936 converter");
    ucnv_setSubstChars(converter.getAlias(), "?", 1, &status);
    Check(status, "cannot set the code page 936 substitute");
    ucnv_setFromUCallBack(converter.getAlias(), SubstituteEveryUnmappable, nullptr, nullptr, nullptr, &status);
    Check(status, "cannot set the code page 936 substitution");
    return converter;
}

// Runs an ICU conversion once to learn the length it needs, then again into a buffer of that size.
template <typename Text, typename Convert>
Text Preflighted(Convert convert)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = convert(nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && status != U_STRING_NOT_TERMINATED_WARNING)
        Check(status, "cannot convert code page 936 text");
    Text text(static_cast<std::size_t>(length), typename Text::value_type{});
    if (length == 0)
        return text;
    status = U_ZERO_ERROR;
    convert(text.data(), length, &status);
    Check(status, "cannot convert code page 936 text");
    return text;
}

// Code page 936 and UTF-8 agree on ASCII: such text needs no converter.
bool IsAscii(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8)
{
    std::u16string utf16;
    if (!ReadUtf8(utf8, utf16))
        return std::nullopt;
    return utf16;
}

bool ReadUtf8(std::string_view utf8, std::u16string& utf16)
{
    // At most one UTF-16 unit per UTF-8 byte.
    utf16.resize(utf8.size());
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8(utf16.data(), Length(utf16.size()), &length, utf8.data(), Length(utf8.size()), &status);
    if (status == U_INVALID_CHAR_FOUND || status == U_ILLEGAL_CHAR_FOUND)
        return false;
    Check(status, "cannot read UTF-8");
    utf16.resize(static_cast<std::size_t>(length));
    return true;
}

std::string Utf16ToUtf8(std::u16string_view utf16)
{
    // At most three UTF-8 bytes per UTF-16 unit.
    std::string utf8(utf16.size() * 3, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(utf8.data(), Length(utf8.size()), &length, utf16.data(), Length(utf16.size()), 0xFFFD,
                       nullptr, &status);
    Check(status, "cannot write UTF-8");
    utf8.resize(static_cast<std::size_t>(length));
    return utf8;
}

UConverter* Cp936Converter()
{
    thread_local const icu::LocalUConverterPointer converter = OpenCp936();
    ucnv_reset(converter.getAlias());
    return converter.getAlias();
}

std::optional<std::string> ToCp936(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    const std::optional<std::u16string> utf16 = Utf8ToUtf16(utf8);
    if (!utf16)
        return std::nullopt;
    UConverter* const converter = Cp936Converter();
    return Preflighted<std::string>([&](char* out, int32_t capacity, UErrorCode* status) {
        return ucnv_fromUChars(converter, out, capacity, utf16->data(), Length(utf16->size()), status);
    });
}

std::string FromCp936(std::string_view bytes)
{
    if (IsAscii(bytes))
        return std::string(bytes);
    UConverter* const converter = Cp936Converter();
    const auto utf16 = Preflighted<std::u16string>([&](UChar* out, int32_t capacity, UErrorCode* status) {
        return ucnv_toUChars(converter, out, capacity, bytes.data(), Length(bytes.size()), status);
    });
    return Utf16ToUtf8(utf16);
}

} // namespace quwei::codepage
