// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codepage/converter.h"
#include "codepage/encodings.h"

// The encodings that garble Chinese text when one is read as another, each undone strictly.
namespace quwei::repair {

using Codec = codepage::Encoding;

// What text may have been read as, in the order a reading is preferred when two give the same text.
inline constexpr auto kCodecs = codepage::EncodingsFor<codepage::kRepair>();
// What a garbling starts from: the encodings Chinese text is written in.
inline constexpr auto kTextCodecs = codepage::EncodingsFor<codepage::kRepair, true>();

// Converters for every codec, opened once, that stop at the first byte or character they cannot
// convert rather than substitute it. Not for sharing between threads.
class Codecs {
public:
    Codecs();

    // The text's bytes in the codec; nothing when the codec lacks one of its characters.
    std::optional<std::string> Encode(Codec codec, std::u16string_view text);
    // Every sequence of bytes the codec reads as the text, Encode's first: more than one where
    // it reads two sequences as one character. A character that other decoders read a byte as,
    // where ICU reads it as another, stands for that byte too.
    std::vector<std::string> Encodings(Codec codec, std::u16string_view given);
    // Encodings, added to `into`: a search that tries many keeps one list.
    void AddEncodings(Codec codec, std::u16string_view given, std::vector<std::string>& into);
    // The text of the bytes; nothing when they are not a clean sequence of the codec.
    std::optional<std::u16string> Decode(Codec codec, std::string_view bytes);

private:
    // What ICU reads each byte, and each pair of bytes that does not start with one, as in a codec
    // of one or two bytes a character: asked of ICU at the first meeting.
    struct ByteReadings {
        std::vector<char32_t> singles;
        std::vector<char32_t> pairs;
    };
    enum class Read { Text, Unreadable, ByIcu };

    codepage::Converter& Converter(Codec codec);
    // The text of the bytes from the codec's ByteReadings, or ByIcu where a pair reads as more
    // than one UTF-16 unit.
    Read ReadByPairs(Codec codec, std::string_view bytes, std::u16string& text);
    char32_t Reading(Codec codec, std::vector<char32_t>& known, std::size_t index, std::string_view bytes);

    std::array<ByteReadings, codepage::kEncodings.size()> readings_;
    std::u16string read_; // what ReadByPairs or UTF-8 last read
    std::array<std::optional<codepage::Converter>, codepage::kEncodings.size()> converters_;
    // Code page 932 reads two byte pairs as one character in NEC's row 13 and NEC's selection of
    // IBM's extensions (87, ED, EE) but writes the character back as the other pair: the
    // character and the pair it is not written as, found at the first need.
    std::optional<std::unordered_map<char16_t, std::string>> shiftJisReadOnly_;
    const std::unordered_map<char16_t, std::string>& ShiftJisReadOnly();
};

} // namespace quwei::repair
