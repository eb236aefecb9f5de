// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <optional>
#include <span>
#include <string>

#include "cli/command.h"

// `quwei names`: the file names of archives and folders, read in the encoding they were written in.
namespace quwei::cli {

extern const Command kNamesCommand;

struct NamesRequest {
    std::optional<std::string> encoding; // --encoding: read every name the archive does not mark as UTF-8 in it
    bool extract = false;                // write each archive's entries under `into`
    std::string into = ".";
    bool overwrite = false;
    bool apply = false; // rename the names of each folder as planned
    bool json = false;
};

// Lists each archive's names, or extracts them, and plans (or carries out) the renaming of each
// folder's names, in the order given; standard error names the encoding judged for each. Gives 0
// when something was listed, extracted or renamed, kExitNothingToDo when no folder had a name
// to rename, kExitRefused when an entry or a rename was refused or a name could not be decided,
// kExitUsage when an operand cannot be read or a file cannot be written.
int Names(std::span<const std::string> operands, const NamesRequest& request, std::ostream& out, std::ostream& err);

} // namespace quwei::cli
