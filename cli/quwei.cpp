// SPDX-License-Identifier: MIT
#include "cli/quwei.h"

#include <algorithm>
#include <array>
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

#include "chart.h"
#include "cli/check.h"
#include "cli/command.h"
#include "conversions.h"
#include "cli/detect.h"
#include "cli/encode.h"
#include "cli/names.h"
#include "cli/repair.h"
#include "cli/show.h"
#include "codepage/encodings.h"

namespace quwei::cli {
namespace {

// Every command, in the order --help lists them.
const std::array<std::span<const Command>, 9> kCommands{
    kConversionCommands,       std::span(&kTableCommand, 1), std::span(&kShowCommand, 1),
    std::span(&kChartCommand, 1), std::span(&kCheckCommand, 1), std::span(&kRepairCommand, 1),
    std::span(&kDetectCommand, 1),
    std::span(&kEncodeCommand, 1),
    std::span(&kNamesCommand, 1),
};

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
        // A name of 20 columns makes an entry of 22 and is padded with two blanks to column 24;
        // one of 21 makes 23 and sends its description to the next line. So at least two blanks
        // part a name from its description.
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
        // The bound is inclusive so that an empty text, or one ending in a separator, still yields
        // its last, empty word; after the final word start is size + 1, which ends the loop.
        // Separators are taken one at a time, so of two blanks in a row both are kept.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find_first_of(" \n", start), text.size());
            const std::string_view word = std::string_view(text).substr(start, end - start);
            const std::size_t width = codepage::DisplayWidth(word);
            // The 1 is the blank before the word: at column 70 a word of 9 columns ends at 80 and
            // stays, one of 10 moves down. A word at the start of a line is not moved, so one
            // wider than the line runs past it.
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

// The command a call names: its first word that is no option, when a command has that name. Only
// options without a value come before it.
std::optional<std::string_view> Named(std::span<const char* const> args)
{
    for (const std::string_view arg : args) {
        // The words after -- are operands, so none of them is taken for a command's name.
        if (arg == "--")
            break;
        if (arg.starts_with('-'))
            continue;
        for (const std::span<const Command> commands : kCommands) {
            for (const Command& command : commands) {
                if (arg == command.name)
                    return arg;
            }
        }
        // The first word that is no option settles the matter: for "foo names" the result is
        // empty, and AddCommands then adds every command.
        break;
    }
    return std::nullopt;
}

// The option, its value called `kind` in --help where there is one.
CLI::Option* OfKind(CLI::Option* option, const char* kind) { return kind ? option->type_name(kind) : option; }

// The app owns what `sub` points to, so these must not be used after it is gone.
struct Added {
    CLI::App* sub;
    Action action;
};

// The command named, or every command when the call names none: for --help, and for the
// parser's message on a call without one.
std::vector<Added> AddCommands(CLI::App& app, std::optional<std::string_view> named)
{
    std::vector<Added> added;
    for (const std::span<const Command> commands : kCommands) {
        for (const Command& command : commands) {
            if (named && *named != command.name)
                continue;
            // With fallthrough, an option the command does not know is tried on the app, so --json
            // works after the command's name as well as before it.
            CLI::App* sub = app.add_subcommand(command.name, command.summary)->fallthrough();
            // `options` ends with this pass, so a command's `add` must not keep it. The variables
            // it binds must last until the parse, as those that AddNames holds by shared pointer
            // do.
            Options options(*sub);
            added.push_back({sub, command.add(options)});
        }
    }
    return added;
}

} // namespace

void Options::Footer(const std::string& text) { sub_.footer(text); }

void Options::Flag(const char* name, bool& value, const char* help) { sub_.add_flag(name, value, help); }

CLI::Option* Options::Add(const char* name, std::string& value, const char* help, const char* kind)
{
    return OfKind(sub_.add_option(name, value, help), kind);
}

// The optional stays empty when the option is not given, which lets a command tell that from a
// value; Names depends on this for --encoding.
CLI::Option* Options::Add(const char* name, std::optional<std::string>& value, const char* help, const char* kind)
{
    return OfKind(sub_.add_option(name, value, help), kind);
}

CLI::Option* Options::Add(const char* name, std::vector<std::string>& values, const char* help)
{
    return sub_.add_option(name, values, help);
}

CLI::Option* Options::Choice(const char* name, std::string& value, const std::vector<std::string>& choices,
                             const char* help, const char* kind)
{
    // As a transform, IsMember also rewrites the value to the spelling in `choices`: where
    // "gb2312" is listed, GB2312 arrives as gb2312, and a command can compare it exactly.
    return OfKind(sub_.add_option(name, value, help), kind)->transform(CLI::IsMember(choices, CLI::ignore_case));
}

CLI::Option* Options::Charset(codepage::Charset& charset, const std::string& help)
{
    // Refused as every other choice is refused, naming the sets, then mapped to the enum: CLI11
    // runs the transform added last first.
    const std::vector<std::pair<std::string, codepage::Charset>> sets{{"gb2312", codepage::Charset::Gb2312},
                                                                      {"cp936", codepage::Charset::Cp936}};
    std::vector<std::string> names;
    for (const auto& set : sets)
        names.push_back(set.first);
    // CP936 becomes cp936 in IsMember, and Transformer then maps that to the enum. Transformer
    // alone lets a name it does not know through unchanged, so the membership check has to run
    // before it.
    return OfKind(sub_.add_option("--charset", charset, help), "SET")
        ->transform(CLI::Transformer(sets).description(""))
        ->transform(CLI::IsMember(names, CLI::ignore_case));
}

void Require(CLI::Option* option) { option->required(); }

// Counts the option's uses in the call, so one given with its default value still counts as given.
bool Given(const CLI::Option* option) { return option->count() > 0; }

int Run(int argc, const char* const* argv, const Input& standardInput, std::ostream& out, std::ostream& err)
{
    CLI::App app{"Shows every code of a GB 2312 character, found from any one of them.\n"
                 "Each operand is one field's text exactly as typed; write -- before an operand that starts "
                 "with -.\n"
                 "Exit codes: 0 done; 1 a check of the window failed, or encode met a character the encoding lacks; 2 the call cannot be carried out as given "
                 "(usage, or an input that cannot be read or is not valid UTF-8); 3 the answer is no (no cell, "
                 "characters the set lacks, no match, every line already looked right); 4 quwei itself failed "
                 "(a converter, memory, a scratch file).",
                 "quwei"};
    app.formatter(std::make_shared<Help>());
    bool json = false;
    app.add_flag("--json", json, "print one JSON object (with table: one per line)");
    app.set_version_flag("--version", "quwei " QUWEI_VERSION);
    // The commands have to be added before the parse that fills their options. The span skips the
    // program's name; with argc 0, min keeps its start from passing its end.
    const std::vector<Added> commands = AddCommands(app, Named({argv + std::min(argc, 1), argv + argc}));

    try {
        app.parse(argc, argv);
    } catch (const CLI::ExtrasError& error) {
        // ExtrasError derives from ParseError, so its handler has to come first. A command that
        // sets leftOver words the message for surplus arguments itself and picks the exit code.
        for (const Added& command : commands) {
            if (command.sub->parsed() && command.action.leftOver)
                return command.action.leftOver(app.remaining(), err);
        }
        return app.exit(error, out, err) == 0 ? kExitFilled : kExitUsage;
    } catch (const CLI::ParseError& error) {
        // --help and --version arrive here as exceptions too: exit prints them on `out` and gives
        // 0. CLI11's own error codes all become kExitUsage.
        return app.exit(error, out, err) == 0 ? kExitFilled : kExitUsage;
    }

    try {
        for (const Added& command : commands) {
            if (command.sub->parsed())
                return command.action.run({json, standardInput, out, err});
        }
    } catch (const std::exception& failure) {
        // What a command throws ends here as one message; whatever it wrote to `out` before that
        // stands.
        err << "quwei: " << failure.what() << '\n';
        return kExitFailure;
    }
    // Reached when the parse succeeded without a command, as for a call with --json alone.
    err << "quwei: a subcommand is required\nRun with --help for more information.\n";
    return kExitUsage;
}

} // namespace quwei::cli
