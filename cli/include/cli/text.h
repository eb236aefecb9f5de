// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "character/codes.h"

// What `show` and `check` share: their input, and how they print a character.
namespace quwei::cli {

// Reads up to `capacity` bytes into `into`: the number read, 0 at the end, -1 on failure with
// errno set.
using Input = std::function<std::ptrdiff_t(char* into, std::size_t capacity)>;

// A file descriptor's reader, which retries reads that a signal interrupts.
Input DescriptorInput(int fd);

// The input an operand names, a file or "-" for standard input, for as long as it is open.
class FileInput {
public:
    FileInput(const std::string& name, const Input& standardInput);
    ~FileInput();
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    // False, errno set, when the file could not be opened.
    bool Opened() const { return name_ == "-" || fd_ >= 0; }
    const Input& Read() const { return input_; }

private:
    std::string name_;
    Input input_;
    int fd_ = -1;
};

using character::CodePointName;
using character::Hex;
using character::HtmlEscape;
using character::TwoDecimalDigits;

// The forms people paste into code and web pages: \u554A (\U0001F600 beyond the BMP), HtmlEscape's
// &#x554A; and %E5%95%8A (every byte but the unreserved ASCII of URLs).
std::string CEscape(char32_t c);
std::string UrlEscape(std::string_view utf8);

// The character as a line of a listing may show it: control characters and the line and
// paragraph separators, which would break or blank the line, by a visible stand-in.
std::string Visible(char32_t c, std::string_view utf8);

} // namespace quwei::cli
