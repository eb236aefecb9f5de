// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "codepage/charset.h"
#include "codepage/converter.h"
#include "codepage/encodings.h"

// Text written in an encoding of the table, piece by piece, stopping at each character it lacks.
namespace quwei::codepage {

// The bytes of U+FEFF that start a text in the encoding, for the encodings that have a byte order
// mark: UTF-8 and the UTF-16 forms. Empty for any other.
std::string ByteOrderMark(Encoding encoding);

// GB 2312 is written as code page 936 writes the characters of the cells GB 2312 fills, as
// `check` counts it: ICU's GB2312 converter puts U+30FB and U+2015 where code page 936, and the
// text people type, has U+00B7 and U+2014.
class Writer {
public:
    // Throws std::runtime_error when ICU has no converter for the encoding.
    explicit Writer(Encoding encoding);

    // Appends to `bytes` the bytes of the text, whole characters, up to the first character the
    // encoding lacks, and gives where that character starts: text.size() when it lacks none.
    std::size_t Write(std::u16string_view text, std::string& bytes);

    // The bytes of the text when the encoding holds every character of it.
    std::optional<std::string> Encode(std::u16string_view text);

private:
    Converter converter_;
    std::optional<Repertoire> only_; // the characters written, where the converter writes more
};

} // namespace quwei::codepage
