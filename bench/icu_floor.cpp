// SPDX-License-Identifier: MIT
// The floor for `quwei char`: a C++ program that opens ICU's windows-936 converter, converts the
// one character of its argument and prints its two bytes. Nothing a look-up can do without.
#include <cstdio>
#include <cstring>

#include <unicode/localpointer.h>
#include <unicode/ucnv.h>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUConverterPointer cp936(ucnv_open("windows-936", &status));
    char bytes[8];
    const int32_t length =
        ucnv_fromAlgorithmic(cp936.getAlias(), UCNV_UTF8, bytes, sizeof bytes, argv[1],
                             static_cast<int32_t>(std::strlen(argv[1])), &status);
    if (U_FAILURE(status) || length != 2)
        return 1;
    std::printf("%02X %02X\n", static_cast<unsigned char>(bytes[0]), static_cast<unsigned char>(bytes[1]));
    return 0;
}
