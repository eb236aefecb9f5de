// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "cli/command.h"

// The six conversions of the window, each from its group's fields as typed, and the table of
// every cell.
namespace quwei::cli {

extern const std::array<Command, 6> kConversionCommands;
extern const Command kTableCommand;

} // namespace quwei::cli
