// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/encodings.h"

// Which encoding the file names of one archive or one folder tree were written in, judged from
// all of them at once: one archive has one encoding, so a short name is read as its siblings are.
// Pure over bytes.
namespace quwei::names {

using codepage::Encoding;

// The encodings stored names are judged in, in the table's order.
inline constexpr auto kNameEncodings = codepage::EncodingsFor<codepage::kNames>();
// What a tool may have read stored names as before it wrote what it read in UTF-8.
inline constexpr auto kMisreadings = codepage::EncodingsFor<codepage::kNamesMisreadAs>();

struct StoredName {
    std::string bytes;
    bool unicode = false; // the archive marks the bytes as UTF-8, or a folder's name already is
};

struct Verdict {
    // What the names not marked as Unicode were read in; none when every one of them is ASCII.
    std::optional<Encoding> encoding;
    // The names that read as UTF-8 had been garbled when they were stored: their text is the
    // bytes of `garbledFrom` read as `misreadAs`.
    std::optional<Encoding> misreadAs;
    std::optional<Encoding> garbledFrom;
    // In the order given: each name as it should read in UTF-8, nothing where its bytes read
    // cleanly in no encoding.
    std::vector<std::optional<std::string>> names;
    // The encoding each name was read in, for those read.
    std::vector<std::optional<Encoding>> readIn;
    std::size_t marked = 0; // names, not ASCII alone, that were marked as Unicode
};

// Judges the names together. `forced` reads every name not marked as Unicode in that encoding,
// and searches no garbling.
Verdict Judge(std::span<const StoredName> names, std::optional<Encoding> forced = std::nullopt);

// The bytes read in the encoding as UTF-8, as Judge reads a name; nothing where they do not read.
std::optional<std::string> ReadIn(Encoding encoding, std::string_view bytes);

// The encoding of the table a name such as "gbk" or "Shift_JIS" names, in any case, among
// kNameEncodings.
std::optional<Encoding> NameEncoding(std::string_view name);

// The bytes of a name or a path as a line may show them: each part between slashes that is valid
// UTF-8 as it is, every byte of another part that is not ASCII as \xHH, and so each control
// character; a backslash doubled.
std::string Escaped(std::string_view bytes);

// The bytes in hexadecimal, two lower-case digits a byte.
std::string Hex(std::string_view bytes);

} // namespace quwei::names
