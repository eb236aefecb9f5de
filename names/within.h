// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <unistd.h>

#include "names/extract.h"

// Reaching a place inside a folder by its parts, never through a symbolic link: what extraction
// and renaming share.
namespace quwei::names {

// A descriptor this code opened, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept
    {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

struct Failure {
    Refusal refusal;
    int error = 0;
};

// The parts of a name inside the folder, "." and empty ones dropped; nothing when it is
// absolute or climbs with "..".
std::optional<std::vector<std::string>> Parts(std::string_view name);

// The folder the parts name under `root`, made where missing (when `make`), never through a
// symbolic link, whoever made it.
std::variant<Fd, Failure> OpenFolder(int root, std::span<const std::string> parts, bool make);

} // namespace quwei::names
