// SPDX-License-Identifier: MIT
#include "conversions.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/failures.h"
#include "codepage/charset.h"
#include "codepage/codepage.h"
#include "codepage/utf8.h"
#include "conversion/conversions.h"
#include "conversion/fillfields.h"
#include "conversion/grid.h"

namespace quwei::cli {
namespace {

struct Operand {
    const char* name;
    const char* help;
};

struct ConversionCall {
    const char* name;
    const char* summary;
    Conversion conversion;
    std::array<Operand, 3> operands; // one per source field, in the order of the sources
    const char* example;             // the operands of a call
};

const std::array<ConversionCall, 6> kCalls{{
    {"rowcell", "区位组: from the row and cell, two hexadecimal digits each", kConversions[0],
     {{{"ROW", "区码, the row, as 10"}, {"CELL", "位码, the cell, as 01"}}}, "10 01"},
    {"euc", "内码组: from the two bytes of the internal code, two hexadecimal digits each", kConversions[1],
     {{{"HIGH", "高位, the high byte, as B0"}, {"LOW", "低位, the low byte, as A1"}}}, "B0 A1"},
    {"char", "汉字组: from the character itself", kConversions[2], {{{"TEXT", "汉字, one character, as 啊"}}}, "啊"},
    {"decimal", "顺序组 十转换: from the sequence number in decimal", kConversions[3],
     {{{"TEXT", "十进, as 1410, $586 or 0x586"}}}, "1410"},
    {"letters", "顺序组 26转换: from the sequence number as three letters A to Z", kConversions[4],
     {{{"TEXT", "26进, as CCG"}}}, "CCG"},
    {"digits", "26进制数字组: from the three base-26 digits, two hexadecimal digits each", kConversions[5],
     {{{"D1", "第1位, as 02"}, {"D2", "第2位, as 02"}, {"D3", "第3位, as 06"}}}, "02 02 06"},
}};

// The output keys, in the order the fields are written.
constexpr std::array<std::string_view, kFieldCount> kKeys{
    "row", "cell", "high", "low", "char", "letters", "decimal", "digit0", "digit1", "digit2",
};

// The fields as text to print, in the order of kWriteOrder.
using Shown = std::array<std::string, kFieldCount>;

// `character` is the character field's text, decoded; the other fields FillFields writes are ASCII,
// the same in code page 936 and UTF-8.
Shown ShowAll(FieldTexts&& fields, std::string_view character)
{
    Shown shown;
    for (std::size_t i = 0; i < kWriteOrder.size(); ++i) {
        const Field field = kWriteOrder[i];
        shown[i] = field == kCharacterField ? std::string(character) : std::move(fields.texts[Index(field)]);
    }
    return shown;
}

nlohmann::ordered_json AsJson(const Shown& shown)
{
    nlohmann::ordered_json object;
    for (std::size_t i = 0; i < kKeys.size(); ++i)
        object[std::string(kKeys[i])] = shown[i];
    return object;
}

std::string JsonLine(const Shown& shown)
{
    return AsJson(shown).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void PrintBlock(std::ostream& out, const Shown& s)
{
    out << "区位组        区码：" << s[0] << "  位码：" << s[1] << '\n'
        << "内码组        高位：" << s[2] << "  低位：" << s[3] << '\n'
        << "汉字组        汉字：" << s[4] << '\n'
        << "顺序组        十进：" << s[6] << "  26进：" << s[5] << '\n'
        << "26进制数字组  " << s[7] << ' ' << s[8] << ' ' << s[9] << '\n';
}

// Copies the short text to `at`, giving the end: a loop beats a call of memcpy for a few bytes.
char* Put(char* at, std::string_view text)
{
    for (const char c : text)
        *at++ = c;
    return at;
}

// A line of the table at `at`: the fields in the order FillFields writes them, each text as it
// writes it, the character in UTF-8. Gives the line's end.
char* PutTableLine(char* at, std::int32_t n, Cell cell, std::string_view character)
{
    const std::array<int, 3> digits = Base26Digits(n);
    NumberText buffer;
    for (std::size_t i = 0; i < kWriteOrder.size(); ++i) {
        if (i > 0)
            *at++ = '\t';
        at = Put(at, kWriteOrder[i] == kCharacterField ? character : FieldText(kWriteOrder[i], n, cell, digits, buffer));
    }
    *at++ = '\n';
    return at;
}

void PrintTable(std::ostream& out, bool json)
{
    const std::vector<codepage::GridCharacter> characters = codepage::GridCharacters();
    // The longest line: nine tabs and a newline, a character of at most four bytes, the number
    // and eight fields of two or three letters.
    constexpr std::size_t kLongestLine = 10 + 4 + 4 + 8 * 3;
    std::string table(static_cast<std::size_t>(kCellCount) * (json ? 0 : kLongestLine), '\0');
    char* at = table.data();
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        // In sequence order the cells come row by row: none needs a search.
        const Cell cell = CellOf(n);
        const std::string& character = characters[static_cast<std::size_t>(n)].utf8;
        if (json) {
            FieldTexts fields;
            FillFields(fields, n, cell, {});
            table += JsonLine(ShowAll(std::move(fields), character));
            table += '\n';
        } else {
            at = PutTableLine(at, n, cell, character);
        }
    }
    out.write(table.data(), json ? static_cast<std::streamsize>(table.size()) : at - table.data());
}

// Runs one conversion on the operands as typed; the source fields are printed as given.
int Convert(const ConversionCall& command, std::span<const std::string> operands, bool json, std::ostream& out,
            std::ostream& err)
{
    FieldTexts fields;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const std::optional<std::string> bytes = codepage::ToCp936(operands[i]);
        if (!bytes) {
            const codepage::Utf8End end =
                codepage::ForEachCharacter(codepage::TextReader(operands[i]), [](char32_t, std::string_view) {});
            return NotValidUtf8(err, command.operands[i].name, end.offset);
        }
        fields.texts[Index(command.conversion.sources[i])] = *bytes;
    }

    switch (command.conversion.run(fields)) {
    case Outcome::Rejected:
        err << codepage::FromCp936(fields.messages.front()) << '\n';
        return kExitRejected;
    case Outcome::NoCell:
        err << "quwei: no cell of the GB 2312 grid has this code\n";
        return kExitNoCell;
    case Outcome::Filled:
        break;
    }

    const std::string character = codepage::FromCp936(fields.texts[Index(kCharacterField)]);
    Shown shown = ShowAll(std::move(fields), character);
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const auto position = std::ranges::find(kWriteOrder, command.conversion.sources[i]) - kWriteOrder.begin();
        shown[static_cast<std::size_t>(position)] = operands[i];
    }
    if (json)
        out << JsonLine(shown) << '\n';
    else
        PrintBlock(out, shown);
    return kExitFilled;
}

// `quwei rowcell 10 01 02`: more than the conversion's operands, or an option it does not have.
int LeftOver(const ConversionCall& command, const std::vector<std::string>& rest, std::ostream& err)
{
    const auto option = std::ranges::find_if(rest, [](const std::string& word) { return word.starts_with('-'); });
    if (option != rest.end()) {
        err << "quwei: " << command.name << " has no option " << *option << " (quwei " << command.name
            << " --help lists them; write -- before an operand that starts with -)\n";
        return kExitUsage;
    }
    err << "quwei: " << command.name << " takes";
    for (std::size_t i = 0; i < command.conversion.sources.size(); ++i)
        err << ' ' << command.operands[i].name;
    err << " and no more, as quwei " << command.name << ' '
        << command.example << ": " << Joined(rest, " ") << " is left over\n";
    return kExitUsage;
}

// The operands bound to their subcommand: one option each, all required.
Action Bind(const ConversionCall& call, Options& add)
{
    const auto operands = std::make_shared<std::vector<std::string>>(call.conversion.sources.size());
    for (std::size_t k = 0; k < operands->size(); ++k)
        Require(add.Add(call.operands[k].name, (*operands)[k], call.operands[k].help));
    return {[&call, operands](const Call& c) { return Convert(call, *operands, c.json, c.out, c.err); },
            [&call](const std::vector<std::string>& rest, std::ostream& err) { return LeftOver(call, rest, err); }};
}

template <std::size_t I>
Action AddConversion(Options& add)
{
    return Bind(kCalls[I], add);
}

template <std::size_t... I>
std::array<Command, sizeof...(I)> CommandsOf(std::index_sequence<I...>)
{
    return {{{kCalls[I].name, kCalls[I].summary, &AddConversion<I>}...}};
}

Action AddTable(Options&)
{
    return {[](const Call& c) {
                PrintTable(c.out, c.json);
                return kExitFilled;
            },
            {}};
}

} // namespace

const std::array<Command, 6> kConversionCommands = CommandsOf(std::make_index_sequence<kCalls.size()>());
const Command kTableCommand{"table", "every cell of the grid, one line each, in sequence order", &AddTable};

} // namespace quwei::cli
