// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/text.h"
#include "codepage/charset.h"

namespace CLI {
class App;
class Option;
} // namespace CLI

// The commands of quwei: each adds its own options, and a call builds only the one it names.
namespace quwei::cli {

// What every command is given besides its own options.
struct Call {
    bool json;
    const Input& standardInput;
    std::ostream& out;
    std::ostream& err;
};

// A command's options as the parser left them, and what to do with them.
struct Action {
    std::function<int(const Call&)> run;
    // Says what to write instead of operands or options the command does not take, giving the
    // exit code; none leaves it to the parser's own message.
    std::function<int(const std::vector<std::string>& rest, std::ostream& err)> leftOver;
};

// What a command adds its options and operands with: a name that starts with - is an option,
// any other an operand. Each gives the option, for Given and Required; `kind` names the value
// in --help. Only cli/quwei.cpp, beside the parser, includes CLI11: each file that includes it
// builds CLI11's validators at start, which a look-up cannot afford.
class Options {
public:
    explicit Options(CLI::App& sub) : sub_(sub) {}

    void Footer(const std::string& text);
    void Flag(const char* name, bool& value, const char* help);
    CLI::Option* Add(const char* name, std::string& value, const char* help, const char* kind = nullptr);
    CLI::Option* Add(const char* name, std::optional<std::string>& value, const char* help, const char* kind = nullptr);
    CLI::Option* Add(const char* name, std::vector<std::string>& values, const char* help);
    // One of `choices`, in any case, given as written there.
    CLI::Option* Choice(const char* name, std::string& value, const std::vector<std::string>& choices,
                        const char* help, const char* kind);
    // --charset: gb2312 or cp936, in any case.
    CLI::Option* Charset(codepage::Charset& charset, const std::string& help);

private:
    CLI::App& sub_;
};

void Require(CLI::Option* option);
bool Given(const CLI::Option* option);

struct Command {
    const char* name;
    const char* summary; // the line --help gives it
    // Adds the options to the command's own subcommand, bound to what the action reads.
    Action (*add)(Options& options);
};

// The words, `separator` between each two.
std::string Joined(const std::vector<std::string>& words, const char* separator);

} // namespace quwei::cli
