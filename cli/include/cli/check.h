// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "cli/command.h"
#include "cli/text.h"
#include "codepage/charset.h"

// `quwei check`: which characters of a text a character set lacks, and where they first occur.
namespace quwei::cli {

extern const Command kCheckCommand;

// Reads the files in order, or `standardInput` for none or for "-", and lists each distinct
// character that `charset` lacks at the first place it occurs, with its count and why, on
// `out`; a summary and any failure to read go to `err`. Gives the exit code: 0 when the set
// holds every character, kExitNoCell when it lacks one, kExitUsage when a file could not be
// read or is not valid UTF-8 (the others are still checked).
int Check(std::span<const std::string> files, codepage::Charset charset, bool json, const Input& standardInput,
          std::ostream& out, std::ostream& err);

} // namespace quwei::cli
