// SPDX-License-Identifier: MIT
#pragma once

#include <unicode/ucnv.h>

// What the layer's own files share of ICU; no other layer sees it.
namespace quwei::codepage {

// This thread's windows-936 converter, opened once and reset for each use. Characters the code
// page lacks become '?'. Throws std::runtime_error when ICU has no such converter.
UConverter* Cp936Converter();

} // namespace quwei::codepage
