// SPDX-License-Identifier: MIT
#include "cli/command.h"

namespace quwei::cli {

std::string Joined(const std::vector<std::string>& words, const char* separator)
{
    std::string joined;
    // The separator precedes a word once there is text: 10 and 01 give "10 01".
    for (const std::string& word : words)
        joined += (joined.empty() ? "" : separator) + word;
    return joined;
}

} // namespace quwei::cli
