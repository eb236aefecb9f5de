// SPDX-License-Identifier: MIT
// quwei show's other encodings and escape forms, checked against ICU's own converters over the
// whole grid, and the look-ups from each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unicode/localpointer.h>
#include <unicode/ucnv.h>
#include <unicode/uchar.h>

#include "codepage/codepage.h"
#include "codepage/utf8.h"
#include "support/param_name.h"
#include "support/run_quwei.h"

namespace quwei::cli {
namespace {

using testing_support::Quwei;
using testing_support::Result;

// Runs the show command through Quwei and compares its JSON lines, its labelled listing and its
// exit codes with what they should be. For the sweep over the grid, the expected codes are built
// from each character by the helpers here and by ICU; the other tests hold literal values or feed
// the program's own codes back to it. Characters splits the input and JsonLines the output, so
// that entry i of one answers entry i of the other. That pairing holds only while the program
// prints one line per character in input order, which is why the sizes are compared first.
std::string SpacedHex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (char byte : bytes) {
        // Where char is signed, a byte such as 0xB0 is negative, and its shifted value would index
        // before the start of kDigits.
        const auto b = static_cast<unsigned char>(byte);
        if (!text.empty())
            text += ' ';
        text += {kDigits[b >> 4], kDigits[b & 15]};
    }
    return text;
}

// The bytes of one character in a converter, straight from ICU; "" where it has none.
std::string IcuBytes(const char* converterName, const std::u16string& units)
{
    // ICU functions return at once when the status they are given already holds a failure, so one
    // check after the last call covers all three.
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUConverterPointer converter(ucnv_open(converterName, &status));
    // By default ICU writes a substitute for a character the encoding lacks, which would look like
    // real bytes. Stopping turns that case into an error, and so into "".
    ucnv_setFromUCallBack(converter.getAlias(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    char bytes[16];
    const int32_t length = ucnv_fromUChars(converter.getAlias(), bytes, sizeof bytes, units.data(),
                                           static_cast<int32_t>(units.size()), &status);
    return U_SUCCESS(status) ? std::string(bytes, static_cast<std::size_t>(length)) : std::string();
}

std::u16string Utf16(char32_t c)
{
    if (c < 0x10000)
        return std::u16string(1, static_cast<char16_t>(c));
    // 0xD7C0 is 0xD800 less 0x10000 >> 10, which takes the 0x10000 off within the same sum.
    // U+1F600 gives 0xD7C0 + 0x7D = D83D and 0xDC00 | 0x200 = DE00.
    return {static_cast<char16_t>(0xD7C0 + (c >> 10)), static_cast<char16_t>(0xDC00 | (c & 0x3FF))};
}

// Every character of the grid, and a few from elsewhere.
std::string TheGridAndOthers()
{
    // The 94 by 94 pairs go in by row and then by cell, so the first 8836 characters of the result
    // are the grid in order. The round-trip test relies on their coming first.
    std::string pairs;
    for (int high = 0xA1; high <= 0xFE; ++high) {
        for (int low = 0xA1; low <= 0xFE; ++low)
            pairs += {static_cast<char>(high), static_cast<char>(low)};
    }
    // The six added are a GBK character outside the grid, one beyond the BMP, the euro with its
    // single byte 80, a full-width mark that the grid already holds at A3 A1, an ASCII letter and
    // a newline.
    return codepage::FromCp936(pairs) + "丂😀€！a\n";
}

// The order of the members matters: Characters fills them by position and the sweep unpacks them
// by position.
struct Character {
    char32_t c;
    std::string utf8;
};

// Where the walk ended is not looked at: text that is not valid UTF-8 would give a shorter list,
// which the caller's count shows.
std::vector<Character> Characters(const std::string& text)
{
    std::vector<Character> characters;
    codepage::ForEachCharacter(codepage::TextReader(text), [&](char32_t c, std::string_view utf8) {
        // The bytes are copied into a string, so that the list does not depend on how long the
        // view given to the callback stays valid.
        characters.push_back({c, std::string(utf8)});
    });
    return characters;
}

std::vector<nlohmann::json> JsonLines(const std::string& text)
{
    std::vector<nlohmann::json> lines;
    // Only text closed by a newline counts as a line, so an unfinished last line is left out and
    // shows up as a wrong count. A line that is not JSON, an empty one included, makes parse
    // throw.
    for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(nlohmann::json::parse(text.substr(start, end - start)));
    return lines;
}

TEST(ShowCodes, EveryCharacterOfTheGridHasTheBytesIcuGivesInEveryEncoding)
{
    const std::string text = TheGridAndOthers();
    const Result result = Quwei({"--json", "show", text});
    const std::vector<Character> characters = Characters(text);
    const std::vector<nlohmann::json> lines = JsonLines(result.out);
    ASSERT_EQ(lines.size(), characters.size());
    // Each pair of the grid must have become exactly one character, with the six others after
    // them.
    ASSERT_EQ(characters.size(), 8836u + 6);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const auto& [c, utf8] = characters[i];
        const nlohmann::json& line = lines[i];
        SCOPED_TRACE(line.dump());
        const std::u16string units = Utf16(c);
        const std::string big5 = IcuBytes("windows-950", units);
        char name[128];
        UErrorCode status = U_ZERO_ERROR;
        // The extended choice gives a label even to characters without a name in Unicode, such as
        // the newline and the private-use characters of the grid, so every line has a name to
        // compare.
        u_charName(static_cast<UChar32>(c), U_EXTENDED_CHAR_NAME, name, sizeof name, &status);
        std::string utf16;
        // A character beyond the BMP has two units, written with a blank between them: D83D DE00.
        for (char16_t unit : units) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(unit));
            utf16.append(utf16.empty() ? "" : " ").append(hex);
        }
        char escape[16];
        std::snprintf(escape, sizeof escape, c < 0x10000 ? "\\u%04X" : "\\U%08X", static_cast<unsigned>(c));

        ASSERT_EQ(line["char"], utf8);
        ASSERT_EQ(line["utf8"], SpacedHex(utf8));
        ASSERT_EQ(line["utf16"], utf16);
        ASSERT_EQ(line["gb18030"], SpacedHex(IcuBytes("gb18030", units)));
        // A character that code page 950 lacks must be null in the JSON; an empty string would not
        // pass.
        ASSERT_EQ(line["big5"], big5.empty() ? nlohmann::json(nullptr) : nlohmann::json(SpacedHex(big5)));
        ASSERT_EQ(line["name"], name);
        ASSERT_EQ(line["c_escape"], escape);
        char html[16];
        // Unlike the C escape this one is not padded: the newline is &#xA;.
        std::snprintf(html, sizeof html, "&#x%X;", static_cast<unsigned>(c));
        ASSERT_EQ(line["html"], html);
    }
}

TEST(ShowCodes, TheFourFromElsewhereAreRight)
{
    const Result result = Quwei({"--json", "show", "丂😀€！"});
    const std::vector<nlohmann::json> lines = JsonLines(result.out);
    ASSERT_EQ(lines.size(), 4u);
    // These values are written out and not asked of ICU, so they hold the program to fixed
    // answers. The first has a two-byte code outside the grid, and the second needs four bytes and
    // two UTF-16 units.
    const std::vector<std::vector<std::string>> expected{
        // gb18030, utf16, c_escape, html, url
        {"81 40", "4E02", "\\u4E02", "&#x4E02;", "%E4%B8%82"},
        {"94 39 FC 36", "D83D DE00", "\\U0001F600", "&#x1F600;", "%F0%9F%98%80"},
        {"A2 E3", "20AC", "\\u20AC", "&#x20AC;", "%E2%82%AC"},
        {"A3 A1", "FF01", "\\uFF01", "&#xFF01;", "%EF%BC%81"},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].dump());
        EXPECT_EQ(lines[i]["gb18030"], expected[i][0]);
        EXPECT_EQ(lines[i]["utf16"], expected[i][1]);
        EXPECT_EQ(lines[i]["c_escape"], expected[i][2]);
        EXPECT_EQ(lines[i]["html"], expected[i][3]);
        EXPECT_EQ(lines[i]["url"], expected[i][4]);
    }
    EXPECT_EQ(lines[0]["big5"], nullptr);
    EXPECT_EQ(lines[2]["big5"], "A3 E1");
    EXPECT_EQ(lines[3]["big5"], "A1 49");
    // Only the unreserved ASCII of URLs stays as it is.
    const std::vector<nlohmann::json> ascii = JsonLines(Quwei({"--json", "show", "a-.~ /"}).out);
    // The program gives each character a line of its own, the blank included, so the six values
    // joined must spell the escaped text: the blank becomes %20 and the slash %2F.
    std::string url;
    for (const nlohmann::json& line : ascii)
        url += line["url"];
    EXPECT_EQ(url, "a-.~%20%2F");
}

// ICU's converter writes nothing for a default-ignorable character its code page lacks.
TEST(ShowCodes, AnIgnorableCharacterBig5LacksHasNoBig5Bytes)
{
    // The conversion of such a character can succeed with no bytes, so success alone does not show
    // that Big5 has it. Both forms of output must say there is none.
    for (const std::string text : {"\u200E", "\u2060", "\u00AD"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonLines(Quwei({"--json", "show", text}).out).at(0)["big5"], nullptr);
        EXPECT_NE(Quwei({"show", "--all", text}).out.find("  Big5      none (not in code page 950)\n"), std::string::npos);
    }
}

// Takes its argument by value and erases from the copy, so the JSON line keeps its blanks. The GB
// 18030 and Big5 look-ups below are given unbroken digits, while --utf8 is given its blanks as
// printed.
std::string WithoutBlanks(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// The standard's table: the GB 18030 bytes of row 6 that its 2022 edition moved out of private use.
const std::map<std::string, std::string> kVerticalForms2022{
    {"A6D9", "\uFE10"}, {"A6DA", "\uFE12"}, {"A6DB", "\uFE11"}, {"A6DC", "\uFE13"}, {"A6DD", "\uFE14"},
    {"A6DE", "\uFE15"}, {"A6DF", "\uFE16"}, {"A6EC", "\uFE17"}, {"A6ED", "\uFE18"}, {"A6F3", "\uFE19"},
};

// Every look-up from every cell's own codes finds that cell's character again.
TEST(ShowCodes, EveryLookUpRoundTripsForEveryCellOfTheGrid)
{
    const std::string text = TheGridAndOthers();
    const std::vector<nlohmann::json> lines = JsonLines(Quwei({"--json", "show", text}).out);
    // Stops after the cells: the characters that follow them in the text include some with no
    // cell, and so no quwei code to look up.
    for (std::size_t n = 0; n < 8836; ++n) {
        const nlohmann::json& line = lines[n];
        std::vector<std::pair<std::string, std::string>> lookups{
            {"--quwei", line["quwei"]},
            {"--guobiao", line["guobiao"]},
            {"--neima", line["neima"]},
            {"--codepoint", line["codepoint"]},
            {"--codepoint", line["c_escape"]},
            {"--codepoint", line["html"]},
            {"--utf8", line["utf8"]},
            {"--gb18030", WithoutBlanks(line["gb18030"])},
        };
        // Without Big5 bytes there is nothing to look up, and the value is null, not a string.
        if (!line["big5"].is_null())
            lookups.emplace_back("--big5", WithoutBlanks(line["big5"]));
        for (const auto& [option, value] : lookups) {
            const Result result = Quwei({"--json", "show", option, value});
            SCOPED_TRACE(option + " " + value + ": " + result.err);
            // Ends the test before the output is parsed: a failed look-up prints no JSON, and
            // parse would throw without showing which look-up it was.
            ASSERT_EQ(result.code, kExitFilled);
            // GB 18030-2022 reads ten of the private-use points code page 936 puts in row 6 as
            // vertical forms; their bytes stay the same.
            const auto moved = kVerticalForms2022.find(value);
            // The option counts as well as the value: --neima can be given the same A6D9, but
            // there the character must stay the private-use one that code page 936 has.
            const bool readAs2022 = option == "--gb18030" && moved != kVerticalForms2022.end();
            ASSERT_EQ(nlohmann::json::parse(result.out)["char"], readAs2022 ? nlohmann::json(moved->second) : line["char"]);
        }
    }
}

TEST(ShowCodes, AllPrintsEveryCodeLabelled)
{
    const Result result = Quwei({"show", "--all", "啊€"});
    // One character without a cell decides the exit code for the whole run, though both are
    // printed in full. The euro has no cell, so the code is kExitNoCell even with 啊 found.
    EXPECT_EQ(result.code, kExitNoCell);
    // The codes of 啊 follow from one another. Row 16, cell 1 is 10 01 in hex; adding 0x20 to each
    // gives 3021, and 0x80 more gives B0A1. Its place counted from zero is 15 * 94 + 0 = 1410,
    // which in base 26 with A as 0 is 2, 2, 6, or CCG. The euro has one GB 2312 line in place of
    // the cell's codes, and none of the readings and dictionary lines.
    EXPECT_EQ(result.out, "啊  U+554A  CJK UNIFIED IDEOGRAPH-554A\n"
                          "  区位码    1601\n"
                          "  国标码    3021\n"
                          "  内码      B0A1\n"
                          "  区位组    10 01\n"
                          "  顺序      1410 CCG\n"
                          "  UTF-8     E5 95 8A\n"
                          "  UTF-16    554A\n"
                          "  GB 18030  B0 A1\n"
                          "  Big5      B0 DA\n"
                          "  C         \\u554A\n"
                          "  HTML      &#x554A;\n"
                          "  URL       %E5%95%8A\n"
                          "  拼音      a, ā, è, á, ǎ, à\n"
                          "  粤拼      aa1\n"
                          "  部首      口 (30) + 8\n"
                          "  笔画      10\n"
                          "  仓颉      RNLR\n"
                          "  四角号码  6102.0\n"
                          "  电码      mainland 0759\n"
                          "  规范字表  一级 1915\n"
                          "  释义      exclamatory particle\n"
                          "€  U+20AC  EURO SIGN\n"
                          "  GB 2312   not in GB 2312; code page 936 (GBK) bytes 80\n"
                          "  UTF-8     E2 82 AC\n"
                          "  UTF-16    20AC\n"
                          "  GB 18030  A2 E3\n"
                          "  Big5      A3 E1\n"
                          "  C         \\u20AC\n"
                          "  HTML      &#x20AC;\n"
                          "  URL       %E2%82%AC\n");
}

// Rows that expect a character must pass --json, since their output is parsed; rows that expect a
// failure need not.
struct LookupCase {
    std::string name;
    std::vector<std::string> args;
    int code;
    std::string out; // the character found, or "" for a failure
};

class LookUps : public testing::TestWithParam<LookupCase> {};

TEST_P(LookUps, FindTheCharacterOrSayWhyNot)
{
    const Result result = Quwei(GetParam().args);
    EXPECT_EQ(result.code, GetParam().code) << result.err;
    // Output and errors exclude each other: a character found leaves the error stream empty, and a
    // failure prints nothing but a single line of error.
    if (GetParam().code == kExitFilled) {
        EXPECT_EQ(nlohmann::json::parse(result.out)["char"], GetParam().out);
        EXPECT_EQ(result.err, "");
    } else {
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}

// Two kinds of failure are kept apart. Input that is malformed, or that holds more than one
// character, is kExitUsage: 8130 is half of a four-byte code, and 4142 is the two letters AB.
// Input of the right form that leads to no character is kExitNoCell: CDB8 is valid UTF-8 for
// U+0378, which is unassigned. A6D9 and 84318236 must both find the same vertical comma.
INSTANTIATE_TEST_SUITE_P(
    Table, LookUps,
    testing::ValuesIn(std::vector<LookupCase>{
        {"Gb18030FourBytes", {"--json", "show", "--gb18030", "9439FC36"}, kExitFilled, "😀"},
        {"Gb18030LowerCase", {"--json", "show", "--gb18030", "b0a1"}, kExitFilled, "啊"},
        {"Gb18030OneByte", {"--json", "show", "--gb18030", "41"}, kExitFilled, "A"},
        {"Gb18030Edition2022TwoBytes", {"--json", "show", "--gb18030", "A6D9"}, kExitFilled, "︐"},
        {"Gb18030Edition2022FourByteTwin", {"--json", "show", "--gb18030", "84318236"}, kExitFilled, "︐"},
        {"Gb18030LoneEuroByte", {"--json", "show", "--gb18030", "80"}, kExitFilled, "€"},
        {"Big5", {"--json", "show", "--big5", "B0DA"}, kExitFilled, "啊"},
        {"CodePointPlusForm", {"--json", "show", "--codepoint", "U+554A"}, kExitFilled, "啊"},
        {"CodePointBare", {"--json", "show", "--codepoint", "554a"}, kExitFilled, "啊"},
        {"CodePointC", {"--json", "show", "--codepoint", "\\u554A"}, kExitFilled, "啊"},
        {"CodePointCBeyondBmp", {"--json", "show", "--codepoint", "\\U0001F600"}, kExitFilled, "😀"},
        {"CodePointHtml", {"--json", "show", "--codepoint", "&#x554A;"}, kExitFilled, "啊"},
        {"Utf8", {"--json", "show", "--utf8", "E5958A"}, kExitFilled, "啊"},
        {"Utf8WithBlanks", {"--json", "show", "--utf8", "E5 95 8A"}, kExitFilled, "啊"},
        {"Gb18030WrongLength", {"show", "--gb18030", "B0A1A1"}, kExitUsage, ""},
        {"Gb18030NotHex", {"show", "--gb18030", "B0G1"}, kExitUsage, ""},
        {"Gb18030CutFourByte", {"show", "--gb18030", "8130"}, kExitUsage, ""},
        {"Gb18030TwoCharacters", {"show", "--gb18030", "4142"}, kExitUsage, ""},
        {"Gb18030BeyondUnicode", {"show", "--gb18030", "FE39FE39"}, kExitNoCell, ""},
        {"Big5ThreeBytes", {"show", "--big5", "B0DA41"}, kExitUsage, ""},
        {"Big5Unmapped", {"show", "--big5", "A3FE"}, kExitNoCell, ""},
        {"CodePointSurrogate", {"show", "--codepoint", "U+D800"}, kExitUsage, ""},
        {"CodePointBeyond10FFFF", {"show", "--codepoint", "110000"}, kExitUsage, ""},
        {"CodePointNotHex", {"show", "--codepoint", "U+55G4"}, kExitUsage, ""},
        {"CodePointHtmlWithoutSemicolon", {"show", "--codepoint", "&#x554A"}, kExitUsage, ""},
        {"CodePointEmpty", {"show", "--codepoint", "U+"}, kExitUsage, ""},
        {"CodePointUnassigned", {"show", "--codepoint", "U+0378"}, kExitNoCell, ""},
        {"Utf8Overlong", {"show", "--utf8", "C080"}, kExitUsage, ""},
        {"Utf8Surrogate", {"show", "--utf8", "EDA080"}, kExitUsage, ""},
        {"Utf8TwoCharacters", {"show", "--utf8", "4142"}, kExitUsage, ""},
        {"Utf8Cut", {"show", "--utf8", "E595"}, kExitUsage, ""},
        {"Utf8OddDigits", {"show", "--utf8", "E5958"}, kExitUsage, ""},
        {"Utf8Unassigned", {"show", "--utf8", "CDB8"}, kExitNoCell, ""},
    }),
    testing_support::ByName{});

} // namespace
} // namespace quwei::cli
