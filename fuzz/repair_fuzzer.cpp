// SPDX-License-Identifier: MIT
// `quwei repair` on any bytes as standard input, in any of its forms: what it writes is valid
// UTF-8, it refuses exactly the ill-formed inputs, a text it leaves alone comes out byte for byte,
// and the repairer's own reading of a valid line is well-formed UTF-16, each character it rebuilt
// standing in it where it says.
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string_view>

#include <unicode/utf16.h>

#include "cli/quwei.h"
#include "cli/repair.h"
#include "fuzz_support.h"
#include "repair/repair.h"

namespace {

using namespace quwei;
using fuzz::Require;

constexpr std::array kForms{cli::RepairForm::Text, cli::RepairForm::Explain, cli::RepairForm::Json};
constexpr std::array kGuesses{repair::Guess::Rebuild, repair::Guess::Mark};

bool IsWellFormed(std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (U16_IS_LEAD(text[i]) && i + 1 < text.size() && U16_IS_TRAIL(text[i + 1]))
            ++i;
        else if (U16_IS_SURROGATE(text[i]))
            return false;
    }
    return true;
}

// Whether the character at the column (counting from 1) of the text is `c`.
bool StandsAt(std::u16string_view text, std::size_t column, char32_t c)
{
    std::size_t i = 0;
    for (std::size_t at = 1; i < text.size() && at < column; ++at)
        i += U16_IS_LEAD(text[i]) && i + 1 < text.size() ? 2 : 1;
    if (i >= text.size())
        return false;
    UChar32 found = 0;
    U16_NEXT(text.data(), i, text.size(), found);
    return static_cast<char32_t>(found) == c;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const cli::RepairForm form = kForms[data[0] % kForms.size()];
    const repair::Guess guess = kGuesses[data[0] / kForms.size() % kGuesses.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::Repair({}, form, guess, fuzz::PieceInput(bytes, data[0]), out, err);
    const bool valid = fuzz::IsUtf8(bytes);
    Require((code == cli::kExitUsage) == !valid, "repair refused valid UTF-8 or took ill-formed UTF-8");
    Require(fuzz::IsUtf8(out.str()), "repair wrote ill-formed UTF-8");
    Require(form != cli::RepairForm::Text || code != cli::kExitLooksRight || out.str() == bytes,
            "a text that looked right did not come out as it went in");

    if (valid && bytes.find('\n') == std::string_view::npos) {
        repair::Repairer repairer(guess);
        const repair::LineRepair line = repairer.Repair(*codepage::Utf8ToUtf16(bytes));
        Require(IsWellFormed(line.chosen.text), "the repaired line is ill-formed UTF-16");
        Require(guess == repair::Guess::Rebuild || line.rebuilt.empty(), "a line was rebuilt without guessing");
        for (const repair::RebuiltCharacter& rebuilt : line.rebuilt)
            Require(StandsAt(line.chosen.text, rebuilt.column, rebuilt.c), "a rebuilt character is not where it says");
        for (const repair::Candidate& candidate : line.alternatives)
            Require(IsWellFormed(candidate.text), "an alternative reading is ill-formed UTF-16");
    }
    return 0;
}
