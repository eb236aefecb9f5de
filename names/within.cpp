// SPDX-License-Identifier: MIT
#include "within.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

namespace quwei::names {
namespace {

// Why opening `part` as a folder failed: a symbolic link stands there, or the system said no.
Failure WhyNotAFolder(int parent, const std::string& part, int error)
{
    struct stat st{};
    // The open's errno alone may not tell a link from a plain file, so the entry itself is looked
    // at.
    if (::fstatat(parent, part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return {Refusal::ThroughSymlink};
    return {Refusal::Unwritable, error};
}

} // namespace

std::optional<std::vector<std::string>> Parts(std::string_view name)
{
    if (name.starts_with('/'))
        return std::nullopt;
    std::vector<std::string> parts;
    while (!name.empty()) {
        const std::size_t slash = std::min(name.find('/'), name.size());
        const std::string_view part = name.substr(0, slash);
        // Refused wherever it stands, even in a/../b, which would stay inside.
        if (part == "..")
            return std::nullopt;
        if (!part.empty() && part != ".")
            parts.emplace_back(part);
        // The last part has no slash after it, so the length is capped: for "b", slash is 1 and 1
        // is removed, not 2.
        name.remove_prefix(std::min(slash + 1, name.size()));
    }
    return parts;
}

std::variant<Fd, Failure> OpenFolder(int root, std::span<const std::string> parts, bool make)
{
    // A duplicate leaves the caller's root open when `current` is replaced or closed, and is the
    // result when there are no parts.
    Fd current(::fcntl(root, F_DUPFD_CLOEXEC, 0));
    if (current.get() < 0)
        return Failure{Refusal::Unwritable, errno};
    for (const std::string& part : parts) {
        constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        int fd = ::openat(current.get(), part.c_str(), kFlags);
        if (fd < 0 && errno == ENOENT && make) {
            // EEXIST means something appeared there since the first open; the second open uses the
            // same flags, so a link is still refused.
            if (::mkdirat(current.get(), part.c_str(), 0777) != 0 && errno != EEXIST)
                return Failure{Refusal::Unwritable, errno};
            fd = ::openat(current.get(), part.c_str(), kFlags);
        }
        if (fd < 0)
            return WhyNotAFolder(current.get(), part, errno);
        // The move swaps descriptors, so the temporary closes the parent just left.
        current = Fd(fd);
    }
    return current;
}

} // namespace quwei::names
