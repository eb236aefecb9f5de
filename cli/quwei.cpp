// SPDX-License-Identifier: MIT
#include "cli/quwei.h"

#include "cli/chart.h"
#include "cli/check.h"
#include "cli/show.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <exception>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include "codepage/charset.h"
#include "codepage/codepage.h"
#include "codepage/utf8.h"
#include "conversion/conversions.h"
#include "conversion/fillfields.h"
#include "conversion/grid.h"

namespace quwei::cli {
namespace {

struct Command {
    const char* name;
    const char* summary;
    Conversion conversion;
    std::array<const char*, 3> operands; // one per source field, in the order of the sources
};

const std::array<Command, 6> kCommands{{
    {"rowcell", "区位组: from the row and cell, two hexadecimal digits each (Edit1, Edit2)", kConversions[0],
     {"ROW", "CELL"}},
    {"euc", "内码组: from the high and low byte of the internal code, two hexadecimal digits each (Edit4, Edit3)",
     kConversions[1], {"HIGH", "LOW"}},
    {"char", "汉字组: from the character itself (Edit6)", kConversions[2], {"TEXT"}},
    {"decimal", "十转换: from the sequence number in decimal (Edit7)", kConversions[3], {"TEXT"}},
    {"letters", "26转换: from the sequence number as three letters A to Z (Edit5)", kConversions[4], {"TEXT"}},
    {"digits", "26进制数字组: from the three base-26 digits, two hexadecimal digits each (Edit8, Edit9, Edit10)",
     kConversions[5], {"D0", "D1", "D2"}},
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
        shown[i] = field == Field::Edit6 ? std::string(character) : std::move(fields.texts[Index(field)]);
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

// A line of the table: each field FillFields writes goes straight onto it, in the order written.
class TableLine final : public FieldSet {
public:
    TableLine(std::string& table, std::string_view character) : table_(table), character_(character) {}
    ~TableLine() override { table_ += '\n'; }
    std::string Text(Field) const override { return {}; }
    void SetText(Field field, std::string_view text) override
    {
        if (!first_)
            table_ += '\t';
        first_ = false;
        table_ += field == Field::Edit6 ? character_ : text;
    }
    void ShowMessage(std::string_view) override {}

private:
    std::string& table_;
    std::string_view character_;
    bool first_ = true;
};

void PrintTable(std::ostream& out, bool json)
{
    const std::vector<codepage::GridCharacter> characters = codepage::GridCharacters();
    std::string table;
    table.reserve(static_cast<std::size_t>(kCellCount) * (json ? 160 : 48)); // a little more than a line's length
    for (std::int32_t n = 0; n < kCellCount; ++n) {
        // In sequence order the cells come row by row: none needs a search.
        const Cell cell{static_cast<std::uint8_t>(n / kGridSide + 1), static_cast<std::uint8_t>(n % kGridSide + 1)};
        const std::string& character = characters[static_cast<std::size_t>(n)].utf8;
        if (json) {
            FieldTexts fields;
            FillFields(fields, n, cell, {});
            table += JsonLine(ShowAll(std::move(fields), character));
            table += '\n';
        } else {
            TableLine line(table, character);
            FillFields(line, n, cell, {});
        }
    }
    out << table;
}

// Runs one conversion on the operands as typed; the source fields are printed as given.
int Convert(const Command& command, std::span<const std::string> operands, bool json, std::ostream& out,
            std::ostream& err)
{
    FieldTexts fields;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const std::optional<std::string> bytes = codepage::ToCp936(operands[i]);
        if (!bytes) {
            err << "quwei: " << command.operands[i] << " is not valid UTF-8\n";
            return kExitUsage;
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

    const std::string character = codepage::FromCp936(fields.texts[Index(Field::Edit6)]);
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

// The chart goes to `file` whole or not at all: it is written beside it, then renamed over it.
int WriteChartTo(const std::string& file, std::ostream& out, std::ostream& err)
{
    if (file.empty() || file == "-") {
        WriteChart(out);
        return kExitFilled;
    }
    std::string scratch = file + ".XXXXXX";
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0) {
        err << "quwei: cannot write " << file << ": " << std::strerror(errno) << '\n';
        return kExitUsage;
    }
    ::close(fd);
    std::ofstream page(scratch, std::ios::binary | std::ios::trunc);
    WriteChart(page);
    page.close();
    if (!page || ::chmod(scratch.c_str(), 0644) != 0 || std::rename(scratch.c_str(), file.c_str()) != 0) {
        err << "quwei: cannot write " << file << ": " << std::strerror(errno) << '\n';
        std::remove(scratch.c_str());
        return kExitUsage;
    }
    return kExitFilled;
}

} // namespace

int Run(int argc, const char* const* argv, const Input& standardInput, std::ostream& out, std::ostream& err)
{
    CLI::App app{"Shows every code of a GB 2312 character, found from any one of them.\n"
                 "Each operand is one field's text exactly as typed; write -- before an operand that starts with -.\n"
                 "Exit codes: 0 converted, 1 a check failed (its message on standard error), 2 usage,\n"
                 "3 the code names no cell, 4 the code page converter is missing.",
                 "quwei"};
    bool json = false;
    app.add_flag("--json", json, "print one JSON object (with table: one per line)");
    app.set_version_flag("--version", "quwei " QUWEI_VERSION);

    std::array<std::vector<std::string>, kCommands.size()> operands;
    std::vector<CLI::App*> subcommands;
    for (std::size_t i = 0; i < kCommands.size(); ++i) {
        const Command& command = kCommands[i];
        CLI::App* sub = app.add_subcommand(command.name, command.summary)->fallthrough();
        operands[i].resize(command.conversion.sources.size());
        for (std::size_t k = 0; k < operands[i].size(); ++k)
            sub->add_option(command.operands[k], operands[i][k])->required();
        subcommands.push_back(sub);
    }
    CLI::App* table = app.add_subcommand("table", "every cell of the grid, one line each, in sequence order")
                          ->fallthrough();

    CLI::App* show = app.add_subcommand("show", "one line for each character of TEXT (or of standard input) with "
                                                "its 区位码, 国标码, 内码, the window's notations, the code point "
                                                "and UTF-8; or the character of one of those codes")
                         ->fallthrough();
    std::string showText;
    bool showAll = false;
    show->add_flag("--all", showAll, "every code of each character, labelled, a block each");
    struct CodeOption {
        const char* name;
        Notation notation;
        const char* help;
    };
    const std::array<CodeOption, 7> kCodeOptions{{
        {"--quwei", Notation::Quwei, "区位码 in four decimal digits, as 1601"},
        {"--guobiao", Notation::Guobiao, "国标码 in four hexadecimal digits, as 3021"},
        {"--neima", Notation::Neima, "内码 in four hexadecimal digits, as B0A1"},
        {"--gb18030", Notation::Gb18030, "GB 18030 (GB 18030-2005, as ICU 72 has it) bytes in hexadecimal, as 9439FC36"},
        {"--big5", Notation::Big5, "Big5 (code page 950) bytes in hexadecimal, as B0DA"},
        {"--codepoint", Notation::CodePoint, "a code point, as U+554A, 554A, \\u554A or &#x554A;"},
        {"--utf8", Notation::Utf8, "UTF-8 bytes in hexadecimal, with or without blanks, as E5958A"},
    }};
    std::array<std::string, kCodeOptions.size()> showCodes;
    std::vector<CLI::Option*> showOptions{
        show->add_option("TEXT", showText, "the characters to show; left out or -, standard input")};
    for (std::size_t i = 0; i < kCodeOptions.size(); ++i)
        showOptions.push_back(show->add_option(kCodeOptions[i].name, showCodes[i], kCodeOptions[i].help));
    for (CLI::Option* option : showOptions) {
        for (CLI::Option* other : showOptions) {
            if (other != option)
                option->excludes(other);
        }
    }

    CLI::App* chart = app.add_subcommand("chart", "the whole 94 x 94 grid as one self-contained HTML page, "
                                                  "to look at in a browser and to print on A4")
                          ->fallthrough();
    std::string chartFile;
    chart->add_option("-o,--output", chartFile, "write the page to FILE instead of standard output");

    CLI::App* check = app.add_subcommand("check", "each distinct character of the files (or of standard input) "
                                                  "that GB 2312 lacks, at its first place, with its count and why")
                          ->fallthrough();
    std::vector<std::string> checkFiles;
    check->add_option("FILE", checkFiles, "the UTF-8 texts to check; none or -, standard input");
    codepage::Charset charset = codepage::Charset::Gb2312;
    check->add_option("--charset", charset, "the character set to check against: gb2312 (the default) or cp936")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, codepage::Charset>{{"gb2312", codepage::Charset::Gb2312},
                                                     {"cp936", codepage::Charset::Cp936}},
            CLI::ignore_case));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err) == 0 ? kExitFilled : kExitUsage;
    }

    try {
        if (show->parsed()) {
            const ShowForm form = json ? ShowForm::Json : showAll ? ShowForm::All : ShowForm::Line;
            for (std::size_t i = 0; i < kCodeOptions.size(); ++i) {
                if (showOptions[i + 1]->count() > 0)
                    return ShowCode(kCodeOptions[i].notation, showCodes[i], form, out, err);
            }
            if (showOptions[0]->count() == 0 || showText == "-")
                return ShowText(standardInput, "standard input", form, out, err);
            return ShowText(codepage::TextReader(showText), "TEXT", form, out, err);
        }
        if (chart->parsed())
            return WriteChartTo(chartFile, out, err);
        if (check->parsed())
            return Check(checkFiles, charset, json, standardInput, out, err);
        if (table->parsed()) {
            PrintTable(out, json);
            return kExitFilled;
        }
        for (std::size_t i = 0; i < kCommands.size(); ++i) {
            if (subcommands[i]->parsed())
                return Convert(kCommands[i], operands[i], json, out, err);
        }
    } catch (const std::exception& failure) {
        err << "quwei: " << failure.what() << '\n';
        return kExitFailure;
    }
    err << "quwei: a subcommand is required\nRun with --help for more information.\n";
    return kExitUsage;
}

} // namespace quwei::cli
