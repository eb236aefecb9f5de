// SPDX-License-Identifier: MIT
// Never installed: a program linked with every function that quwei loads at run time, for the
// package's tools to find the packages, and their least versions, that quwei needs beside those
// it is linked with.
#include "libarchive.h"
#include "libopencc.h"

namespace {

#define QUWEI_ADDRESS_OF(name) reinterpret_cast<const void*>(&::name),
[[gnu::used]] const void* const kLoaded[] = {QUWEI_LIBARCHIVE_FUNCTIONS(QUWEI_ADDRESS_OF)
                                                 QUWEI_LIBOPENCC_FUNCTIONS(QUWEI_ADDRESS_OF)};
#undef QUWEI_ADDRESS_OF

} // namespace

int main() {}
