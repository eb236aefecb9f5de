// SPDX-License-Identifier: MIT
#include "repair/codecs.h"

#include <algorithm>
#include <stdexcept>

#include <unicode/utf16.h>

#include "codepage/converter.h"

namespace quwei::repair {
namespace {

struct CodecNames {
    const char* icu;
    const char* display;
    const char* shortName;
};

constexpr std::array<CodecNames, kCodecs.size()> kNames{{
    {"UTF-8", "UTF-8", "UTF-8"},
    {"windows-936", "code page 936 (GBK)", "GBK"},
    {"gb18030", "GB 18030", "GB18030"},
    {"windows-950", "code page 950 (Big5)", "Big5"},
    {"windows-932", "code page 932 (Shift_JIS)", "Shift_JIS"},
    {"windows-949", "code page 949 (EUC-KR)", "EUC-KR"},
    {"windows-1252", "Windows-1252", "windows-1252"},
    {"ISO-8859-1", "ISO-8859-1", "ISO-8859-1"},
}};

const CodecNames& NamesOf(Codec codec) { return kNames[static_cast<std::size_t>(codec)]; }

int32_t Length(std::size_t size)
{
    if (size > INT32_MAX / 4)
        throw std::length_error("text too long to convert");
    return static_cast<int32_t>(size);
}

} // namespace

const char* DisplayName(Codec codec) { return NamesOf(codec).display; }
const char* ShortName(Codec codec) { return NamesOf(codec).shortName; }

Codecs::Codecs()
{
    for (const Codec codec : kCodecs)
        converters_[static_cast<std::size_t>(codec)] = codepage::OpenStrict(NamesOf(codec).icu);
    for (const int lead : {0x87, 0xED, 0xEE}) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<std::u16string> read = Decode(Codec::ShiftJis, pair);
            if (read && read->size() == 1 && EncodeAll(Codec::ShiftJis, *read) != pair)
                shiftJisReadOnly_.emplace(read->front(), pair);
        }
    }
}

UConverter* Codecs::Converter(Codec codec)
{
    UConverter* const converter = converters_[static_cast<std::size_t>(codec)].getAlias();
    ucnv_reset(converter);
    return converter;
}

std::optional<std::string> Codecs::Encode(Codec codec, std::u16string_view text)
{
    return EncodeAll(codec, text);
}

std::vector<std::string> Codecs::Encodings(Codec codec, std::u16string_view text)
{
    std::optional<std::string> written = EncodeAll(codec, text);
    if (!written)
        return {};
    const auto isReadOnly = [&](char16_t unit) { return shiftJisReadOnly_.contains(unit); };
    if (codec != Codec::ShiftJis || std::ranges::none_of(text, isReadOnly))
        return {std::move(*written)};
    // Each character's choices of bytes, the first few read-only characters with both.
    constexpr std::size_t kMostChoices = 4;
    std::vector<std::string> encodings{std::string()};
    std::size_t choices = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t length = U16_IS_LEAD(text[i]) && i + 1 < text.size() ? 2 : 1;
        const std::string one = EncodeAll(codec, text.substr(i, length)).value_or("");
        const auto readOnly = shiftJisReadOnly_.find(text[i]);
        const bool both = readOnly != shiftJisReadOnly_.end() && choices++ < kMostChoices;
        const std::size_t count = encodings.size();
        for (std::size_t k = 0; k < count; ++k) {
            if (both)
                encodings.push_back(encodings[k] + readOnly->second);
            encodings[k] += one;
        }
        i += length - 1;
    }
    return encodings;
}

std::optional<std::string> Codecs::EncodeAll(Codec codec, std::u16string_view text)
{
    // No codec here needs more than four bytes for a UTF-16 unit.
    std::string bytes(4 * text.size(), '\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_fromUChars(Converter(codec), bytes.data(), Length(bytes.size()), text.data(),
                                            Length(text.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(written));
    return bytes;
}

std::optional<std::u16string> Codecs::Decode(Codec codec, std::string_view bytes)
{
    // Every codec here gives at most one UTF-16 unit for each byte.
    std::u16string text(bytes.size(), u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const int32_t written = ucnv_toUChars(Converter(codec), text.data(), Length(text.size()), bytes.data(),
                                          Length(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.resize(static_cast<std::size_t>(written));
    return text;
}

} // namespace quwei::repair
