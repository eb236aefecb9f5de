// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>

#include "cli/command.h"

// `quwei chart`: the 94 x 94 grid as one self-contained HTML page, to look at and to print.
namespace quwei::cli {

extern const Command kChartCommand;

// Writes the page: a table for each row (区) of its 94 cells, each with its character, its
// 区位码, 内码 and code point, and its region (symbol, level1, level2, gbk, private) told apart by
// colour; print CSS for A4. No scripts, fonts or links from elsewhere.
void WriteChart(std::ostream& out);

} // namespace quwei::cli
