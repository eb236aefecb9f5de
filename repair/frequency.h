// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>

// How common the hanzi that Unihan counts are in real text, written at build time by
// make_frequency.py.
namespace quwei::repair {

struct FrequentHanzi {
    char32_t c;
    std::uint8_t rarity; // 0 for the most common, 1 for common, 2 for the rest counted
};

// In code point order; a hanzi not among them is rare.
std::span<const FrequentHanzi> FrequentHanzis();

} // namespace quwei::repair
