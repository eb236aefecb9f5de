// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "conversion/conversions.h"
#include "conversion/fillfields.h"
#include "support/field_fixture.h"

namespace quwei {
namespace {

using testing_support::CellTexts;
using testing_support::Cp936;
using testing_support::Untouched;

// Records the order of writes as well as the texts.
class WriteLog final : public FieldSet {
public:
    std::string Text(Field field) const override { return fields.Text(field); }
    void SetText(Field field, std::string_view text) override
    {
        // Logged only when a write is made, so a field that FillFields skips leaves no entry,
        // while the text goes on to the inner fields where its value can be checked.
        written.push_back(field);
        fields.SetText(field, text);
    }
    void ShowMessage(std::string_view text) override { fields.ShowMessage(text); }

    // Starts from marker texts, so a skipped field still shows its marker, as Edit6 does below
    // with "untouched 6".
    FieldTexts fields = Untouched();
    std::vector<Field> written;
};

TEST(FillFields, WritesTheCellOfTheFullWidthExclamationMarkAroundTheCharacterField)
{
    WriteLog log;
    FillFields(log, 188, Cell{3, 1}, kCharacterSources);

    using enum Field;
    EXPECT_EQ(log.written, (std::vector{Edit1, Edit2, Edit4, Edit3, Edit5, Edit7, Edit8, Edit9, Edit10}));
    // Row 3 and cell 1 each plus A0 give the bytes A3 and A1. 188 is 0 * 676 + 7 * 26 + 6, which
    // gives the digits 00, 07, 06 and, counted from A, the letters AHG.
    const std::array<std::string, kFieldCount> expected{
        "03", "01", "A1", "A3", "AHG", "untouched 6", "188", "00", "07", "06"};
    EXPECT_EQ(log.fields.texts, expected);
    EXPECT_TRUE(log.fields.messages.empty());
}

TEST(FillFields, WritesTheFirstCell)
{
    FieldTexts fields;
    // An empty list of sources leaves nothing out, so the character field Edit6 is written too,
    // here with the ideographic space of cell 1, 1.
    FillFields(fields, 0, Cell{1, 1}, {});
    EXPECT_EQ(fields.texts, CellTexts(1, 1));
    EXPECT_EQ(fields.texts[Index(Field::Edit5)], "AAA");
    EXPECT_EQ(fields.texts[Index(Field::Edit7)], "0");
    EXPECT_EQ(fields.texts[Index(Field::Edit6)], Cp936("　"));
}

TEST(FillFields, SkipsExactlyTheSourcesOfEachConversion)
{
    for (const Conversion& conversion : kConversions) {
        FieldTexts fields = Untouched();
        const FieldTexts before = fields;
        FillFields(fields, 8835, Cell{94, 94}, conversion.sources);
        const std::array<std::string, kFieldCount> last = CellTexts(94, 94);
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            SCOPED_TRACE("Edit" + std::to_string(i + 1));
            const bool source = std::ranges::find(conversion.sources, static_cast<Field>(i)) !=
                                conversion.sources.end();
            // A source must keep the text it had before the call, and every other field must hold
            // that of the last cell, whose number is 93 * 94 + 93 = 8835.
            EXPECT_EQ(fields.texts[i], source ? before.texts[i] : last[i]);
        }
    }
}

} // namespace
} // namespace quwei
