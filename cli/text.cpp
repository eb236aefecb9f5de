// SPDX-License-Identifier: MIT
#include "cli/text.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

#include "conversion/runtime.h"

namespace quwei::cli {

Input DescriptorInput(int fd)
{
    return [fd](char* into, std::size_t capacity) {
        ssize_t got = 0;
        do
            got = ::read(fd, into, capacity);
        while (got < 0 && errno == EINTR);
        return static_cast<std::ptrdiff_t>(got);
    };
}

FileInput::FileInput(const std::string& name, const Input& standardInput) : name_(name), input_(standardInput)
{
    if (name != "-") {
        // A failed open leaves -1 here, so the failure surfaces as an error of the first read, not
        // in the constructor.
        fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        input_ = DescriptorInput(fd_);
    }
}

FileInput::~FileInput()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::string CEscape(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, c < 0x10000 ? "\\u%04X" : "\\U%08X", static_cast<unsigned>(c));
    return text;
}

std::string UrlEscape(std::string_view utf8)
{
    std::string text;
    for (char byte : utf8) {
        const auto b = static_cast<unsigned char>(byte);
        const bool unreserved = (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved)
            text += byte;
        else
            text.append(1, '%').append(IntToHex(b, 2));
    }
    return text;
}

std::string Visible(char32_t c, std::string_view utf8)
{
    // Only the last UTF-8 byte varies: 0x0A gives E2 90 8A, which is U+240A.
    if (c < 0x20)
        return {'\xE2', '\x90', static_cast<char>(0x80 + c)}; // the Control Pictures, U+2400 on
    if (c == 0x7F)
        return "\u2421"; // ␡
    if ((c >= 0x80 && c < 0xA0) || c == 0x2028 || c == 0x2029)
        return "\u2370"; // ⍰, for the C1 controls and the separators, which have no picture
    return std::string(utf8);
}

} // namespace quwei::cli
