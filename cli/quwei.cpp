// SPDX-License-Identifier: MIT
#include "cli/quwei.h"

#include "cli/chart.h"
#include "cli/check.h"
#include "cli/detect.h"
#include "cli/repair.h"
#include "cli/show.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <exception>
#include <map>
#include <memory>
#include <optional>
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
#include "codepage/encodings.h"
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

struct Command {
    const char* name;
    const char* summary;
    Conversion conversion;
    std::array<Operand, 3> operands; // one per source field, in the order of the sources
    const char* example;             // the operands of a call
};

const std::array<Command, 6> kCommands{{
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
int Convert(const Command& command, std::span<const std::string> operands, bool json, std::ostream& out,
            std::ostream& err)
{
    FieldTexts fields;
    for (std::size_t i = 0; i < operands.size(); ++i) {
        const std::optional<std::string> bytes = codepage::ToCp936(operands[i]);
        if (!bytes) {
            err << "quwei: " << command.operands[i].name << " is not valid UTF-8\n";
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

// Help that reads at a glance: every line within 80 columns, a CJK character counted as two,
// each description wrapped under its own column.
class Help final : public CLI::Formatter {
public:
    Help() { column_width(kColumn); }

    std::string make_description(const CLI::App* app) const override
    {
        return Wrapped(app->get_description(), 0) + "\n";
    }
    std::string make_footer(const CLI::App* app) const override
    {
        return app->get_footer().empty() ? std::string() : Wrapped(app->get_footer(), 0) + "\n";
    }
    std::string make_subcommand(const CLI::App* sub) const override
    {
        return Entry(sub->get_display_name(true), sub->get_description());
    }
    std::string make_option(const CLI::Option* option, bool positional) const override
    {
        // The usage line already shows which operands are required; a list of them says so with "...".
        const std::string opts = !positional ? make_option_opts(option)
                                 : option->get_expected_max() > 1 ? " ..."
                                                                  : "";
        return Entry(make_option_name(option, positional) + opts, make_option_desc(option));
    }

private:
    static constexpr std::size_t kWidth = 80;
    static constexpr std::size_t kColumn = 24;

    static std::string Entry(const std::string& name, const std::string& description)
    {
        std::string entry = "  " + name;
        if (codepage::DisplayWidth(entry) + 1 >= kColumn)
            entry += "\n" + std::string(kColumn, ' ');
        else
            entry += std::string(kColumn - codepage::DisplayWidth(entry), ' ');
        return entry + Wrapped(description, kColumn) + "\n";
    }

    // The words of `text` in lines of at most kWidth columns, each after the first indented by
    // `indent`; a line break in the text starts a new line.
    static std::string Wrapped(const std::string& text, std::size_t indent)
    {
        std::string wrapped;
        std::size_t column = indent;
        bool lineStart = true;
        std::size_t start = 0;
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
            const std::string_view word = std::string_view(text).substr(start, end - start);
            const std::size_t width = codepage::DisplayWidth(word);
            if (!lineStart && column + 1 + width > kWidth) {
                wrapped += "\n" + std::string(indent, ' ');
                column = indent;
                lineStart = true;
            }
            if (!lineStart) {
                wrapped += ' ';
                ++column;
            }
            wrapped += word;
            column += width;
            lineStart = false;
            if (end < text.size() && text[end] == '\n') {
                wrapped += "\n" + std::string(indent, ' ');
                column = indent;
                lineStart = true;
            }
            start = end + 1;
        }
        return wrapped;
    }
};

// The calls scripts make most, a conversion with its operands as typed and the table, answered
// without the parser of the whole command line, whose set-up costs more than the look-up: given
// exactly the operands, none of them starting with '-'. Anything else goes to the parser.
std::optional<int> RunDirect(std::span<const char* const> args, std::ostream& out, std::ostream& err)
{
    bool json = false;
    if (!args.empty() && std::string_view(args.front()) == "--json") {
        json = true;
        args = args.subspan(1);
    }
    if (args.empty() || std::ranges::any_of(args, [](const char* arg) { return arg[0] == '-'; }))
        return std::nullopt;
    const std::string_view name = args.front();
    const std::span<const char* const> operands = args.subspan(1);
    if (name == "table" && operands.empty()) {
        PrintTable(out, json);
        return kExitFilled;
    }
    for (const Command& command : kCommands) {
        if (name == command.name && operands.size() == command.conversion.sources.size()) {
            const std::vector<std::string> texts(operands.begin(), operands.end());
            return Convert(command, texts, json, out, err);
        }
    }
    return std::nullopt;
}

struct CodeOption {
    const char* name;
    Notation notation;
    const char* help;
};

constexpr std::array<CodeOption, 7> kCodeOptions{{
    {"--quwei", Notation::Quwei, "区位码 in four decimal digits, as 1601"},
    {"--guobiao", Notation::Guobiao, "国标码 in four hexadecimal digits, as 3021"},
    {"--neima", Notation::Neima, "内码 in four hexadecimal digits, as B0A1"},
    {"--gb18030", Notation::Gb18030, "GB 18030-2022 bytes in hexadecimal, as 9439FC36"},
    {"--big5", Notation::Big5, "code page 950 (Big5) bytes in hexadecimal, as B0DA"},
    {"--codepoint", Notation::CodePoint, "a code point, as U+554A, 554A, \\u554A or &#x554A;"},
    {"--utf8", Notation::Utf8, "UTF-8 bytes in hexadecimal, with or without blanks, as E5958A"},
}};

// "one of TEXT, --quwei, ..., --utf8": what show takes, said once.
std::string ShowTakes()
{
    std::string takes = "one of TEXT";
    for (const CodeOption& option : kCodeOptions)
        takes += std::string(", ") + option.name;
    return takes;
}

std::string Joined(const std::vector<std::string>& words, const char* separator)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : separator) + word;
    return joined;
}

// `quwei show --quwei 16 01`: a code written as two words, or a code and a TEXT together.
int MisplacedOperands(const CodeOption& option, const std::string& code, const std::vector<std::string>& texts,
                      std::ostream& err)
{
    const std::string whole = code + Joined(texts, "");
    if (IsWellFormed(option.notation, whole)) {
        err << "quwei: " << option.name << " takes its code as one word: write quwei show " << option.name << ' '
            << whole << '\n';
    } else {
        err << "quwei: " << option.name << ' ' << code << " and TEXT " << Joined(texts, " ")
            << " were both given: write quwei show " << option.name << ' ' << code << " and quwei show "
            << Joined(texts, " ") << " apart\n";
    }
    return kExitUsage;
}

// `quwei rowcell 10 01 02`: more than the conversion's operands, or an option it does not have.
int LeftOver(const Command& command, const std::vector<std::string>& rest, std::ostream& err)
{
    const auto option = std::ranges::find_if(rest, [](const std::string& word) { return word.starts_with('-'); });
    if (option != rest.end()) {
        err << "quwei: " << command.name << " has no option " << *option << " (quwei " << command.name
            << " --help lists them; write -- before an operand that starts with -)\n";
        return kExitUsage;
    }
    std::string names;
    for (std::size_t i = 0; i < command.conversion.sources.size(); ++i)
        names += (i ? " " : "") + std::string(command.operands[i].name);
    err << "quwei: " << command.name << " takes " << names << " and no more, as quwei " << command.name << ' '
        << command.example << ": " << Joined(rest, " ") << " is left over\n";
    return kExitUsage;
}

// Each TEXT in turn, `-` standard input; what goes wrong first decides the exit code, and a
// usage error or a failed read ends the run.
int ShowTexts(const std::vector<std::string>& texts, const Input& standardInput, ShowForm form, std::ostream& out,
              std::ostream& err)
{
    if (texts.empty())
        return ShowText(standardInput, "standard input", form, out, err);
    int code = kExitFilled;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string name = texts.size() == 1 ? "TEXT" : "TEXT " + std::to_string(i + 1);
        const int shown = texts[i] == "-" ? ShowText(standardInput, "standard input", form, out, err)
                                          : ShowText(codepage::TextReader(texts[i]), name, form, out, err);
        if (shown == kExitUsage || shown == kExitFailure)
            return shown;
        if (code == kExitFilled)
            code = shown;
    }
    return code;
}

CLI::CheckedTransformer CharsetNames()
{
    return CLI::CheckedTransformer(std::map<std::string, codepage::Charset>{{"gb2312", codepage::Charset::Gb2312},
                                                                            {"cp936", codepage::Charset::Cp936}},
                                   CLI::ignore_case);
}

} // namespace

int Run(int argc, const char* const* argv, const Input& standardInput, std::ostream& out, std::ostream& err)
{
    try {
        if (const std::optional<int> code = RunDirect({argv + std::min(argc, 1), argv + argc}, out, err))
            return *code;
    } catch (const std::exception& failure) {
        err << "quwei: " << failure.what() << '\n';
        return kExitFailure;
    }

    CLI::App app{"Shows every code of a GB 2312 character, found from any one of them.\n"
                 "Each operand is one field's text exactly as typed; write -- before an operand that starts "
                 "with -.\n"
                 "Exit codes: 0 converted, 1 a check failed (its message on standard error), 2 usage, 3 the code "
                 "names no cell (repair: every line already looked right), 4 the code page converter is missing.",
                 "quwei"};
    app.formatter(std::make_shared<Help>());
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
            sub->add_option(command.operands[k].name, operands[i][k], command.operands[k].help)->required();
        subcommands.push_back(sub);
    }
    CLI::App* table = app.add_subcommand("table", "every cell of the grid, one line each, in sequence order")
                          ->fallthrough();

    CLI::App* show = app.add_subcommand("show", "each character of TEXT, or of standard input, with its 区位码, "
                                                "国标码, 内码 and every other code; or the character of a code")
                         ->fallthrough();
    show->footer("Takes " + ShowTakes() + ".");
    std::vector<std::string> showTexts;
    bool showAll = false;
    show->add_flag("--all", showAll, "every code of each character, labelled, a block each");
    std::array<std::string, kCodeOptions.size()> showCodes;
    show->add_option("TEXT", showTexts, "the characters to show, each TEXT in turn; none or -, standard input");
    std::array<CLI::Option*, kCodeOptions.size()> codeOptions{};
    for (std::size_t i = 0; i < kCodeOptions.size(); ++i)
        codeOptions[i] = show->add_option(kCodeOptions[i].name, showCodes[i], kCodeOptions[i].help)->type_name("CODE");

    Search search;
    show->add_option("--pinyin", search.pinyin,
                     "the characters with this reading: zhōng, zhong1 or zhong for any tone; ü as ü, v or u:")
        ->type_name("SYLLABLE");
    show->add_option("--radical", search.radical,
                     "the characters under this radical: its number (30, 120' for a simplified form), ⼝ or 口")
        ->type_name("RADICAL");
    show->add_option("--strokes", search.strokes, "the characters of this many strokes; with --radical, beyond it")
        ->type_name("N");
    codepage::Charset searchCharset = codepage::Charset::Gb2312;
    CLI::Option* searchCharsetOption =
        show->add_option("--charset", searchCharset,
                         "where --pinyin, --radical and --strokes look: gb2312 (the default) in 区位码 order, or "
                         "cp936 in byte order")
            ->type_name("SET")
            ->transform(CharsetNames());

    CLI::App* chart = app.add_subcommand("chart", "the whole 94 x 94 grid as one self-contained HTML page, "
                                                  "to look at in a browser and to print on A4")
                          ->fallthrough();
    std::string chartFile;
    chart->add_option("-o,--output", chartFile, "write the page to FILE instead of standard output")
        ->type_name("FILE");

    CLI::App* check = app.add_subcommand("check", "each distinct character of the files, or of standard input, "
                                                  "that GB 2312 lacks, at its first place, with its count and why")
                          ->fallthrough();
    std::vector<std::string> checkFiles;
    check->add_option("FILE", checkFiles, "the UTF-8 texts to check; none or -, standard input");
    codepage::Charset charset = codepage::Charset::Gb2312;
    check->add_option("--charset", charset, "the character set to check against: gb2312 (the default) or cp936")
        ->type_name("SET")
        ->transform(CharsetNames());

    CLI::App* repair = app.add_subcommand("repair", "undoes the wrong decodings that garbled TEXT, or standard input, "
                                                    "line by line (乱码 such as 浣犲ソ for 你好)")
                           ->fallthrough();
    std::optional<std::string> repairText;
    repair->add_option("TEXT", repairText, "the garbled text; none or -, standard input");
    bool explain = false;
    repair->add_flag("--explain", explain, "for each line the chain, the bytes at each step and the runner-up");

    CLI::App* detect = app.add_subcommand("detect", "which encoding each file's bytes, or standard input's, are in: "
                                                    "UTF-8, UTF-16, GB 2312, GBK, GB 18030, Big5, Shift_JIS or EUC-KR")
                           ->fallthrough();
    std::vector<std::string> detectFiles;
    detect->add_option("FILE", detectFiles, "the files to tell; none or -, standard input");
    bool decode = false;
    detect->add_flag("--decode", decode, "write each file's text as UTF-8 instead");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ExtrasError& error) {
        for (std::size_t i = 0; i < kCommands.size(); ++i) {
            if (subcommands[i]->parsed())
                return LeftOver(kCommands[i], app.remaining(), err);
        }
        return app.exit(error, out, err) == 0 ? kExitFilled : kExitUsage;
    } catch (const CLI::ParseError& error) {
        return app.exit(error, out, err) == 0 ? kExitFilled : kExitUsage;
    }

    try {
        if (show->parsed()) {
            const ShowForm form = json ? ShowForm::Json : showAll ? ShowForm::All : ShowForm::Line;
            std::vector<std::size_t> given;
            for (std::size_t i = 0; i < kCodeOptions.size(); ++i) {
                if (codeOptions[i]->count() > 0)
                    given.push_back(i);
            }
            const bool searching = search.pinyin || search.radical || search.strokes;
            if (searching && (!given.empty() || !showTexts.empty())) {
                err << "quwei: show takes TEXT, one code or a look-up by --pinyin, --radical and --strokes, not "
                       "two of them\n";
                return kExitUsage;
            }
            if (searchCharsetOption->count() > 0 && !searching) {
                err << "quwei: --charset chooses where --pinyin, --radical and --strokes look: give one of them\n";
                return kExitUsage;
            }
            if (searching)
                return ShowFound(search, searchCharset, form, out, err);
            if (given.empty())
                return ShowTexts(showTexts, standardInput, form, out, err);
            if (given.size() > 1) {
                err << "quwei: " << kCodeOptions[given[0]].name << " and " << kCodeOptions[given[1]].name
                    << " were both given: show takes one code, or TEXT\n";
                return kExitUsage;
            }
            const std::size_t i = given.front();
            if (!showTexts.empty())
                return MisplacedOperands(kCodeOptions[i], showCodes[i], showTexts, err);
            return ShowCode(kCodeOptions[i].notation, showCodes[i], form, out, err);
        }
        if (chart->parsed())
            return WriteChartTo(chartFile, out, err);
        if (check->parsed())
            return Check(checkFiles, charset, json, standardInput, out, err);
        if (detect->parsed())
            return Detect(detectFiles, decode, json, standardInput, out, err);
        if (repair->parsed())
            return Repair(repairText, json ? RepairForm::Json : explain ? RepairForm::Explain : RepairForm::Text,
                          standardInput, out, err);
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
