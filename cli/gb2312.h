// SPDX-License-Identifier: MIT
#pragma once

#include "conversion/grid.h"

namespace quwei::cli {

// Whether GB 2312 puts a character in the cell: 682 symbols in rows 1 to 9 and 6763 hanzi in
// rows 16 to 87, 7445 in all. The other cells are empty in the standard; code page 936 fills
// some of them (GBK's additions) and maps the rest to private-use characters.
bool IsAssigned(Cell cell);

} // namespace quwei::cli
