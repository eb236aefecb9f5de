// SPDX-License-Identifier: MIT
#include "codepage/writer.h"

#include <algorithm>

namespace quwei::codepage {
namespace {

// GB 2312 is the part of code page 936 that its filled cells and ASCII hold.
Encoding ConverterEncoding(Encoding encoding) { return encoding == Encoding::Gb2312 ? Encoding::Gbk : encoding; }

} // namespace

std::string ByteOrderMark(Encoding encoding)
{
    const bool hasOne = encoding == Encoding::Utf8 || encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
    return hasOne ? Encode(encoding, U'\uFEFF').value_or("") : std::string();
}

Writer::Writer(Encoding encoding) : converter_(ConverterEncoding(encoding))
{
    if (encoding == Encoding::Gb2312)
        only_.emplace(Charset::Gb2312);
}

std::size_t Writer::Write(std::u16string_view text, std::string& bytes)
{
    if (!only_)
        return converter_.Write(text, bytes);
    // A surrogate is never held: GB 2312 lies in the BMP.
    const auto held = std::ranges::find_if(text, [this](char16_t unit) { return !only_->Holds(unit); });
    const auto end = static_cast<std::size_t>(held - text.begin());
    return converter_.Write(text.substr(0, end), bytes);
}

std::optional<std::string> Writer::Encode(std::u16string_view text)
{
    std::string bytes;
    if (Write(text, bytes) != text.size())
        return std::nullopt;
    return bytes;
}

} // namespace quwei::codepage
