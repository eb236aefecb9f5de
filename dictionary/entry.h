// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "table.h"

// Reading the table: what the facts and the look-ups share.
namespace quwei::dictionary::entry {

using Entry = std::uint32_t;

std::optional<Entry> EntryOf(char32_t c);

// The bytes of a blob, read in order.
class Bytes {
public:
    explicit Bytes(const std::uint8_t* at) : at_(at) {}
    std::uint8_t Byte() { return *at_++; }
    std::uint32_t Small();
    std::uint32_t Leb128();
    std::uint32_t LittleEndian(int bytes);
    void Skip(std::uint32_t bytes) { at_ += bytes; }
    const std::uint8_t* At() const { return at_; }

private:
    const std::uint8_t* at_;
};

// The entry's facts in the blob, at its mask byte; nothing when it has none.
std::optional<Bytes> FactsAt(Entry entry);

// Skips one part of the blob that the mask names.
void SkipPart(table::Part part, Bytes& bytes);

// The entry's facts at one part; nothing when it has not that part.
std::optional<Bytes> PartAt(Entry entry, table::Part part);

struct Radical {
    std::uint16_t radical; // number << 1 | simplified; 0 for none
    int residual;
};

// The first kRSUnicode value.
Radical MainRadical(Entry entry);

// The kRSUnicode values beyond the first.
std::span<const table::MoreRadicalStrokes> MoreRadicals(Entry entry);

std::optional<int> TotalStrokes(Entry entry);

// Item n of a pool of texts.
std::string_view PoolText(std::span<const unsigned char> text, std::span<const std::uint32_t> starts, std::uint32_t n);

} // namespace quwei::dictionary::entry
