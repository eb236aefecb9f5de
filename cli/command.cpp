// SPDX-License-Identifier: MIT
#include "cli/command.h"

#include <map>

#include <CLI/CLI.hpp>

namespace quwei::cli {

CLI::Option* AddCharsetOption(CLI::App& sub, codepage::Charset& charset, const std::string& help)
{
    return sub.add_option("--charset", charset, help)
        ->type_name("SET")
        ->transform(CLI::CheckedTransformer(
            std::map<std::string, codepage::Charset>{{"gb2312", codepage::Charset::Gb2312},
                                                     {"cp936", codepage::Charset::Cp936}},
            CLI::ignore_case));
}

std::string Joined(const std::vector<std::string>& words, const char* separator)
{
    std::string joined;
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : separator) + word;
    return joined;
}

} // namespace quwei::cli
