// SPDX-License-Identifier: MIT
#include "libarchive.h"

namespace quwei::names {

// Get builds one shared instance; if loading throws, the next call retries.
LibArchive::LibArchive() : library(QUWEI_LIBARCHIVE_SONAME) {}

const LibArchive& LibArchive::Get()
{
    static const LibArchive loaded;
    return loaded;
}

} // namespace quwei::names
