// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "cli/command.h"
#include "cli/text.h"

// `quwei detect`: which encoding each file's bytes are in.
namespace quwei::cli {

extern const Command kDetectCommand;

struct DetectChoices {
    bool decode = false;
    // With decode: each line that is not UTF-8 text read in the one encoding the others are in.
    bool perLine = false;
    bool candidates = false; // name the runner-up readings too
    bool json = false;
};

// Tells the encoding of each file in turn, or of `standardInput` for none or for "-", one line
// (or JSON object) each on `out`; with `decode`, writes each file's text as UTF-8 instead, and
// the encoding found (by line with `perLine`) to `err`. Gives 0, or kExitUsage when a file could
// not be read or, to be decoded, reads cleanly in no encoding (the others are still done).
int Detect(std::span<const std::string> files, const DetectChoices& choices, const Input& standardInput,
           std::ostream& out, std::ostream& err);

} // namespace quwei::cli
