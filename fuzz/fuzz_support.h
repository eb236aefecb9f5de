// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "codepage/codepage.h"

// What the fuzz targets share.
namespace quwei::fuzz {

// A property that does not hold aborts, so that libFuzzer keeps the input that broke it.
inline void Require(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

inline bool IsUtf8(std::string_view bytes) { return codepage::Utf8ToUtf16(bytes).has_value(); }

// Hands out the bytes in pieces of 1 to 64 bytes, their sizes drawn from `shape`, as a pipe may
// cut them: every reader must give the same answer wherever its reads end.
class PieceInput {
public:
    PieceInput(std::string_view bytes, unsigned shape) : rest_(bytes), shape_(shape) {}
    std::ptrdiff_t operator()(char* into, std::size_t capacity)
    {
        shape_ = shape_ * 1103515245u + 12345u;
        const std::size_t n = std::min({capacity, rest_.size(), std::size_t{1} + (shape_ >> 16) % 64});
        std::memcpy(into, rest_.data(), n);
        rest_.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string_view rest_;
    unsigned shape_;
};

} // namespace quwei::fuzz
