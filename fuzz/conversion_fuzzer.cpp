// SPDX-License-Identifier: MIT
// Runs one conversion on field texts made of the input and checks what it did: one message and
// nothing written, nothing at all, or every field but the sources filled for one cell.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "conversion/conversions.h"
#include "support/outcome_check.h"

namespace {

using namespace quwei;

// The first byte picks the conversion; the rest, split at line feeds, are the texts of
// Edit1 to Edit10, so that the fields the conversion does not read hold something too.
FieldTexts FieldsOf(std::string_view input)
{
    FieldTexts fields;
    for (std::size_t i = 0; i < kFieldCount && !input.empty(); ++i) {
        const std::size_t end = input.find('\n');
        fields.texts[i] = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    return fields;
}

void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Conversion& conversion = kConversions[data[0] % kConversions.size()];
    const FieldTexts before = FieldsOf({reinterpret_cast<const char*>(data) + 1, size - 1});
    FieldTexts after = before;

    const Outcome outcome = conversion.run(after);

    const bool unchanged = after.texts == before.texts;
    switch (outcome) {
    case Outcome::Rejected:
        if (after.messages.size() != 1 || !unchanged)
            Fail("rejected", "not exactly one message with nothing written");
        break;
    case Outcome::NoCell:
        if (!after.messages.empty() || !unchanged)
            Fail("no cell", "a message shown or a field written");
        break;
    case Outcome::Filled:
        if (!after.messages.empty())
            Fail("filled", "a message shown");
        if (const auto fault = testing_support::FaultInFilledFields(before, after, conversion.sources))
            Fail("filled", *fault);
        // The same click again finds the same cell and changes nothing more.
        FieldTexts again = after;
        if (conversion.run(again) != Outcome::Filled || again.texts != after.texts)
            Fail("filled", "a second run gave other fields");
        break;
    }
    return 0;
}
