// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>

#include "conversion/conversions.h"
#include "conversion/fillfields.h"
#include "support/field_fixture.h"
#include "support/outcome_check.h"

namespace quwei::testing_support {
namespace {

// The check must catch each way a conversion can go wrong, or fuzzing and soaking prove nothing.
struct Spoiled {
    const char* name;
    // Changes the fields in place, on a copy made for each case.
    std::function<void(FieldTexts&)> spoil;
};

TEST(FaultAfterConversion, AcceptsARealConversionAndCatchesEachSpoiledOne)
{
    FieldTexts before = Untouched();
    before.texts[Index(Field::Edit7)] = "188";
    FieldTexts filled = before;
    // Fills the other fields from Edit7. An assertion, because each spoiled case below starts from
    // this result.
    ASSERT_EQ(ConvertDecimal(filled), Outcome::Filled);
    EXPECT_EQ(FaultAfterConversion(before, filled, kDecimalSources), std::nullopt);
    // Fields left wholly unchanged also count as no fault.
    EXPECT_EQ(FaultAfterConversion(before, before, kDecimalSources), std::nullopt);

    const std::vector<Spoiled> spoiled{
        {"one field of another cell", [](FieldTexts& f) { f.texts[Index(Field::Edit2)] = "02"; }},
        {"a lower-case digit", [](FieldTexts& f) { f.texts[Index(Field::Edit4)] = "a3"; }},
        {"the source rewritten", [](FieldTexts& f) { f.texts[Index(Field::Edit7)] = "0188"; }},
        {"a message as well", [](FieldTexts& f) { f.messages.push_back("!"); }},
        {"two messages", [](FieldTexts& f) { f.messages = {"!", "!"}; }},
    };
    for (const Spoiled& s : spoiled) {
        // A new copy each time, so one case's damage cannot be what gets the next one caught.
        FieldTexts after = filled;
        s.spoil(after);
        EXPECT_NE(FaultAfterConversion(before, after, kDecimalSources), std::nullopt) << s.name;
    }
}

TEST(FaultInFilledFields, ReadsTheCellFromTheLettersWhenTheDecimalIsTheSource)
{
    FieldTexts before = Untouched();
    FieldTexts after = before;
    // The last cell of a 94 by 94 table counted from zero: 93 * 94 + 93 = 8835.
    FillFields(after, 8835, Cell{94, 94}, kDecimalSources);
    EXPECT_EQ(FaultInFilledFields(before, after, kDecimalSources), std::nullopt);
    // Taken as base-26 digits with A as 0, NBW is 13 * 676 + 1 * 26 + 22 = 8836, one more than the
    // number filled in.
    after.texts[Index(Field::Edit5)] = "NBW";
    EXPECT_NE(FaultInFilledFields(before, after, kDecimalSources), std::nullopt);
}

} // namespace
} // namespace quwei::testing_support
