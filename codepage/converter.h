// SPDX-License-Identifier: MIT
#pragma once

#include <unicode/localpointer.h>
#include <unicode/ucnv.h>

// The converters the layer shares between its files, and with the layers that convert text.
namespace quwei::codepage {

// This thread's windows-936 converter, opened once and reset for each use. Characters the code
// page lacks become '?'. Throws std::runtime_error when ICU has no such converter.
UConverter* Cp936Converter();

// A converter that stops at anything it cannot convert, either way, so that the caller learns of
// it. Throws std::runtime_error when ICU has no such converter.
icu::LocalUConverterPointer OpenStrict(const char* name);

} // namespace quwei::codepage
