// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "codepage/charset.h"
#include "codepage/codepage.h"
#include "codepage/utf8.h"
#include "support/param_name.h"

namespace quwei::codepage {
namespace {

// Tests the code page 936 and UTF-8 layer from four sides: which cells of the 94 by 94 grid are
// assigned, which characters each repertoire holds, where PlaceOf puts a character, and how
// ForEachCharacter decodes text that arrives in pieces. The first two sweep whole ranges and end
// on an exact count; the others run mostly on tables of cases. The UTF-8 tests pass a reader to
// WalkWith, which gathers what the walk hands out into a Walk for the test to compare.
TEST(Gb2312, FillsExactly7445CellsEachWithACharacterOfItsOwn)
{
    int assigned = 0;
    for (int row = 1; row <= 94; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            // Adding 0xA0 to row and cell gives the two bytes: row 16, cell 1 is B0 A1. The result
            // is UTF-8, whose byte order follows code point order, so comparing strings is enough
            // to test for a range of characters.
            const std::string text = FromCp936(
                std::string{static_cast<char>(0xA0 + row), static_cast<char>(0xA0 + cell)});
            // Code page 936 maps the cells no standard fills to the private-use area, U+E000 to U+F8FF.
            const bool privateUse = text >= "\uE000" && text <= "\uF8FF";
            const bool isAssigned = IsAssigned({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(cell)});
            assigned += isAssigned;
            // The reverse is not asked: a cell may be unassigned and still hold a real character,
            // as A2 A1 holds ⅰ, an addition of GBK.
            if (isAssigned) {
                EXPECT_FALSE(privateUse) << row << ", " << cell;
            }
        }
    }
    // The count catches a cell wrongly called assigned that holds a GBK addition, which the check
    // in the loop lets pass.
    EXPECT_EQ(assigned, 7445);
}

// An encoder of our own, so that the sweep does not check ICU against itself.
std::string Utf8(char32_t c)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (c < 0x80)
        return {byte(c)};
    if (c < 0x800)
        return {byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F))};
    // U+554A becomes E5 95 8A: 5 in the lead byte, then 0x15 and 0x0A in the two that follow.
    // Surrogates lie in this range and are not turned away, so a caller must skip them.
    if (c < 0x10000)
        return {byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))};
    return {byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))};
}

// The repertoires agree with the converter, character by character, over all of Unicode's
// scalar values that code page 936 could hold (it holds nothing beyond the BMP).
TEST(Repertoire, AgreesWithTheConverterOverTheWholeBmp)
{
    const Repertoire gb2312(Charset::Gb2312);
    const Repertoire cp936(Charset::Cp936);
    int inGb2312 = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        // Surrogates are not scalar values and have no valid UTF-8 to give the converter.
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::optional<std::string> encoded = ToCp936(Utf8(c));
        ASSERT_TRUE(encoded);
        const std::string& bytes = *encoded;
        // A character the code page lacks comes back as "?", so the question mark itself has to be
        // excepted or it would count as not held.
        const bool held = bytes != "?" || c == U'?';
        const std::optional<Cell> cell = GridCell(bytes);
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(c));
        ASSERT_EQ(cp936.Holds(c), held);
        // Being in the grid is not enough: ⅰ has the cell A2 A1, which GB 2312 leaves empty, so
        // code page 936 holds it and GB 2312 does not.
        ASSERT_EQ(gb2312.Holds(c), c < 0x80 || (cell && IsAssigned(*cell)));
        inGb2312 += gb2312.Holds(c);
    }
    // The ASCII characters and one character for each assigned cell. Two characters encoded to the
    // same cell would push the count too high.
    EXPECT_EQ(inGb2312, 128 + 7445);
    for (char32_t c : {U'\U0001F600', U'\U00020000', U'\U0010FFFF'}) {
        EXPECT_FALSE(cp936.Holds(c));
        EXPECT_FALSE(gb2312.Holds(c));
    }
}

struct PlaceCase {
    std::string name;
    char32_t c;
    Place place;
    std::string bytes;
};

class Places : public testing::TestWithParam<PlaceCase> {};

TEST_P(Places, SayWhereCodePage936PutsTheCharacter)
{
    const Placement placement = PlaceOf(GetParam().c);
    EXPECT_EQ(placement.place, GetParam().place);
    EXPECT_EQ(placement.bytes, GetParam().bytes);
    // The cell follows from the place, so the table needs no column for it. An empty cell is still
    // a cell; GbkOnly and Outside have none.
    EXPECT_EQ(placement.cell.has_value(), placement.place == Place::AssignedCell || placement.place == Place::EmptyCell);
}

INSTANTIATE_TEST_SUITE_P(Table, Places,
                         testing::ValuesIn(std::vector<PlaceCase>{
                             {"Letter", U'a', Place::Ascii, "a"},
                             {"QuestionMark", U'?', Place::Ascii, "?"},
                             {"Newline", U'\n', Place::Ascii, "\n"},
                             {"Hanzi", U'啊', Place::AssignedCell, "\xB0\xA1"},
                             {"GbkAdditionInAnEmptyCell", U'ⅰ', Place::EmptyCell, "\xA2\xA1"},
                             {"PrivateUseInAnEmptyCell", U'\uE4C5', Place::EmptyCell, "\xFE\xFE"},
                             {"GbkOnly", U'丂', Place::GbkOnly, "\x81\x40"},
                             {"Euro", U'€', Place::GbkOnly, "\x80"},
                             {"Emoji", U'😀', Place::Outside, ""},
                             {"Hangul", U'한', Place::Outside, ""},
                             {"ZeroWidthSpace", U'\u200B', Place::Outside, ""},
                         }),
                         testing_support::ByName{});

// ---- Reading UTF-8 piece by piece

// Gives at most `piece` bytes a read, to cut sequences at every possible place.
class PieceReader {
public:
    PieceReader(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}
    // Follows the convention of read(): the number of bytes given, then 0 once the text is used
    // up. Each call moves text_ past what it copied, and the copy never exceeds the caller's
    // capacity.
    std::ptrdiff_t operator()(char* into, std::size_t capacity)
    {
        const std::size_t n = std::min({piece_, capacity, text_.size()});
        std::memcpy(into, text_.data(), n);
        text_.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string_view text_;
    std::size_t piece_;
};

struct Walk {
    std::u32string characters;
    std::string bytes;
    Utf8End end;
};

template <typename Read>
Walk WalkWith(Read read)
{
    Walk walk{};
    walk.end = ForEachCharacter(read, [&](char32_t c, std::string_view utf8) {
        walk.characters += c;
        walk.bytes += utf8;
    });
    return walk;
}

TEST(ForEachCharacter, GivesEveryCharacterWhereverTheReadsCutTheText)
{
    // Each round adds sequences of one, three, two and four bytes, ten in all, so the text is
    // 300,000 bytes long.
    std::string text;
    std::u32string expected;
    for (int i = 0; i < 30000; ++i) {
        text += "a啊\u00E9😀";
        expected += U"a啊\u00E9😀";
    }
    // A piece of 1 cuts every longer sequence at each of its bytes; 3 first cuts 啊 before its last
    // byte, and 5 cuts é in half.
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{65537},
                              text.size()}) {
        SCOPED_TRACE(piece);
        const Walk walk = WalkWith(PieceReader(text, piece));
        EXPECT_EQ(walk.end.kind, Utf8End::Kind::Done);
        EXPECT_EQ(walk.end.offset, text.size());
        EXPECT_EQ(walk.bytes, text);
        EXPECT_TRUE(walk.characters == expected);
    }
}

// The offset is in bytes and points to the start of the bad sequence, not to the byte that spoils
// it.
struct InvalidCase {
    std::string name;
    std::string text;
    std::uint64_t offset;
    std::size_t before; // characters given before it
};

class InvalidUtf8 : public testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidUtf8, StopsAtTheFirstBadSequenceAndSaysWhere)
{
    for (std::size_t piece : {std::size_t{1}, std::size_t{4}, std::size_t{1} << 20}) {
        SCOPED_TRACE(piece);
        const Walk walk = WalkWith(PieceReader(GetParam().text, piece));
        EXPECT_EQ(walk.end.kind, Utf8End::Kind::Invalid);
        EXPECT_EQ(walk.end.offset, GetParam().offset);
        EXPECT_EQ(walk.characters.size(), GetParam().before);
    }
}

// C0 80 would be U+0000 in two bytes, ED A0 80 the surrogate U+D800, and F4 90 80 80 U+110000, one
// past the last code point. In CutAtTheEnd two whole hanzi take six bytes and the third lacks its
// last, hence offset 6 with 2 characters before it.
INSTANTIATE_TEST_SUITE_P(Table, InvalidUtf8,
                         testing::ValuesIn(std::vector<InvalidCase>{
                             {"LoneContinuation", "a\x80", 1, 1},
                             {"Ff", "\xFF", 0, 0},
                             {"Overlong", "\xC0\x80", 0, 0},
                             {"Surrogate", "啊\xED\xA0\x80", 3, 1},
                             {"BeyondU10FFFF", "\xF4\x90\x80\x80", 0, 0},
                             {"CutAtTheEnd", "啊啊\xE5\x95", 6, 2},
                             {"GbkBytes", "ab\xB0\xA1", 2, 2},
                         }),
                         testing_support::ByName{});

// A failed read must not pass for the end of the text: it has a kind of its own, and the errno the
// reader set must arrive in the result.
TEST(ForEachCharacter, ReportsAFailedRead)
{
    const Walk walk = WalkWith([](char*, std::size_t) -> std::ptrdiff_t {
        errno = EIO;
        return -1;
    });
    EXPECT_EQ(walk.end.kind, Utf8End::Kind::ReadFailed);
    EXPECT_EQ(walk.end.error, EIO);
}

} // namespace
} // namespace quwei::codepage
