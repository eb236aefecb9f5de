// SPDX-License-Identifier: MIT
#pragma once

#include <unicode/ucnv.h>

// The code page 936 converter the layer shares between its files.
namespace quwei::codepage {

// This thread's windows-936 converter, opened once and reset for each use. Characters the code
// page lacks become '?'. Throws std::runtime_error when ICU has no such converter.
UConverter* Cp936Converter();

} // namespace quwei::codepage
