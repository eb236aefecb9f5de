// SPDX-License-Identifier: MIT
#include <iostream>

#include <unistd.h>

#include "cli/quwei.h"

int main(int argc, char* argv[])
{
    return quwei::cli::Run(argc, argv, quwei::cli::DescriptorInput(STDIN_FILENO), std::cout, std::cerr);
}
