// SPDX-License-Identifier: MIT
// Reads words, one a line, and writes each in traditional characters as OpenCC's phrases convert
// it: what dictionary/make_model.py counts traditional text's words by. Run at build time only.
//
// usage: traditional_words CONFIG < WORDS > TRADITIONAL_WORDS
#include <exception>
#include <iostream>
#include <string>

#include <opencc/SimpleConverter.hpp>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: traditional_words CONFIG < WORDS > TRADITIONAL_WORDS\n";
        return 2;
    }
    try {
        const opencc::SimpleConverter converter(argv[1]);
        for (std::string word; std::getline(std::cin, word);)
            std::cout << converter.Convert(word) << '\n';
    } catch (const std::exception& error) {
        std::cerr << "traditional_words: " << argv[1] << ": " << error.what() << '\n';
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}
