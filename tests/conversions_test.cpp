// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "conversion/conversions.h"
#include "support/field_fixture.h"
#include "support/param_name.h"

namespace quwei {
namespace {

using testing_support::CellTexts;
using testing_support::Cp936;
using testing_support::ByName;
using testing_support::Untouched;

// Runs the conversions between the notations of one cell in a 94 by 94 character grid and checks
// the outcome, the messages and the fields written. Three parameterized suites cover the outcomes
// Filled, Rejected and NoCell: each seeds a field set through UntouchedWith, keeps a copy, runs
// the conversion on the set in place and compares the result with that copy or with CellTexts. A
// last test drives the entries of kConversions over the whole grid. CellTexts supplies the
// expected contents, so a small test pins it to known characters.
struct Input {
    Field field;
    std::string bytes;
};

// Starts from the texts of Untouched and overwrites just the listed fields, so a field that a
// conversion fails to write, or writes when it must not, shows up in the comparison. If a field
// were listed twice, the later entry would win.
FieldTexts UntouchedWith(const std::vector<Input>& inputs)
{
    FieldTexts fields = Untouched();
    for (const Input& input : inputs)
        fields.texts[Index(input.field)] = input.bytes;
    return fields;
}

using enum Field;

// ---- Conversions that find a cell: every field but the sources now describes it.

struct FilledCase {
    // Passed to gtest as the test name, which has to be unique within an instantiation and made of
    // letters, digits and underscores.
    std::string name;
    Outcome (*run)(FieldSet&);
    std::vector<Input> inputs;
    // Row and cell count from 1 to 94 in decimal, while the inputs are mostly hexadecimal: the
    // text "10" in Edit1 is row 16.
    int row;
    int cell;
};

class FilledTest : public testing::TestWithParam<FilledCase> {};

TEST_P(FilledTest, WritesEveryFieldButTheSources)
{
    const FilledCase& c = GetParam();
    FieldTexts fields = UntouchedWith(c.inputs);
    // The conversion changes the set in place, so the copy has to be taken before the call.
    const FieldTexts before = fields;

    EXPECT_EQ(c.run(fields), Outcome::Filled);

    EXPECT_TRUE(fields.messages.empty());
    const std::array<std::string, kFieldCount> expected = CellTexts(c.row, c.cell);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        // Array index 0 belongs to Edit1, hence the + 1 in the trace.
        SCOPED_TRACE("Edit" + std::to_string(i + 1));
        // A source keeps exactly what was typed, even when that is not the usual spelling: " 188"
        // and "AHGX" must survive, although the cell itself has one canonical text per field.
        const bool source = std::ranges::any_of(c.inputs, [&](const Input& in) { return Index(in.field) == i; });
        EXPECT_EQ(fields.texts[i], source ? before.texts[i] : expected[i]);
    }
}

// The notations meet in a sequence number, (row - 1) * 94 + (cell - 1). Row 3, cell 1 is 188,
// which is BC in hexadecimal, AHG in base 26 (7 * 26 + 6) and 00 07 06 as three base-26 digits
// written in hexadecimal. The last cell is 93 * 94 + 93 = 8835, or NBV: 13 * 676 + 1 * 26 + 21.
// Internal codes add A0 to row and cell, with the row's byte in Edit4 and the cell's in Edit3, so
// B0 A1 is row 16, cell 1.
INSTANTIATE_TEST_SUITE_P(
    Conversions, FilledTest,
    testing::ValuesIn(std::vector<FilledCase>{
        {"RowCell_0301", ConvertRowCell, {{Edit1, "03"}, {Edit2, "01"}}, 3, 1},
        {"RowCell_1001", ConvertRowCell, {{Edit1, "10"}, {Edit2, "01"}}, 16, 1},
        {"RowCell_0101", ConvertRowCell, {{Edit1, "01"}, {Edit2, "01"}}, 1, 1},
        {"RowCell_5E5E", ConvertRowCell, {{Edit1, "5E"}, {Edit2, "5E"}}, 94, 94},
        {"Euc_A1A1", ConvertInternalCode, {{Edit4, "A1"}, {Edit3, "A1"}}, 1, 1},
        {"Euc_B0A1", ConvertInternalCode, {{Edit4, "B0"}, {Edit3, "A1"}}, 16, 1},
        {"Euc_FEFE", ConvertInternalCode, {{Edit4, "FE"}, {Edit3, "FE"}}, 94, 94},
        {"Char_FullWidthExclamation", ConvertCharacter, {{Edit6, Cp936("！")}}, 3, 1},
        {"Char_A", ConvertCharacter, {{Edit6, Cp936("啊")}}, 16, 1},
        {"Char_LastCell", ConvertCharacter, {{Edit6, "\xFE\xFE"}}, 94, 94},
        {"Decimal_188", ConvertDecimal, {{Edit7, "188"}}, 3, 1},
        {"Decimal_LeadingBlank", ConvertDecimal, {{Edit7, " 188"}}, 3, 1},
        {"Decimal_DollarHex", ConvertDecimal, {{Edit7, "$BC"}}, 3, 1},
        {"Decimal_0xHex", ConvertDecimal, {{Edit7, "0xBC"}}, 3, 1},
        {"Decimal_Plus", ConvertDecimal, {{Edit7, "+188"}}, 3, 1},
        {"Decimal_0", ConvertDecimal, {{Edit7, "0"}}, 1, 1},
        {"Decimal_8835", ConvertDecimal, {{Edit7, "8835"}}, 94, 94},
        {"Letters_AHG", ConvertLetters, {{Edit5, "AHG"}}, 3, 1},
        {"Letters_TrailingIgnored", ConvertLetters, {{Edit5, "AHGX"}}, 3, 1},
        {"Letters_AAA", ConvertLetters, {{Edit5, "AAA"}}, 1, 1},
        {"Letters_NBV", ConvertLetters, {{Edit5, "NBV"}}, 94, 94},
        {"Digits_000706", ConvertDigits, {{Edit8, "00"}, {Edit9, "07"}, {Edit10, "06"}}, 3, 1},
        {"Digits_000000", ConvertDigits, {{Edit8, "00"}, {Edit9, "00"}, {Edit10, "00"}}, 1, 1},
        {"Digits_0D0115", ConvertDigits, {{Edit8, "0D"}, {Edit9, "01"}, {Edit10, "15"}}, 94, 94},
    }),
    ByName{});

// The other tests trust CellTexts for their expectations, so it is held here against literals that
// do not come from it.
TEST(CellTexts, NameTheCharactersUsersKnow)
{
    EXPECT_EQ(CellTexts(3, 1)[Index(Edit6)], Cp936("！"));
    EXPECT_EQ(CellTexts(16, 1)[Index(Edit6)], Cp936("啊"));
    EXPECT_EQ(CellTexts(94, 94)[Index(Edit5)], "NBV");
}

// ---- Conversions that reject their input: exactly one message, nothing written.

struct RejectedCase {
    std::string name;
    Outcome (*run)(FieldSet&);
    std::vector<Input> inputs;
    std::string message; // as text
};

class RejectedTest : public testing::TestWithParam<RejectedCase> {};

// Comparing all texts, sources included, shows that a rejected conversion neither clears nor
// normalizes what was typed.
TEST_P(RejectedTest, ShowsOneMessageAndWritesNothing)
{
    const RejectedCase& c = GetParam();
    FieldTexts fields = UntouchedWith(c.inputs);
    const FieldTexts before = fields;

    EXPECT_EQ(c.run(fields), Outcome::Rejected);

    // Messages are compared as code page 936 bytes, and the whole vector is compared, so a second
    // message fails the test as much as a missing one.
    EXPECT_EQ(fields.messages, std::vector{Cp936(c.message)});
    EXPECT_EQ(fields.texts, before.texts);
}

// The three form errors shared by the hexadecimal fields: a length other than two, lower-case
// letters, and characters that are not hexadecimal.
const std::string kLength = "长度不对，只能是两个!";
const std::string kLower = "字母小写了，需要大写!";
const std::string kNotHex = "非16进制数据!";
// Shared by the character and decimal tables, since both arrive at a sequence number that must
// stay below 94 * 94 = 8836.
const std::string kTooLarge8836 = "顺序号太大，找不到相应汉字(必须小于8836)";

// Several cases hold two errors at once to fix the order of the checks. The form of both fields
// comes before either range (5F with zz reports zz), the row's range before the cell's (FF with FF
// reports the row), and both ranges before the test for row 00 (00 with 5F reports the cell).
INSTANTIATE_TEST_SUITE_P(
    RowCell, RejectedTest,
    testing::ValuesIn(std::vector<RejectedCase>{
        {"RowAbove5E", ConvertRowCell, {{Edit1, "5F"}, {Edit2, "01"}}, "区码不能大于5E!"},
        {"CellAbove5E", ConvertRowCell, {{Edit1, "01"}, {Edit2, "5F"}}, "位码不能大于5E!"},
        {"RowCheckedBeforeCell", ConvertRowCell, {{Edit1, "FF"}, {Edit2, "FF"}}, "区码不能大于5E!"},
        {"RangeBeforeZeroRow", ConvertRowCell, {{Edit1, "00"}, {Edit2, "5F"}}, "位码不能大于5E!"},
        {"CellFormBeforeRowRange", ConvertRowCell, {{Edit1, "5F"}, {Edit2, "zz"}}, kNotHex},
        {"RowLowerCase", ConvertRowCell, {{Edit1, "5e"}, {Edit2, "01"}}, kLower},
        {"RowEmpty", ConvertRowCell, {{Edit1, ""}, {Edit2, "01"}}, kLength},
        {"CellEmpty", ConvertRowCell, {{Edit1, "01"}, {Edit2, ""}}, kLength},
        {"RowHanzi", ConvertRowCell, {{Edit1, Cp936("啊")}, {Edit2, "01"}}, kNotHex},
    }),
    ByName{});

// An upper-case FF in either byte is reported before the form of the other one is looked at, so it
// wins over an empty or lower-case partner. A lower-case ff does not match that early check and
// falls through to the lower-case message.
INSTANTIATE_TEST_SUITE_P(
    InternalCode, RejectedTest,
    testing::ValuesIn(std::vector<RejectedCase>{
        {"HighFFOtherEmpty", ConvertInternalCode, {{Edit4, "FF"}, {Edit3, ""}}, "内码不能大于FE!"},
        {"LowFFOtherEmpty", ConvertInternalCode, {{Edit4, ""}, {Edit3, "FF"}}, "内码不能大于FE!"},
        {"LowFFOtherLowerCase", ConvertInternalCode, {{Edit4, "ff"}, {Edit3, "FF"}}, "内码不能大于FE!"},
        {"LowerCaseFFIsNotCaught", ConvertInternalCode, {{Edit4, "ff"}, {Edit3, "A1"}}, kLower},
        {"HighNotHex", ConvertInternalCode, {{Edit4, "G1"}, {Edit3, "A1"}}, kNotHex},
        {"LowTooLong", ConvertInternalCode, {{Edit4, "B0"}, {Edit3, "A1 "}}, kLength},
    }),
    ByName{});

// The first byte is judged before the length: a letter followed by a hanzi is no hanzi, while a
// hanzi followed by a letter is one too many. The length in turn comes before the range, as three
// FF bytes show. Counted from A1, both FF A1 (94 * 94 + 0) and FE FF (93 * 94 + 94) give 8836, one
// past the last cell.
INSTANTIATE_TEST_SUITE_P(
    Character, RejectedTest,
    testing::ValuesIn(std::vector<RejectedCase>{
        {"Empty", ConvertCharacter, {{Edit6, ""}}, "非汉字!"},
        {"OneLetter", ConvertCharacter, {{Edit6, "a"}}, "非汉字!"},
        {"TwoLetters", ConvertCharacter, {{Edit6, "ab"}}, "非汉字!"},
        {"OneByte", ConvertCharacter, {{Edit6, "\xB0"}}, "非汉字!"},
        {"LetterThenHanzi", ConvertCharacter, {{Edit6, Cp936("a啊")}}, "非汉字!"},
        {"GbkOnly", ConvertCharacter, {{Edit6, Cp936("丂")}}, "非汉字!"},
        {"NotInCodePage", ConvertCharacter, {{Edit6, Cp936("😀")}}, "非汉字!"},
        {"HanziThenLetter", ConvertCharacter, {{Edit6, Cp936("啊a")}}, "只能输入一个汉字!"},
        {"TwoHanzi", ConvertCharacter, {{Edit6, Cp936("啊啊")}}, "只能输入一个汉字!"},
        {"LengthBeforeRange", ConvertCharacter, {{Edit6, "\xFF\xFF\xFF"}}, "只能输入一个汉字!"},
        {"FirstByteFF", ConvertCharacter, {{Edit6, "\xFF\xA1"}}, kTooLarge8836},
        {"FEThenFF", ConvertCharacter, {{Edit6, "\xFE\xFF"}}, kTooLarge8836},
    }),
    ByName{});

// The number is read as a signed 32-bit integer. 2147483647 still fits and is merely too large,
// but 2147483648 does not fit and counts as malformed. A trailing blank is an error although a
// leading one is accepted.
INSTANTIATE_TEST_SUITE_P(
    Decimal, RejectedTest,
    testing::ValuesIn(std::vector<RejectedCase>{
        {"8836", ConvertDecimal, {{Edit7, "8836"}}, kTooLarge8836},
        {"Int32Max", ConvertDecimal, {{Edit7, "2147483647"}}, kTooLarge8836},
        {"Empty", ConvertDecimal, {{Edit7, ""}}, "十进制数据有误!"},
        {"TrailingLetter", ConvertDecimal, {{Edit7, "12a"}}, "十进制数据有误!"},
        {"TrailingBlank", ConvertDecimal, {{Edit7, "188 "}}, "十进制数据有误!"},
        {"OutOfRange", ConvertDecimal, {{Edit7, "2147483648"}}, "十进制数据有误!"},
        {"Hanzi", ConvertDecimal, {{Edit7, Cp936("一")}}, "十进制数据有误!"},
    }),
    ByName{});

const std::string kBadLetters = "26进制数据有误,有效值范围A~Z!";

// NBW is 8836, the first value past the grid. Fewer than three letters are an error, whereas a
// fourth character is ignored, as the filled cases show.
INSTANTIATE_TEST_SUITE_P(
    Letters, RejectedTest,
    testing::ValuesIn(std::vector<RejectedCase>{
        {"LowerCase", ConvertLetters, {{Edit5, "ahg"}}, kBadLetters},
        {"TwoLetters", ConvertLetters, {{Edit5, "AH"}}, kBadLetters},
        {"Digit", ConvertLetters, {{Edit5, "A1G"}}, kBadLetters},
        {"Empty", ConvertLetters, {{Edit5, ""}}, kBadLetters},
        {"Hanzi", ConvertLetters, {{Edit5, Cp936("啊A")}}, kBadLetters},
        {"NBW", ConvertLetters, {{Edit5, "NBW"}}, "顺序号太大，找不到相应汉字(必须小于NBV)"},
        {"ZZZ", ConvertLetters, {{Edit5, "ZZZ"}}, "顺序号太大，找不到相应汉字(必须小于NBV)"},
    }),
    ByName{});

// Each part is one base-26 digit, so 1A (26) is the first value refused. The forms of all three
// parts are checked in field order before any range: 1A, 00, zz reports zz. 0D 01 16 has valid
// digits but amounts to 8836.
INSTANTIATE_TEST_SUITE_P(
    Digits, RejectedTest,
    testing::ValuesIn(std::vector<RejectedCase>{
        {"FirstAbove25", ConvertDigits, {{Edit8, "1A"}, {Edit9, "00"}, {Edit10, "00"}}, "必须小于1A!"},
        {"SecondAbove25", ConvertDigits, {{Edit8, "00"}, {Edit9, "1A"}, {Edit10, "00"}}, "必须小于1A!"},
        {"ThirdAbove25", ConvertDigits, {{Edit8, "00"}, {Edit9, "00"}, {Edit10, "1A"}}, "必须小于1A!"},
        {"PastLastCell", ConvertDigits, {{Edit8, "0D"}, {Edit9, "01"}, {Edit10, "16"}},
         "顺序号太大，找不到相应汉字(必须小于0D 01 15)"},
        {"FirstLowerCase", ConvertDigits, {{Edit8, "0d"}, {Edit9, "01"}, {Edit10, "15"}}, kLower},
        {"SecondEmptyBeforeThirdBad", ConvertDigits, {{Edit8, "00"}, {Edit9, ""}, {Edit10, "zz"}}, kLength},
        {"FormOfAllBeforeRange", ConvertDigits, {{Edit8, "1A"}, {Edit9, "00"}, {Edit10, "zz"}}, kNotHex},
    }),
    ByName{});

// ---- Codes that name no cell: neither a message nor a change.

struct NoCellCase {
    std::string name;
    Outcome (*run)(FieldSet&);
    std::vector<Input> inputs;
};

class NoCellTest : public testing::TestWithParam<NoCellCase> {};

// Unlike a rejection, this outcome stays silent, so the returned value is the sole sign that the
// input was well formed but named nothing.
TEST_P(NoCellTest, ChangesNothingAndSaysNothing)
{
    const NoCellCase& c = GetParam();
    FieldTexts fields = UntouchedWith(c.inputs);
    const FieldTexts before = fields;

    EXPECT_EQ(c.run(fields), Outcome::NoCell);

    EXPECT_TRUE(fields.messages.empty());
    EXPECT_EQ(fields.texts, before.texts);
}

// These inputs pass the form and upper-limit checks and fall below the grid. The lower bound has
// to be tested on row and cell separately, because the sequence number can hide it: B0 00 would
// give 15 * 94 - 161 = 1249, which is row 14, cell 28. Negative decimals parse correctly and end
// here too, down to the smallest 32-bit value.
INSTANTIATE_TEST_SUITE_P(
    Conversions, NoCellTest,
    testing::ValuesIn(std::vector<NoCellCase>{
        {"RowCell_Row00", ConvertRowCell, {{Edit1, "00"}, {Edit2, "01"}}},
        {"RowCell_Row00Cell5E", ConvertRowCell, {{Edit1, "00"}, {Edit2, "5E"}}},
        {"RowCell_Row00Cell00", ConvertRowCell, {{Edit1, "00"}, {Edit2, "00"}}},
        // Would otherwise show row 01, cell 5E while the fields still read 02 00.
        {"RowCell_Cell00", ConvertRowCell, {{Edit1, "02"}, {Edit2, "00"}}},
        {"RowCell_LastRowCell00", ConvertRowCell, {{Edit1, "5E"}, {Edit2, "00"}}},
        {"Euc_HighA0", ConvertInternalCode, {{Edit4, "A0"}, {Edit3, "A1"}}},
        {"Euc_High00", ConvertInternalCode, {{Edit4, "00"}, {Edit3, "00"}}},
        // Would otherwise land on an unrelated cell of row 0E.
        {"Euc_LowBelowA1", ConvertInternalCode, {{Edit4, "B0"}, {Edit3, "00"}}},
        {"Euc_LowA0", ConvertInternalCode, {{Edit4, "B0"}, {Edit3, "A0"}}},
        {"Decimal_Minus1", ConvertDecimal, {{Edit7, "-1"}}},
        {"Decimal_Int32Min", ConvertDecimal, {{Edit7, "-2147483648"}}},
        {"Decimal_NegativeHex", ConvertDecimal, {{Edit7, "-$BC"}}},
    }),
    ByName{});

// ---- Every cell of the grid, from each of its notations.

TEST(WholeGrid, EveryConversionFromEveryCellGivesTheSameTenFields)
{
    // The bounds include both ends, which makes 8836 cells, each run through every entry of
    // kConversions.
    for (int row = 1; row <= 94; ++row) {
        for (int cell = 1; cell <= 94; ++cell) {
            const std::array<std::string, kFieldCount> expected = CellTexts(row, cell);
            for (std::size_t k = 0; k < kConversions.size(); ++k) {
                // A fresh set for each conversion keeps the results of one from being taken for
                // the output of the next.
                FieldTexts fields = Untouched();
                for (Field source : kConversions[k].sources)
                    fields.texts[Index(source)] = expected[Index(source)];

                const Outcome outcome = kConversions[k].run(fields);

                ASSERT_EQ(outcome, Outcome::Filled) << "row " << row << ", cell " << cell << ", conversion " << k;
                ASSERT_TRUE(fields.messages.empty());
                // The sources were seeded with the expected texts, so here the whole array can be
                // compared without leaving them out. ASSERT stops at the first bad cell instead of
                // printing thousands of failures.
                ASSERT_EQ(fields.texts, expected) << "row " << row << ", cell " << cell << ", conversion " << k;
            }
        }
    }
}

} // namespace
} // namespace quwei
