// SPDX-License-Identifier: MIT
#include <iostream>

#include "cli/quwei.h"

int main(int argc, char* argv[]) { return quwei::cli::Run(argc, argv, std::cout, std::cerr); }
