// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>

// What GB 18030-2022 changed against the 2005 edition that ICU's "gb18030" converter maps.
namespace quwei::codepage {

// A two-byte code that the 2005 edition mapped to private use: both editions write the private-use
// point as the code; the 2022 edition reads the code as a character of its own, which the 2005
// edition wrote as four bytes (its twin, still read as that character, never written).
struct Gb18030Remap {
    char16_t privateUse; // of the 2005 edition
    char16_t character;  // of the 2022 edition
};

inline constexpr std::array<Gb18030Remap, 18> kGb18030Remaps{{
    // A6D9 to A6DF, A6EC, A6ED, A6F3: vertical forms; A6DA and A6DB swap the order of U+FE11 and U+FE12.
    {0xE78D, 0xFE10}, {0xE78E, 0xFE12}, {0xE78F, 0xFE11}, {0xE790, 0xFE13}, {0xE791, 0xFE14},
    {0xE792, 0xFE15}, {0xE793, 0xFE16}, {0xE794, 0xFE17}, {0xE795, 0xFE18}, {0xE796, 0xFE19},
    // FE59, FE61, FE66, FE67, FE6D, FE7E, FE90, FEA0: CJK unified ideographs.
    {0xE81E, 0x9FB4}, {0xE826, 0x9FB5}, {0xE82B, 0x9FB6}, {0xE82C, 0x9FB7}, {0xE832, 0x9FB8},
    {0xE843, 0x9FB9}, {0xE854, 0x9FBA}, {0xE864, 0x9FBB},
}};

// A3A0, private use in the 2005 edition, reads as the ideographic space, as browsers read it;
// the ideographic space is still written as A1A1.
inline constexpr char16_t kA3A0PrivateUse = 0xE5E5;
inline constexpr char16_t kIdeographicSpace = 0x3000;

// The one byte 80, no sequence of GB 18030, reads as the euro sign, as browsers read it; the euro
// sign is still written as A2E3.
inline constexpr char kLoneEuroByte = '\x80';
inline constexpr char16_t kEuro = 0x20AC;

// What the 2022 edition reads where ICU gives the unit; nothing where they agree.
constexpr std::optional<char16_t> Read2022(char16_t unit)
{
    // Every private-use point the table and A3A0 read lies in one short span.
    if (unit < kA3A0PrivateUse || unit > kGb18030Remaps.back().privateUse)
        return std::nullopt;
    if (unit == kA3A0PrivateUse)
        return kIdeographicSpace;
    for (const Gb18030Remap& remap : kGb18030Remaps) {
        if (remap.privateUse == unit)
            return remap.character;
    }
    return std::nullopt;
}

// What ICU must be given for the unit to be written as the 2022 edition writes it; nothing where
// they agree.
constexpr std::optional<char16_t> Written2022(char16_t unit)
{
    if (unit < kGb18030Remaps[10].character || unit > kGb18030Remaps[9].character)
        return std::nullopt;
    for (const Gb18030Remap& remap : kGb18030Remaps) {
        if (remap.character == unit)
            return remap.privateUse;
    }
    return std::nullopt;
}

} // namespace quwei::codepage
