// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string_view>

// The exit codes of every command, as README's table lists them, and the messages of the
// failures that more than one command meets.
namespace quwei::cli {

inline constexpr int kExitFilled = 0;
inline constexpr int kExitRejected = 1; // a check failed; its message is on standard error
inline constexpr int kExitRefused = 1;  // names: an entry or a rename was refused, or a name undecided
// The call cannot be carried out as given: its words, or an input that cannot be read or is not
// valid UTF-8.
inline constexpr int kExitUsage = 2;
inline constexpr int kExitNoCell = 3;     // the code names no cell of the grid; nothing matched
inline constexpr int kExitLooksRight = 3; // repair: every line already looked right
inline constexpr int kExitNothingToDo = 3; // names: no folder had a name to rename
inline constexpr int kExitFailure = 4;    // the program itself failed: a converter, memory

inline constexpr std::string_view kStandardInputName = "standard input";

// What a message calls the input an operand names: kStandardInputName for -.
std::string_view InputName(std::string_view operand);

// "quwei: NAME is not valid UTF-8 at byte N (counted from 1)", `offset` counted from 0; gives
// kExitUsage.
int NotValidUtf8(std::ostream& err, std::string_view name, std::uint64_t offset);

// "quwei: cannot read NAME: REASON", for the errno value `error`; gives kExitUsage.
int CannotRead(std::ostream& err, std::string_view name, int error);

} // namespace quwei::cli
