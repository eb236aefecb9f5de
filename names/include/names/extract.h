// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "names/archive.h"
#include "names/judge.h"

// Writing an archive's entries under one folder with the names judged for them, never outside it.
namespace quwei::names {

enum class Refusal {
    Outside,        // the name climbs out with .. or is absolute
    ThroughSymlink, // the path goes through a symbolic link
    Exists,         // a file of that name is there already
    NotAFile,       // a device, a pipe or a socket
    Unwritable,     // the system refused: `error`
    Unreadable,     // the archive's contents could not be read: `reason`
};

struct Refused {
    std::string name; // as judged, or the stored bytes escaped where it was not decided
    Refusal refusal;
    int error = 0;
    std::string reason;
};

struct Extraction {
    std::size_t written = 0;
    std::vector<Refused> refused;
};

// Writes each entry of the archive under the folder `into`, as `verdict` names it
// (the entries in the order ListNames gave them). Each file is written beside its place, then
// renamed into it; nothing is replaced unless `overwrite`. Modes, less set-user-ID, set-group-ID
// and sticky bits, and times are the archive's; folders get theirs once everything is in them.
// A folder that cannot be opened is the one refusal, Unwritable, named by `into`. Throws
// ArchiveError when the archive itself cannot be read.
Extraction Extract(ArchiveReader reader, const Verdict& verdict, const std::string& into, bool overwrite);

} // namespace quwei::names
