// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "names/judge.h"

// The names of a folder tree that are not UTF-8, or whose UTF-8 reads as garbled text, and
// their renaming, never outside the tree.
namespace quwei::names {

struct Rename {
    std::string folder; // the path of the folder that holds the name, as on disk, from the root given
    std::string from;   // the name's bytes
    std::string to;     // in UTF-8
    Encoding readIn;
    std::optional<Encoding> misreadAs; // the name had been garbled by being read as this
};

struct Undecided {
    std::string folder;
    std::string name;
};

struct FolderPlan {
    std::vector<Rename> renames; // the deepest first, so that a folder goes after what is in it
    std::vector<Undecided> undecided;
};

// Walks the tree at `root` without following a symbolic link, and judges all its names together,
// those not UTF-8 in `forced` where it is given. Gives errno when the root cannot be read.
struct Walked {
    FolderPlan plan;
    int error = 0;
};
Walked PlanFolder(const std::string& root, std::optional<Encoding> forced);

struct RenameRefused {
    Rename rename;
    int error; // EEXIST where the new name is taken, ELOOP where a symbolic link stands in the path
};

// Carries the plan out in its order with renameat2(RENAME_NOREPLACE), each folder reached from
// `root` without following a symbolic link. Gives what was refused.
std::vector<RenameRefused> ApplyPlan(const std::string& root, const FolderPlan& plan);

// Whether the path names a folder (following a symbolic link, as the operand named it); errno
// when it names nothing that can be read.
struct PathKind {
    bool folder = false;
    int error = 0;
};
PathKind KindOf(const std::string& path);

// The path of a name in a folder, as "folder/name".
std::string PathOf(const std::string& folder, const std::string& name);

} // namespace quwei::names
