// SPDX-License-Identifier: MIT
// Arbitrary bytes, taken both as UTF-8 and as code page 936: no crash, valid output, every pair
// of the grid in the input decodes to one character that encodes back to the same pair, and the
// UTF-8 reader of whole texts agrees with ICU's converter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codepage/codepage.h"
#include "codepage/utf8.h"
#include "fuzz_support.h"

namespace {

using namespace quwei::codepage;
using quwei::fuzz::Require;

bool IsGridByte(unsigned char byte) { return byte >= 0xA1 && byte <= 0xFE; }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    if (const std::optional<std::string> encoded = ToCp936(bytes)) {
        // What the code page could hold comes back as it was; the rest became '?'.
        Require(ToCp936(FromCp936(*encoded)) == *encoded, "encoded text does not decode and encode back");
    }

    // The reader of whole texts and the converter agree on what is valid UTF-8, and the reader
    // gives back every byte of valid text, in pieces of any size.
    std::string walked;
    const Utf8End end = ForEachCharacter(TextReader(bytes), [&](char32_t, std::string_view utf8) { walked += utf8; });
    Require((end.kind == Utf8End::Kind::Done) == ToCp936(bytes).has_value(), "the UTF-8 reader and ICU disagree");
    Require(end.kind != Utf8End::Kind::Done || walked == bytes, "the UTF-8 reader lost or changed bytes");
    Require(end.kind == Utf8End::Kind::Done || walked == bytes.substr(0, end.offset), "the reader's offset is off");

    const std::string decoded = FromCp936(bytes);
    Require(ToCp936(decoded).has_value(), "decoding gave invalid UTF-8");

    for (std::size_t i = 0; i + 1 < size; ++i) {
        const auto high = static_cast<unsigned char>(bytes[i]);
        const auto low = static_cast<unsigned char>(bytes[i + 1]);
        if (IsGridByte(high) && IsGridByte(low)) {
            const std::string pair(bytes.substr(i, 2));
            Require(ToCp936(FromCp936(pair)) == pair, "a pair of the grid does not round-trip");
        }
    }
    return 0;
}
