// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

// Output that reaches its file whole or not at all.
namespace quwei::cli {

// Calls `write` with a stream on a scratch file beside `file`, then renames the scratch over
// `file` when `write` gives kExitFilled and every byte reached it; else removes it, leaving
// `file` as it was. Gives the code of `write`, or kExitUsage, with "quwei: cannot write FILE:
// REASON" on `err`, when the file cannot be written.
int WriteWhole(const std::string& file, const std::function<int(std::ostream& out)>& write, std::ostream& err);

} // namespace quwei::cli
