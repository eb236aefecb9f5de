// SPDX-License-Identifier: MIT
// Writes kCharacterFacts, what BuildFacts finds of each character of the BMP, as C++ to the file
// named: built once, rather than at the start of every run.
#include <fstream>
#include <iostream>

#include "facts.h"

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: make_facts OUTPUT.cpp\n";
        return 2;
    }
    std::ofstream out(argv[1]);
    out << "// SPDX-License-Identifier: MIT\n"
           "// Written by make_facts at build time.\n"
           "#include \"facts.h\"\n\n"
           "namespace quwei::repair {\n\n"
           "using K = Kind;\n"
           "using B = BoxLine;\n\n"
           "constinit const std::array<CharacterFacts, kBmpSize> kCharacterFacts{{\n";
    for (const quwei::repair::CharacterFacts& facts : quwei::repair::BuildFacts())
        out << '{' << facts.flags << ",K{" << static_cast<int>(facts.kind) << "},B{" << static_cast<int>(facts.left)
            << "},B{" << static_cast<int>(facts.right) << "}," << (facts.upright ? "true" : "false") << "},\n";
    out << "}};\n\n} // namespace quwei::repair\n";
    out.close();
    if (!out) {
        std::cerr << "make_facts: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
