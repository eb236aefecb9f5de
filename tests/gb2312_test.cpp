// SPDX-License-Identifier: MIT
// The grid's vocabulary: cells and sequence numbers, and what GB 2312 puts in each cell.
#include <gtest/gtest.h>

#include <map>

#include "conversion/gb2312.h"
#include "conversion/grid.h"
#include "conversion/regions.h"

namespace quwei {
namespace {

// FindCell's scan of the grid is the reference.
TEST(Grid, CellsAndSequenceNumbersGoBothWays)
{
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        ASSERT_EQ(SequenceOf(CellOf(n)), n);
        ASSERT_EQ(FindCell(n), CellOf(n)) << n;
    }
}

TEST(Grid, ACellsBytesAreItsRowAndCellAboveAnOffset)
{
    EXPECT_EQ(BytesOf({16, 1}, kEucOffset), "\xB0\xA1");
    EXPECT_EQ(BytesOf({16, 1}, kGuobiaoOffset), "\x30\x21");
}

// GB 2312's own counts: 682 symbols, 3755 hanzi of level 1 and 3008 of level 2.
TEST(Gb2312Parts, AreTheCountsOfTheStandard)
{
    std::map<Gb2312Part, int> counts;
    for (std::int32_t n = 0; n < kCellCount; ++n)
        ++counts[PartOf(CellOf(n))];
    EXPECT_EQ(counts[Gb2312Part::Symbol], 682);
    EXPECT_EQ(counts[Gb2312Part::Level1], 3755);
    EXPECT_EQ(counts[Gb2312Part::Level2], 3008);
    EXPECT_EQ(counts[Gb2312Part::Empty], kCellCount - 7445);
    EXPECT_EQ(PartOf({55, 89}), Gb2312Part::Level1);
    EXPECT_EQ(PartOf({55, 90}), Gb2312Part::Empty);
    EXPECT_EQ(PartOf({56, 1}), Gb2312Part::Level2);
    EXPECT_EQ(PartOf({0, 1}), Gb2312Part::Empty);
    EXPECT_EQ(PartOf({95, 1}), Gb2312Part::Empty);
}

TEST(Regions, EachHasOneName)
{
    EXPECT_STREQ(KeyOf(Region::Gb2312Level1), "gb2312-level1");
    EXPECT_STREQ(KeyOf(Region::Other), "other");
    EXPECT_EQ(RegionOf(Gb2312Part::Empty, true), Region::PrivateUse);
    EXPECT_EQ(RegionOf(Gb2312Part::Empty, false), Region::GbkAddition);
}

} // namespace
} // namespace quwei
