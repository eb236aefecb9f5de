// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The other encodings a Chinese-text user meets beside code page 936, on ICU's converters.
namespace quwei::codepage {

enum class Encoding {
    Gb18030, // ICU's "gb18030": GB 18030-2005 in ICU 72; every scalar value has 1, 2 or 4 bytes
    Big5,    // code page 950, ICU's "windows-950"
};

// The bytes of a scalar value in the encoding; nothing when the encoding lacks it.
std::optional<std::string> Encode(Encoding encoding, char32_t c);

struct Decoded {
    enum class Kind {
        Character, // the bytes are exactly one character: `c`
        Malformed, // they are no sequence of the encoding, or more or less than one
        Unmapped,  // one well-formed sequence that the encoding maps to no character
    };
    Kind kind;
    char32_t c = 0;
};

// The one character that the bytes form in the encoding.
Decoded DecodeOne(Encoding encoding, std::string_view bytes);

// The UTF-16 code units of a scalar value: one, or a surrogate pair.
std::u16string Utf16(char32_t c);

// The character's name in Unicode, as CJK UNIFIED IDEOGRAPH-554A; for one without a name, such
// as a control character, ICU's label of it, as <control-000A>.
std::string UnicodeName(char32_t c);

// The columns a terminal gives UTF-8 text: two for each wide or full-width character (East Asian
// Width W or F), one for any other character and for each byte that forms none.
std::size_t DisplayWidth(std::string_view utf8);

// Whether Unicode assigns the code point (private use counts; noncharacters and unassigned do not).
bool IsAssignedInUnicode(char32_t c);

} // namespace quwei::codepage
