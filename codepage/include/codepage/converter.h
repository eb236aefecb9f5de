// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "codepage/encodings.h"

// One encoding of the table, read and written by ICU's converter.
namespace quwei::codepage {

// The converter of one encoding, opened once and reset for each use. GB 18030 reads and writes as
// its 2022 edition maps it. Not for sharing between threads.
class Converter {
public:
    // Throws std::runtime_error when ICU has no such converter.
    explicit Converter(Encoding encoding);
    // The converter that maps as the program of the row reads.
    explicit Converter(const DecoderRow& decoder);
    ~Converter();
    Converter(Converter&&) noexcept;
    Converter& operator=(Converter&&) noexcept;

    // The text's bytes; nothing when the encoding lacks one of its characters.
    std::optional<std::string> Encode(std::u16string_view text);
    // False when the encoding lacks one of the text's characters of the BMP, at the cost of a
    // look-up a character: what Encode tells far sooner than ICU's conversion fails. True does
    // not promise that Encode succeeds. The first call reads the encoding's characters from ICU.
    bool MayEncode(std::u16string_view text);

    // Appends to `bytes` the bytes of the text (whole characters) up to the first character the
    // encoding lacks, and gives where that character starts: text.size() when it lacks none.
    std::size_t Write(std::u16string_view text, std::string& bytes);

    struct Decoding {
        enum class Kind {
            Text,      // every byte formed a character
            Malformed, // a sequence forms no character of the encoding
            Unmapped,  // a well-formed sequence maps to no character
        };
        Kind kind;
        std::u16string text; // for Text
    };
    // The text of the bytes, strictly: any sequence that forms no character fails it.
    Decoding Decode(std::string_view bytes);
    // What Decode tells of each sequence alone, given in order with the sequence's index and its
    // text (for Text; kept until `then` returns), read in one pass: for many short sequences, a
    // small part of what a Decode of each costs.
    using EachDecoding = std::function<void(std::size_t, Decoding::Kind, std::u16string_view)>;
    void DecodeEach(std::span<const std::string_view> sequences, const EachDecoding& then);

    // Reads a stream given in pieces, `last` for the final one, appending its text to `text`. A
    // sequence that forms no character becomes U+FFFD and is counted in Invalid().
    void Read(std::string_view bytes, bool last, std::u16string& text);
    std::uint64_t Invalid() const;

private:
    // The text as ICU must be given it; `corrected` holds it when it differs.
    std::u16string_view ForIcu(std::u16string_view given, std::u16string& corrected) const;

    Converter(const char* name, bool gb18030);
    struct Icu;
    std::unique_ptr<Icu> icu_;
};

} // namespace quwei::codepage
