// SPDX-License-Identifier: MIT
#include "cli/failures.h"

#include <cstring>
#include <ostream>

namespace quwei::cli {

// Words read failures as one line on the given stream and returns kExitUsage, so a caller can
// return the result directly as its exit code.
std::string_view InputName(std::string_view operand) { return operand == "-" ? kStandardInputName : operand; }

int NotValidUtf8(std::ostream& err, std::string_view name, std::uint64_t offset)
{
    // The offset counts from 0, so 0 is shown as byte 1.
    err << "quwei: " << name << " is not valid UTF-8 at byte " << offset + 1 << " (counted from 1)\n";
    return kExitUsage;
}

int CannotRead(std::ostream& err, std::string_view name, int error)
{
    err << "quwei: cannot read " << name << ": " << std::strerror(error) << '\n';
    return kExitUsage;
}

} // namespace quwei::cli
