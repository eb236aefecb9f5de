// SPDX-License-Identifier: MIT
#include "libopencc.h"

namespace quwei::encode {

// Holds OpenCC in one function-local static, so a load that throws is tried again by the next
// Get().
LibOpenCc::LibOpenCc() : library(QUWEI_LIBOPENCC_SONAME) {}

const LibOpenCc& LibOpenCc::Get()
{
    static const LibOpenCc loaded;
    return loaded;
}

} // namespace quwei::encode
