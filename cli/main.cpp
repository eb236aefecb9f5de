// SPDX-License-Identifier: MIT
#include <iostream>

#include <unistd.h>

#include "cli/quwei.h"

int main(int argc, char* argv[])
{
    // Nothing here writes through C's stdio: the streams need not keep in step with it.
    std::ios::sync_with_stdio(false);
    return quwei::cli::Run(argc, argv, quwei::cli::DescriptorInput(STDIN_FILENO), std::cout, std::cerr);
}
