// SPDX-License-Identifier: MIT
// The values of `show --pinyin`, `--radical`, `--strokes` and `--telegraph`, as typed, and the look-up they make:
// a value read is in range and, written plainly, reads back the same; what GB 2312 gives is among
// what code page 936 gives.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "character/description.h"
#include "dictionary/dictionary.h"
#include "dictionary/lookup.h"
#include "fuzz_support.h"

namespace {

using namespace quwei;
using fuzz::Require;

// The syllable as a tone number writes it: zhong1, lv0, zhong.
std::string Plain(const dictionary::Syllable& syllable)
{
    return syllable.letters + (syllable.tone ? std::to_string(*syllable.tone) : "");
}

std::string Plain(const dictionary::RadicalNumber& radical)
{
    return std::to_string(radical.radical) + (radical.simplified ? "'" : "");
}

std::string FourDigits(int code)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", code);
    return digits;
}

// Whether the code is among the codes, four digits each with blanks between.
bool AmongCodes(const std::string& codes, const std::string& code)
{
    for (std::size_t at = 0; at < codes.size(); at += 5) {
        if (codes.compare(at, 4, code) == 0)
            return true;
    }
    return false;
}

void CheckSyllable(std::string_view text, dictionary::Query& query)
{
    const std::optional<dictionary::Syllable> syllable = dictionary::ReadSyllable(text);
    if (!syllable)
        return;
    Require(!syllable->letters.empty(), "a syllable without letters");
    Require(!syllable->tone || (*syllable->tone >= 0 && *syllable->tone <= 4), "a tone outside 0 to 4");
    const std::optional<dictionary::Syllable> again = dictionary::ReadSyllable(Plain(*syllable));
    Require(again && again->letters == syllable->letters && again->tone == syllable->tone,
            "a syllable written with its tone number reads back otherwise");
    query.syllable = syllable;
}

void CheckRadical(std::string_view text, dictionary::Query& query)
{
    const std::optional<dictionary::RadicalNumber> radical = dictionary::ReadRadical(text);
    if (!radical)
        return;
    Require(radical->radical >= 1 && radical->radical <= 214, "a radical outside 1 to 214");
    const std::optional<dictionary::RadicalNumber> again = dictionary::ReadRadical(Plain(*radical));
    Require(again && again->radical == radical->radical && again->simplified == radical->simplified,
            "a radical written as its number reads back otherwise");
    query.radical = radical;
}

void CheckStrokes(std::string_view text, dictionary::Query& query)
{
    const std::optional<int> strokes = dictionary::ReadStrokes(text);
    if (!strokes)
        return;
    Require(*strokes >= 0 && *strokes <= 99, "strokes outside 0 to 99");
    Require(dictionary::ReadStrokes(std::to_string(*strokes)) == strokes, "strokes written plainly read back otherwise");
    query.strokes = strokes;
}

void CheckTelegraph(std::string_view text, dictionary::Query& query)
{
    const std::optional<int> code = dictionary::ReadTelegraph(text);
    if (!code)
        return;
    Require(*code >= 0 && *code <= 9999, "a telegraph code outside 0000 to 9999");
    Require(text == FourDigits(*code), "a telegraph code reads otherwise than its four digits");
    query.telegraph = code;
}

} // namespace

// The bytes, split at line feeds, are the pinyin, the radical, the strokes and the telegraph
// code; an empty value is one not given.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> values;
    while (values.size() < 4) {
        const std::size_t end = input.find('\n');
        values.push_back(input.substr(0, end));
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    dictionary::Query query;
    CheckSyllable(values[0], query);
    CheckRadical(values[1], query);
    CheckStrokes(values[2], query);
    CheckTelegraph(values[3], query);

    // With nothing asked, every character is selected: nothing to learn, and slow.
    if (!query.syllable && !query.radical && !query.strokes && !query.telegraph)
        return 0;
    const dictionary::Selection selection(query);
    const std::vector<codepage::GridCharacter> inGb2312 = character::Select(selection, codepage::Charset::Gb2312);
    const std::vector<codepage::GridCharacter> inCp936 = character::Select(selection, codepage::Charset::Cp936);
    std::vector<char32_t> wider;
    for (const codepage::GridCharacter& found : inCp936)
        wider.push_back(found.c);
    std::ranges::sort(wider);
    for (const codepage::GridCharacter& found : inGb2312) {
        Require(selection.Matches(found.c), "a character found does not match");
        Require(std::ranges::binary_search(wider, found.c), "GB 2312 gave a character that code page 936 did not");
        if (query.telegraph) {
            const dictionary::Telegraph codes = dictionary::FactsOf(found.c).telegraph;
            const std::string code = FourDigits(*query.telegraph);
            Require(AmongCodes(codes.mainland, code) || AmongCodes(codes.taiwan, code),
                    "a character found by a telegraph code has not that code");
        }
    }
    return 0;
}
