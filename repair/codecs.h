// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <unicode/localpointer.h>
#include <unicode/ucnv.h>

// The encodings that garble Chinese text when one is read as another, each undone strictly.
namespace quwei::repair {

enum class Codec {
    Utf8,
    Gbk,      // code page 936
    Gb18030,
    Big5,     // code page 950
    ShiftJis, // code page 932
    EucKr,    // code page 949
    Windows1252,
    Latin1,
};

// In the order a reading is preferred when two give the same text.
inline constexpr std::array<Codec, 8> kCodecs{Codec::Utf8,     Codec::Gbk,   Codec::Gb18030, Codec::Big5,
                                              Codec::ShiftJis, Codec::EucKr, Codec::Latin1,  Codec::Windows1252};

// As people name it, "code page 936 (GBK)".
const char* DisplayName(Codec codec);
// As scripts name it, "GBK".
const char* ShortName(Codec codec);

// ICU converters for every codec, opened once, that stop at the first byte or character they
// cannot convert rather than substitute it. Not for sharing between threads.
class Codecs {
public:
    Codecs();

    // The text's bytes in the codec; nothing when the codec lacks one of its characters.
    std::optional<std::string> Encode(Codec codec, std::u16string_view text);
    // Every sequence of bytes the codec reads as the text, Encode's first: more than one where
    // it reads two sequences as one character.
    std::vector<std::string> Encodings(Codec codec, std::u16string_view text);
    // The text of the bytes; nothing when they are not a clean sequence of the codec.
    std::optional<std::u16string> Decode(Codec codec, std::string_view bytes);

private:
    UConverter* Converter(Codec codec);
    std::optional<std::string> EncodeAll(Codec codec, std::u16string_view text);

    std::array<icu::LocalUConverterPointer, kCodecs.size()> converters_;
    // Code page 932 reads two byte pairs as one character in NEC's row 13 and NEC's selection of
    // IBM's extensions (87, ED, EE) but writes the character back as the other pair.
    std::unordered_map<char16_t, std::string> shiftJisReadOnly_;
};

} // namespace quwei::repair
