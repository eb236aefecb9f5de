// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <span>
#include <string>

#include "cli/command.h"
#include "cli/text.h"
#include "repair/rebuild.h"

// `quwei repair`: garbled lines found out and undone, one line at a time.
namespace quwei::cli {

extern const Command kRepairCommand;

enum class RepairForm {
    Text,    // the repaired text alone
    Explain, // for each line the chain, the bytes at each step, and the signs that score the
             // reading taken and the runner-up
    Json,    // one object a line
};

// Repairs the files in order, or `standardInput` for none or for "-", line by line, onto `out`,
// rebuilding or marking what a decoder lost as `guess` says; one line naming the chains, the
// characters rebuilt and the losses over all of them goes to `err`, unless a file failed. Gives 0
// when a line was repaired or showed lost data, kExitLooksRight when every line already looked
// right, kExitUsage when a file cannot be read or is not valid UTF-8 (its lines before that are
// written, and the other files are still repaired).
int Repair(std::span<const std::string> files, RepairForm form, repair::Guess guess, const Input& standardInput,
           std::ostream& out, std::ostream& err);

} // namespace quwei::cli
