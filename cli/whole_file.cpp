// SPDX-License-Identifier: MIT
#include "whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/failures.h"

namespace quwei::cli {
namespace {

// Builds the output in a temporary neighbour of the target and renames it into place as the last
// step. Failures of WriteWhole's own steps go through CannotWrite; a callback's code other than
// kExitFilled is returned without a message.
int CannotWrite(std::ostream& err, const std::string& file, int error)
{
    err << "quwei: cannot write " << file << ": " << std::strerror(error) << '\n';
    return kExitUsage;
}

} // namespace

int WriteWhole(const std::string& file, const std::function<int(std::ostream& out)>& write, std::ostream& err)
{
    std::string scratch = file + ".XXXXXX";
    const int fd = ::mkstemp(scratch.data());
    if (fd < 0)
        return CannotWrite(err, file, errno);
    ::close(fd);
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    const int code = write(out);
    out.close();
    // A failed stream need not set errno, so a stale value is cleared and EIO stands in for 0.
    errno = 0;
    // mkstemp makes the file private to its owner, hence the chmod before the rename.
    if (code == kExitFilled &&
        (!out || ::chmod(scratch.c_str(), 0644) != 0 || std::rename(scratch.c_str(), file.c_str()) != 0)) {
        const int error = errno;
        std::remove(scratch.c_str());
        return CannotWrite(err, file, error != 0 ? error : EIO);
    }
    if (code != kExitFilled)
        std::remove(scratch.c_str());
    return code;
}

} // namespace quwei::cli
