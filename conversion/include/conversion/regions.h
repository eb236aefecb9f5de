// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "conversion/gb2312.h"

// The regions of the grids of the Chinese family that a character falls in, each under one name:
// the chart colours the cells by them, and detect counts a file's characters by them.
namespace quwei {

enum class Region : std::uint8_t {
    Ascii,
    Gb2312Symbols,
    Gb2312Level1,
    Gb2312Level2,
    GbkAddition, // in code page 936, not in GB 2312
    PrivateUse,  // a cell GB 2312 leaves empty and code page 936 maps to private use
    Big5Symbols,
    Big5Common,
    Big5LessCommon,
    Other,
};

inline constexpr std::size_t kRegionCount = 10;

// As scripts read it, in detect's JSON and the chart's data-region: "gb2312-level1".
inline constexpr std::array<const char*, kRegionCount> kRegionKeys{
    "ascii",        "gb2312-symbols", "gb2312-level1",    "gb2312-level2", "gbk-addition",
    "private-use",  "big5-symbols",   "big5-common",      "big5-less-common", "other",
};

constexpr const char* KeyOf(Region region) { return kRegionKeys[static_cast<std::size_t>(region)]; }

// The region of what GB 2312 puts in a cell; an empty cell's region is the character code page
// 936 puts there, GbkAddition or PrivateUse.
constexpr Region RegionOf(Gb2312Part part, bool privateUse)
{
    switch (part) {
    case Gb2312Part::Symbol:
        return Region::Gb2312Symbols;
    case Gb2312Part::Level1:
        return Region::Gb2312Level1;
    case Gb2312Part::Level2:
        return Region::Gb2312Level2;
    case Gb2312Part::Empty:
        break;
    }
    return privateUse ? Region::PrivateUse : Region::GbkAddition;
}

} // namespace quwei
