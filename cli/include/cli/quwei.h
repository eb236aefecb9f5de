// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>

#include "cli/failures.h"
#include "cli/text.h"

namespace quwei::cli {

// The whole command: arguments and standard input in, texts out, the exit code back.
int Run(int argc, const char* const* argv, const Input& standardInput, std::ostream& out, std::ostream& err);

} // namespace quwei::cli
