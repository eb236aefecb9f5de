// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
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

// Repairs `text`, or `standardInput` when there is none or it is "-", line by line, onto `out`,
// rebuilding or marking what a decoder lost as `guess` says; one line naming the chains, the
// characters rebuilt and the losses goes to `err`. Gives 0 when a line was repaired or
// showed lost data, kExitNoCell when every line already looked right, kExitUsage when the input
// is not valid UTF-8 (the lines before it are written) or cannot be read.
int Repair(const std::optional<std::string>& text, RepairForm form, repair::Guess guess, const Input& standardInput,
           std::ostream& out, std::ostream& err);

} // namespace quwei::cli
