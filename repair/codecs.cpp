// SPDX-License-Identifier: MIT
#include "repair/codecs.h"

#include <algorithm>
#include <array>

#include <unicode/utf16.h>

#include "codepage/codepage.h"

namespace quwei::repair {
namespace {

// A byte that the decoders people use read as another character than ICU does.
struct OtherReading {
    Codec codec;
    char16_t theirs;
    char16_t icus;
};

// Windows, Python and Java read code page 437's E6 as µ MICRO SIGN, ICU as μ GREEK SMALL LETTER MU.
constexpr std::array kOtherReadings{OtherReading{Codec::Cp437, u'\u00B5', u'\u03BC'}};

// The text with each character that another decoder read a byte as turned into ICU's reading of it.
std::u16string AsIcuReads(Codec codec, std::u16string_view text)
{
    std::u16string read(text);
    for (const OtherReading& other : kOtherReadings) {
        if (other.codec == codec)
            std::ranges::replace(read, other.theirs, other.icus);
    }
    return read;
}

} // namespace

Codecs::Codecs()
{
    for (const Codec codec : kCodecs)
        converters_[static_cast<std::size_t>(codec)].emplace(codec);
    for (const int lead : {0x87, 0xED, 0xEE}) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<std::u16string> read = Decode(Codec::ShiftJis, pair);
            if (read && read->size() == 1 && Encode(Codec::ShiftJis, *read) != pair)
                shiftJisReadOnly_.emplace(read->front(), pair);
        }
    }
}

codepage::Converter& Codecs::Converter(Codec codec)
{
    std::optional<codepage::Converter>& converter = converters_[static_cast<std::size_t>(codec)];
    if (!converter)
        converter.emplace(codec);
    return *converter;
}

std::optional<std::string> Codecs::Encode(Codec codec, std::u16string_view text)
{
    // Most texts the search tries lack a character of most codecs: a look-up a character finds
    // that sooner than ICU's conversion failing at it.
    codepage::Converter& converter = Converter(codec);
    if (!converter.MayEncode(text))
        return std::nullopt;
    return converter.Encode(text);
}

std::vector<std::string> Codecs::Encodings(Codec codec, std::u16string_view given)
{
    const std::u16string text = AsIcuReads(codec, given);
    std::optional<std::string> written = Encode(codec, text);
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
        const std::string one = Encode(codec, text.substr(i, length)).value_or("");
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

std::optional<std::u16string> Codecs::Decode(Codec codec, std::string_view bytes)
{
    // Strict UTF-8 reads alike in ICU's converter and its string function, which skips the
    // converter's set-up and callbacks: most bytes the search reads as UTF-8 fail at once.
    if (codec == Codec::Utf8)
        return codepage::Utf8ToUtf16(bytes);
    codepage::Converter::Decoding decoding = Converter(codec).Decode(bytes);
    if (decoding.kind != codepage::Converter::Decoding::Kind::Text)
        return std::nullopt;
    return std::move(decoding.text);
}

} // namespace quwei::repair
