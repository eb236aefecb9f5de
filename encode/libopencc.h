// SPDX-License-Identifier: MIT
#pragma once

#include <opencc.h>

#include "loader/library.h"

// The functions of OpenCC's C interface that encode/ calls, as X(name).
#define QUWEI_LIBOPENCC_FUNCTIONS(X) \
    X(opencc_open) X(opencc_close) X(opencc_convert_utf8) X(opencc_convert_utf8_free) X(opencc_error)

namespace quwei::encode {

// OpenCC, loaded when a phrase is first converted: the commands that convert none load neither
// it nor the libraries it needs.
struct LibOpenCc {
    loader::Library library;
    QUWEI_LIBOPENCC_FUNCTIONS(QUWEI_LOADED_FUNCTION)

    // Throws loader::LoadError.
    static const LibOpenCc& Get();

private:
    LibOpenCc();
};

} // namespace quwei::encode
