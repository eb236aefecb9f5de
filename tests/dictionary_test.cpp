// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "codepage/utf8.h"
#include "dictionary/dictionary.h"
#include "dictionary/lookup.h"
#include "dictionary/model.h"
#include "support/param_name.h"

// The table against the Unihan files themselves, read here with a reader of the test's own.
namespace quwei::dictionary {
namespace {

using Fields = std::map<std::string, std::string>;

// Checks the dictionary's compiled table and its look-ups against the Unihan source files.
// TheFiles loads those files once, and small helpers such as Readings, Radicals and Variants
// rebuild from the raw fields what FactsOf should return. For look-ups, Expected filters GB 2312's
// hanzi by the raw fields while Selected filters the same list through Selection, so the two
// vectors must agree in content and order. Further tests cover malformed queries, and the last two
// check the hanzi cost model, whose BackedOff shortcut has to agree with HanziCost.
struct Files {
    std::map<char32_t, Fields> unihan;
    std::map<std::string, char32_t> radicals; // number as Unihan writes it -> ideograph
};

// Runs a shell command and returns its output line by line. Only text ended by a line break is
// returned. A command that cannot start gives no lines, which shows up later as missing
// characters.
std::vector<std::string> Lines(const std::string& command)
{
    std::vector<std::string> lines;
    // The pipe has to be closed with pclose, not fclose. unique_ptr does not call its deleter on
    // null, so a failed popen needs no special care.
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    if (!pipe)
        return lines;
    std::string line;
    for (int c = std::fgetc(pipe.get()); c != EOF; c = std::fgetc(pipe.get())) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        lines.push_back(line);
        line.clear();
    }
    return lines;
}

// Empty pieces are dropped, so repeated separators act as one and an empty text gives no words. A
// caller that checks the number of parts therefore counts non-empty ones.
std::vector<std::string> Words(const std::string& text, char separator = ' ')
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);) {
        if (!word.empty())
            words.push_back(word);
    }
    return words;
}

// Throws when the text does not start with a hexadecimal digit, so a misread file stops the test
// instead of yielding code point 0.
char32_t Hex(const std::string& digits) { return static_cast<char32_t>(std::stoul(digits, nullptr, 16)); }

// The function-local static is filled on the first call and shared by all tests in the process,
// because unpacking and parsing the files for each test would be slow.
const Files& TheFiles()
{
    static const Files files = [] {
        Files read;
        for (const char* part : {"Readings", "IRGSources", "Variants", "DictionaryLikeData", "OtherMappings"}) {
            for (const std::string& line :
                 Lines(std::string("bzcat " QUWEI_UNICODE_DIR "/Unihan_") + part + ".txt.bz2")) {
                const std::vector<std::string> parts = Words(line, '\t');
                // Data lines look like U+4E2D, a tab, the field name, a tab and the value; the
                // test skips comments and blank lines. Fields of one character from different
                // files gather in the same map.
                if (line.starts_with("U+") && parts.size() == 3)
                    read.unihan[Hex(parts[0].substr(2))][parts[1]] = parts[2];
            }
        }
        for (const std::string& line : Lines("cat " QUWEI_UNICODE_DIR "/CJKRadicals.txt")) {
            const std::vector<std::string> parts = Words(line, ';');
            // Splitting at the semicolon leaves a blank before the ideograph, which substr(1)
            // removes. The number stays text because 120 and 120' are different entries.
            if (!line.starts_with('#') && parts.size() == 3)
                read.radicals[parts[0]] = Hex(parts[2].substr(1));
        }
        return read;
    }();
    return files;
}

// An absent field reads as an empty string, which Words turns into an empty list, so callers need
// no separate case for it.
std::string Field(const Fields& fields, const std::string& name)
{
    const auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

// Rebuilds the order in which the table must list pinyin: the readings with frequency counts, most
// frequent first, then kMandarin, then the three dictionaries. A reading found in several sources
// keeps its first place.
std::vector<std::string> Readings(const Fields& fields)
{
    std::vector<std::pair<int, std::string>> counted;
    for (const std::string& item : Words(Field(fields, "kHanyuPinlu"))) {
        const std::size_t open = item.find('(');
        // An item has the form reading(count). stoi stops at the closing bracket, and the negative
        // sign makes an ascending sort put the largest count first: counts of 10 and 30 become -10
        // and -30, so the second reading leads.
        counted.emplace_back(-std::stoi(item.substr(open + 1)), item.substr(0, open));
    }
    // A stable sort on the count alone leaves readings of equal frequency in the order of the
    // file.
    std::ranges::stable_sort(counted, {}, &std::pair<int, std::string>::first);
    std::vector<std::string> all;
    for (const auto& [count, reading] : counted)
        all.push_back(reading);
    for (const std::string& reading : Words(Field(fields, "kMandarin")))
        all.push_back(reading);
    for (const char* field : {"kHanyuPinyin", "kXHC1983", "kTGHZ2013"}) {
        for (const std::string& group : Words(Field(fields, field))) {
            // A group is a place in the dictionary, a colon and readings parted by commas. Without
            // a colon, npos + 1 wraps to 0 and the whole group is read.
            for (const std::string& reading : Words(group.substr(group.find(':') + 1), ','))
                all.push_back(reading);
        }
    }
    std::vector<std::string> once;
    for (const std::string& reading : all) {
        if (std::ranges::find(once, reading) == once.end())
            once.push_back(reading);
    }
    return once;
}

// Splits a value such as 120'.3 into radical 120, the simplified mark and 3 residual strokes. The
// number keeps its apostrophe for the look-up in radicals, while stoi ignores it; at throws for a
// radical the radicals file does not list.
std::vector<RadicalStrokes> Radicals(const Fields& fields)
{
    std::vector<RadicalStrokes> radicals;
    for (const std::string& value : Words(Field(fields, "kRSUnicode"))) {
        const std::string number = value.substr(0, value.find('.'));
        radicals.push_back({std::stoi(number), number.ends_with('\''), std::stoi(value.substr(value.find('.') + 1)),
                            TheFiles().radicals.at(number)});
    }
    return radicals;
}

// Lists the variants in file order, without duplicates and without the character itself.
std::vector<char32_t> Variants(char32_t c, const Fields& fields, const std::string& field)
{
    std::vector<char32_t> variants;
    for (const std::string& value : Words(Field(fields, field))) {
        // A value may carry its sources after a <, as in U+5F35<k..., where the length is 6 - 2 =
        // 4. Without one, npos - 2 is still far beyond the end and substr takes the rest.
        const char32_t variant = Hex(value.substr(2, value.find('<') - 2));
        if (variant != c && std::ranges::find(variants, variant) == variants.end())
            variants.push_back(variant);
    }
    return variants;
}

// The 2013 table's first level is its 3,500 common characters, its second the next 3,000.
std::optional<Tgh> TghOf(const Fields& fields)
{
    const std::string value = Field(fields, "kTGH");
    if (value.empty())
        return std::nullopt;
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and so cannot stand
    // in a function that returns one.
    EXPECT_TRUE(value.starts_with("2013:")) << value;
    const int number = std::stoi(value.substr(value.find(':') + 1));
    return Tgh{number <= 3500 ? 1 : number <= 6500 ? 2 : 3, number};
}

// GB 2312's hanzi, in 区位码 order, as kGB0 places them.
std::vector<char32_t> Gb2312Hanzi()
{
    // The keys are four decimal digits, row then cell, so the map's text order is also the numeric
    // order of the cells: 1601 comes before 1602.
    std::map<std::string, char32_t> byCell;
    for (const auto& [c, fields] : TheFiles().unihan) {
        if (fields.contains("kGB0"))
            byCell[fields.at("kGB0")] = c;
    }
    std::vector<char32_t> hanzi;
    for (const auto& [cell, c] : byCell)
        hanzi.push_back(c);
    return hanzi;
}

TEST(Dictionary, EveryGb2312HanziHasTheReadingsRadicalStrokesAndVariantsOfTheFiles)
{
    const std::vector<char32_t> hanzi = Gb2312Hanzi();
    // The size of GB 2312's hanzi set. It also catches source files that could not be read, which
    // would otherwise leave the loop with nothing to check.
    ASSERT_EQ(hanzi.size(), 6763u);
    for (const char32_t c : hanzi) {
        SCOPED_TRACE(codepage::Utf8(c));
        const Fields& fields = TheFiles().unihan.at(c);
        const Facts facts = FactsOf(c);
        ASSERT_FALSE(facts.pinyin.empty());
        ASSERT_EQ(facts.pinyin, Readings(fields));
        ASSERT_EQ(facts.radicals, Radicals(fields));
        // The field may give more than one count; the table holds the first.
        ASSERT_EQ(facts.strokes, std::stoi(Words(fields.at("kTotalStrokes")).front()));
        ASSERT_EQ(facts.traditional, Variants(c, fields, "kTraditionalVariant"));
        ASSERT_EQ(facts.simplified, Variants(c, fields, "kSimplifiedVariant"));
    }
}

// Covers characters that lack some of the fields, so it also checks that a missing value comes out
// empty and not as a default such as 0 strokes.
TEST(Dictionary, EveryCodePointOfTheFilesHasAllItsFacts)
{
    for (const auto& [c, fields] : TheFiles().unihan) {
        SCOPED_TRACE(codepage::Utf8(c));
        const Facts facts = FactsOf(c);
        ASSERT_EQ(facts.pinyin, Readings(fields));
        ASSERT_EQ(facts.jyutping, Words(Field(fields, "kCantonese")));
        ASSERT_EQ(facts.radicals, Radicals(fields));
        const std::string strokes = Field(fields, "kTotalStrokes");
        ASSERT_EQ(facts.strokes, strokes.empty() ? std::nullopt : std::optional(std::stoi(Words(strokes).front())));
        ASSERT_EQ(facts.cangjie, Field(fields, "kCangjie"));
        ASSERT_EQ(facts.fourCorner, Field(fields, "kFourCornerCode"));
        ASSERT_EQ(facts.telegraph.mainland, Field(fields, "kMainlandTelegraph"));
        ASSERT_EQ(facts.telegraph.taiwan, Field(fields, "kTaiwanTelegraph"));
        ASSERT_EQ(facts.tgh, TghOf(fields));
        ASSERT_EQ(facts.definition, Field(fields, "kDefinition"));
        ASSERT_EQ(facts.traditional, Variants(c, fields, "kTraditionalVariant"));
        ASSERT_EQ(facts.simplified, Variants(c, fields, "kSimplifiedVariant"));
    }
}

// Punctuation, a letter, a blank, an emoji and a private-use character must give empty facts and
// not those of a neighbouring entry.
TEST(Dictionary, SaysNothingOfSymbols)
{
    for (const char32_t c : {U'！', U'a', U'\u3000', U'😀', U'\uE4C5'}) {
        const Facts facts = FactsOf(c);
        EXPECT_TRUE(facts.pinyin.empty() && facts.jyutping.empty() && facts.radicals.empty() && !facts.strokes &&
                    facts.cangjie.empty() && facts.fourCorner.empty() && facts.telegraph.mainland.empty() &&
                    facts.telegraph.taiwan.empty() && !facts.tgh && facts.definition.empty() &&
                    facts.traditional.empty() && facts.simplified.empty());
    }
}

// ---- Look-ups, over GB 2312's hanzi

std::vector<char32_t> Selected(const Query& query)
{
    // Built once from the query and then asked about each character.
    const Selection selection(query);
    std::vector<char32_t> selected;
    for (const char32_t c : Gb2312Hanzi()) {
        if (selection.Matches(c))
            selected.push_back(c);
    }
    return selected;
}

// The predicate sees the raw Unihan fields and never the table's facts, so a mistake in the table
// cannot slip into the expectation.
template <typename Predicate>
std::vector<char32_t> Expected(Predicate predicate)
{
    std::vector<char32_t> expected;
    for (const char32_t c : Gb2312Hanzi()) {
        if (predicate(TheFiles().unihan.at(c)))
            expected.push_back(c);
    }
    return expected;
}

struct SyllableCase {
    std::string name;
    std::vector<std::string> spellings;
    std::vector<std::string> readings; // a character matches when it has any of these
    std::vector<char32_t> among;       // some that must match
    std::vector<char32_t> notAmong;    // some that must not
};

class Syllables : public testing::TestWithParam<SyllableCase> {};

// All spellings of a case must select the same characters, namely those that have at least one of
// its readings in the files.
TEST_P(Syllables, SelectTheCharactersWithTheReading)
{
    const SyllableCase& test = GetParam();
    const std::vector<char32_t> expected = Expected([&](const Fields& fields) {
        const std::vector<std::string> readings = Readings(fields);
        return std::ranges::any_of(test.readings, [&](const std::string& r) { return std::ranges::find(readings, r) != readings.end(); });
    });
    // Guards against a mistyped reading in the case, which would let two empty lists compare
    // equal.
    ASSERT_FALSE(expected.empty());
    for (const std::string& spelling : test.spellings) {
        SCOPED_TRACE(spelling);
        const std::optional<Syllable> syllable = ReadSyllable(spelling);
        ASSERT_TRUE(syllable);
        const std::vector<char32_t> selected = Selected({syllable, std::nullopt, std::nullopt, std::nullopt});
        EXPECT_EQ(selected, expected);
        // Named characters are checked as well, because a fault shared by the files' reader and
        // the table would leave the two lists equal.
        for (const char32_t c : test.among)
            EXPECT_NE(std::ranges::find(selected, c), selected.end()) << codepage::Utf8(c);
        for (const char32_t c : test.notAmong)
            EXPECT_EQ(std::ranges::find(selected, c), selected.end()) << codepage::Utf8(c);
    }
}

// A spelling without a tone matches all tones, and 5 or 0 asks for the neutral one alone. The
// forms ü, v and u: are the same vowel, but a plain u is not: lu finds 绿 through its reading lù
// and leaves out 吕, which has only lǚ. A tone mark may also arrive as a separate combining
// character.
INSTANTIATE_TEST_SUITE_P(
    Dictionary, Syllables,
    testing::ValuesIn(std::vector<SyllableCase>{
        {"AnyTone", {"a", "A"}, {"ā", "á", "ǎ", "à", "a"}, {U'啊', U'阿'}, {}},
        {"PolyphoneFirstTone", {"zhōng", "zhong1", "ZHONG1"}, {"zhōng"}, {U'中', U'钟'}, {U'重'}},
        {"PolyphoneFourthTone", {"zhòng", "zhong4"}, {"zhòng"}, {U'中', U'重'}, {U'钟'}},
        {"Umlaut", {"lǚ", "lü3", "lv3", "lu:3", "lu:3"}, {"lǚ"}, {U'吕', U'旅'}, {U'鲁'}},
        {"UmlautAnyTone", {"lü", "lv", "lu:", "LV"}, {"lǘ", "lǚ", "lǜ", "lü"}, {U'驴', U'绿'}, {U'路'}},
        {"NoUmlautIsU", {"lu"}, {"lū", "lú", "lǔ", "lù", "lu"}, {U'路', U'绿'}, {U'吕'}},
        {"NeutralTone", {"a5", "a0"}, {"a"}, {U'啊', U'阿'}, {U'爱'}},
        {"NeutralToneOfAPolyphone", {"de5", "de0"}, {"de"}, {U'的', U'地', U'得'}, {U'德'}},
        {"CombiningMarks", {"zho\u0304ng"}, {"zhōng"}, {U'中'}, {}},
    }),
    testing_support::ByName{});

struct ShapeCase {
    std::string name;
    std::vector<std::string> radicals; // spellings of one radical, or none
    std::string unihan;                // the radical as kRSUnicode writes it
    // With a radical these are the strokes beyond it; without one they are the character's total.
    // A case with an empty unihan must set them, since the test reads the value unchecked.
    std::optional<int> strokes;
    std::vector<char32_t> among;
};

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, SelectTheCharactersFiledSo)
{
    const ShapeCase& test = GetParam();
    const std::vector<char32_t> expected = Expected([&](const Fields& fields) {
        if (test.unihan.empty())
            return std::stoi(Words(fields.at("kTotalStrokes")).front()) == *test.strokes;
        // For 30 and 2 strokes, a character matches with the value 30.2. The part before the dot
        // is compared whole, so 120 does not match 120'. A character filed under several radicals
        // needs just one value in which both parts agree.
        return std::ranges::any_of(Words(Field(fields, "kRSUnicode")), [&](const std::string& value) {
            return value.substr(0, value.find('.')) == test.unihan &&
                   (!test.strokes || std::stoi(value.substr(value.find('.') + 1)) == *test.strokes);
        });
    });
    ASSERT_FALSE(expected.empty());
    // A case without a radical still needs one pass, so it gets a single empty spelling that
    // stands for no radical.
    const std::vector<std::string> spellings = test.radicals.empty() ? std::vector<std::string>{""} : test.radicals;
    for (const std::string& spelling : spellings) {
        SCOPED_TRACE(spelling);
        const std::optional<RadicalNumber> radical = spelling.empty() ? std::nullopt : ReadRadical(spelling);
        // Fails when a spelling that should name a radical is not understood; otherwise the query
        // would silently lose that condition.
        ASSERT_EQ(radical.has_value(), !spelling.empty());
        const std::vector<char32_t> selected = Selected({std::nullopt, radical, test.strokes, std::nullopt});
        EXPECT_EQ(selected, expected);
        for (const char32_t c : test.among)
            EXPECT_NE(std::ranges::find(selected, c), selected.end()) << codepage::Utf8(c);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dictionary, Shapes,
    testing::ValuesIn(std::vector<ShapeCase>{
        {"RadicalByNumberCharacterOrIdeograph", {"30", "⼝", "口"}, "30", std::nullopt, {U'口', U'叫'}},
        {"RadicalAndResidualStrokes", {"30", "口"}, "30", 2, {U'叫', U'叼'}},
        {"SimplifiedRadical", {"120'", "纟", "\u2EB0"}, "120'", std::nullopt, {U'红', U'级'}},
        {"SimplifiedRadicalAndStrokes", {"120'"}, "120'", 3, {U'红', U'约'}},
        {"FullFormOfTheRadical", {"120", "糸", "⽷"}, "120", std::nullopt, {U'素', U'紧'}},
        {"ResidualZero", {"30"}, "30", 0, {U'口'}},
        {"TotalStrokes", {}, "", 1, {U'一', U'乙'}},
        {"ManyTotalStrokes", {}, "", 20, {}},
    }),
    testing_support::ByName{});

// The table's levels, each at its first and last number, as the files place the characters.
TEST(Dictionary, TheLevelsOfThe2013TableEndWhereTheTableSays)
{
    std::map<int, char32_t> byNumber;
    for (const auto& [c, fields] : TheFiles().unihan) {
        if (const std::optional<Tgh> tgh = TghOf(fields))
            byNumber[tgh->number] = c;
    }
    // The map keeps one character per number, so a shared number would lower the size. With the
    // last key also 8105, the numbers leave no gap: 3500 + 3000 + 1605.
    ASSERT_EQ(byNumber.size(), 8105u);
    ASSERT_EQ(byNumber.rbegin()->first, 8105);
    for (const Tgh& expected : {Tgh{1, 1}, Tgh{1, 3500}, Tgh{2, 3501}, Tgh{2, 6500}, Tgh{3, 6501}, Tgh{3, 8105}}) {
        SCOPED_TRACE(expected.number);
        EXPECT_EQ(FactsOf(byNumber.at(expected.number)).tgh, expected);
    }
}

struct TelegraphCase {
    std::string name;
    std::string code;
    std::vector<char32_t> selected; // of GB 2312's hanzi, in 区位码 order
};

class TelegraphCodes : public testing::TestWithParam<TelegraphCase> {};

// A code in the query is compared with both books, so one code can select two unrelated
// characters, as 0759 does.
TEST_P(TelegraphCodes, SelectsTheCharactersOfTheCodeInEitherBook)
{
    const TelegraphCase& test = GetParam();
    const std::optional<int> code = ReadTelegraph(test.code);
    ASSERT_TRUE(code);
    EXPECT_EQ(Selected({std::nullopt, std::nullopt, std::nullopt, code}), test.selected);
}

// 0000 and 9999 are well formed and must be read without error, yet they select nothing.
INSTANTIATE_TEST_SUITE_P(
    Dictionary, TelegraphCodes,
    testing::ValuesIn(std::vector<TelegraphCase>{
        {"TheSameInBothBooks", "0022", {U'中'}},
        {"MainlandOnly", "1728", {U'张'}},
        {"OneCharactersMainlandCodeAnothersTaiwanCode", "0759", {U'啊', U'哆'}},
        {"NoCharacter", "0000", {}},
        {"PastTheLastCode", "9999", {}},
    }),
    testing_support::ByName{});

// Every character with a telegraph code is found by each of its codes, and by no code beside them.
TEST(Dictionary, EveryTelegraphCodeOfTheFilesFindsItsCharacter)
{
    for (const auto& [c, fields] : TheFiles().unihan) {
        const std::vector<std::string> mainland = Words(Field(fields, "kMainlandTelegraph"));
        std::vector<std::string> codes = Words(Field(fields, "kTaiwanTelegraph"));
        // The codes of both books are pooled, as a query does not say which book it means.
        codes.insert(codes.end(), mainland.begin(), mainland.end());
        SCOPED_TRACE(codepage::Utf8(c));
        for (const std::string& text : codes) {
            const int code = std::stoi(text);
            ASSERT_TRUE(Selection({std::nullopt, std::nullopt, std::nullopt, code}).Matches(c)) << text;
            for (const int beside : {code - 1, code + 1}) {
                // A neighbouring code may belong to the same character, so the expected answer is
                // looked up in its own list and not assumed to be false.
                const bool own = std::ranges::any_of(codes, [&](const std::string& t) { return std::stoi(t) == beside; });
                ASSERT_EQ(Selection({std::nullopt, std::nullopt, std::nullopt, beside}).Matches(c), own) << beside;
            }
        }
    }
}

// 塵 has two codes in Taiwan's book, and neither in the mainland's.
TEST(Dictionary, EachOfTwoCodesInOneBookFindsTheCharacter)
{
    // The table keeps both codes in one text parted by a blank, and the look-up has to find the
    // second as well as the first.
    EXPECT_EQ(FactsOf(U'塵').telegraph.taiwan, "1057 7775");
    for (const char* code : {"1057", "7775"})
        EXPECT_TRUE(Selection({std::nullopt, std::nullopt, std::nullopt, ReadTelegraph(code)}).Matches(U'塵')) << code;
}

TEST(Dictionary, ATwoByteReadingStartsThePrintedTable)
{
    const std::vector<char32_t> selected = Selected({ReadSyllable("a"), std::nullopt, std::nullopt, std::nullopt});
    // Has to hold before the first two elements are read.
    ASSERT_GE(selected.size(), 2u);
    EXPECT_EQ(selected[0], U'啊');
    EXPECT_EQ(selected[1], U'阿');
}

TEST(Dictionary, MalformedValuesAreRejected)
{
    // Covers a tone without letters, a digit inside the syllable, two tones at once, a tone above
    // 5, more than one syllable and a UTF-8 sequence cut short.
    for (const char* text : {"", "1", "zh1ong", "zhōng1", "zhōngò", "zhong6", "zhong-", "中", "zhongzhong", "a b",
                             "ü:", "\xE5\x95"})
        EXPECT_FALSE(ReadSyllable(text)) << text;
    // Radicals run from 1 to 214, with at most one apostrophe after the number. 3O ends in a
    // letter, not a zero.
    for (const char* text : {"", "0", "215", "-1", "30''", "'", "3O", "中", "⼝⼝", "\xE2\xBC"})
        EXPECT_FALSE(ReadRadical(text)) << text;
    // A count has at most two digits and takes neither a sign nor a blank, so parsing with plain
    // stoi would accept too much.
    for (const char* text : {"", "-1", "+1", "100", "1.5", "x", " 1"})
        EXPECT_FALSE(ReadStrokes(text)) << text;
    // A code is exactly four ASCII digits. +172, -172 and 0x17 have the right length but hold
    // other characters, and full-width digits are refused.
    for (const char* text : {"", "1", "172", "17280", "+172", "-172", "17 8", "１７２８", "0x17"})
        EXPECT_FALSE(ReadTelegraph(text)) << text;
}

// The model finds each of its hanzi by its code point, by the dense table or past it (the few of
// other planes), and nothing for characters that are none of them.
TEST(HanziCost, KnowsEveryHanziOfTheModelAndNoOther)
{
    // An empty context is enough here: the question is whether the model knows the character at
    // all, not what it costs after a given text.
    for (std::uint32_t i = 0; i < model::kHanziCount; ++i)
        EXPECT_NE(HanziCost(U"", model::kHanzi[i]), std::nullopt) << std::hex << std::uint32_t{model::kHanzi[i]};
    for (const char32_t c : {U'a', U'\uFFFD', U'\U0001F600', U'\U0010FFFF'})
        EXPECT_EQ(HanziCost(U"", c), std::nullopt) << std::hex << std::uint32_t{c};
}

// Every hanzi but those a kept string of the text's end leads to costs after it what the text
// passes on to it alone: the beam leaves unweighed the readings that this tells cannot enter it.
TEST(BackedOff, CostsWhatHanziCostGivesEachHanziTheTextDoesNotLeadTo)
{
    // The contexts range from none to several hanzi, with a letter placed before or after a hanzi,
    // since a character outside the model interrupts the strings it knows.
    for (const std::u32string_view before : {U"", U"中", U"中华", U"中华人", U"的确", U"a中", U"中a", U"不了了"}) {
        std::string trace;
        // The context is turned into UTF-8 because the trace takes a narrow string.
        for (const char32_t c : before)
            trace += codepage::Utf8(c);
        SCOPED_TRACE(trace);
        const BackedOff backedOff(before);
        for (std::uint32_t i = 0; i < model::kHanziCount; ++i) {
            const char32_t c = model::kHanzi[i];
            // An empty result is allowed: it means the text leads to this hanzi and its cost has
            // to come from HanziCost.
            if (const std::optional<double> cost = backedOff.Cost(c)) {
                // Compares the doubles exactly, with no tolerance, so both ways must arrive at the
                // same value to the last bit.
                ASSERT_EQ(cost, HanziCost(before, c)) << std::hex << std::uint32_t{c};
            }
        }
        EXPECT_EQ(backedOff.Cost(U'a'), std::nullopt);
    }
    // 中国 is a word: 国 after 中 costs what the string tells.
    EXPECT_EQ(BackedOff(U"中").Cost(U'国'), std::nullopt);
    // The loop above would also accept a BackedOff that never gives a cost. This line rules that
    // out for the empty text, which leads to no hanzi.
    EXPECT_NE(BackedOff(U"").Cost(U'国'), std::nullopt);
}

} // namespace
} // namespace quwei::dictionary
