// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <iosfwd>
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

struct Command {
    const char* name;
    const char* summary; // the line --help gives it
    // Adds the options to the command's own subcommand `sub`, bound to what the action reads.
    Action (*add)(CLI::App& sub);
};

// --charset: gb2312 or cp936, in any case.
CLI::Option* AddCharsetOption(CLI::App& sub, codepage::Charset& charset, const std::string& help);

// The words, `separator` between each two.
std::string Joined(const std::vector<std::string>& words, const char* separator);

} // namespace quwei::cli
