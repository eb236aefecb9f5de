// SPDX-License-Identifier: MIT
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/quwei.h"
#include "codepage/utf8.h"

namespace quwei::testing_support {

struct Result {
    int code;
    std::string out;
    std::string err;
};

// The quwei command with these arguments, reading its standard input from `standardInput`.
inline Result Quwei(std::vector<std::string> args, const cli::Input& standardInput)
{
    args.insert(args.begin(), "quwei");
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::Run(static_cast<int>(argv.size()), argv.data(), standardInput, out, err);
    return {code, out.str(), err.str()};
}

// The quwei command with these arguments, and `standardInput` as its standard input.
inline Result Quwei(std::vector<std::string> args, std::string_view standardInput = {})
{
    return Quwei(std::move(args), cli::Input(codepage::TextReader(standardInput)));
}

} // namespace quwei::testing_support
