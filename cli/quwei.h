// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>

#include "cli/text.h"

namespace quwei::cli {

inline constexpr int kExitFilled = 0;
inline constexpr int kExitRejected = 1; // a check failed; its message is on standard error
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoCell = 3;   // the code names no cell of the grid
inline constexpr int kExitLooksRight = 3; // repair: every line already looked right
inline constexpr int kExitFailure = 4;  // the code page converter could not be used

// The whole command: arguments and standard input in, texts out, the exit code back.
int Run(int argc, const char* const* argv, const Input& standardInput, std::ostream& out, std::ostream& err);

} // namespace quwei::cli
