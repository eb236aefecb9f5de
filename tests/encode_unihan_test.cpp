// SPDX-License-Identifier: MIT
// Traditional text written as GB 2312 with --simplify, against Unihan's own files, read here:
// every hanzi GB 2312 holds (kGB0) is written as itself, every other one with a simplified
// variant GB 2312 holds (kSimplifiedVariant) as the first such, and every one left is named by its
// line and column.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cli/failures.h"
#include "codepage/utf8.h"
#include "support/run_quwei.h"

namespace quwei::cli {
namespace {

// One field of every character that has it, from a Unihan file read with bzcat.
std::map<char32_t, std::string> UnihanField(const char* part, const std::string& field)
{
    std::map<char32_t, std::string> values;
    const std::string command = std::string("bzcat " QUWEI_UNICODE_DIR "/Unihan_") + part + ".txt.bz2";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char line[4096];
    while (pipe && std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream fields(line);
        std::string codePoint, name, value;
        if (std::getline(fields, codePoint, '\t') && std::getline(fields, name, '\t') && name == field &&
            std::getline(fields, value, '\n') && codePoint.starts_with("U+"))
            values[static_cast<char32_t>(std::stoul(codePoint.substr(2), nullptr, 16))] = value;
    }
    return values;
}

std::string CodePoint(char32_t c)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

TEST(EncodeAgainstUnihan, TraditionalTextToGb2312WithSimplify)
{
    const std::map<char32_t, std::string> gb0 = UnihanField("OtherMappings", "kGB0");
    const std::map<char32_t, std::string> simplified = UnihanField("Variants", "kSimplifiedVariant");
    ASSERT_GT(gb0.size(), 6000U) << "Unihan's kGB0 could not be read";
    ASSERT_GT(simplified.size(), 2000U) << "Unihan's kSimplifiedVariant could not be read";
    // The EUC bytes of a kGB0 value: row and cell, each two decimal digits, offset by A0.
    const auto bytesOf = [](const std::string& rowCell) {
        return std::string{static_cast<char>(std::stoi(rowCell.substr(0, 2)) + 0xA0),
                           static_cast<char>(std::stoi(rowCell.substr(2, 2)) + 0xA0)};
    };

    std::map<char32_t, bool> characters;
    for (const auto& [c, value] : gb0)
        characters[c] = true;
    for (const auto& [c, value] : simplified)
        characters[c] = true;
    std::string text;
    std::string bytes;
    std::string report;
    std::uint64_t line = 0;
    std::uint64_t replaced = 0;
    std::uint64_t lost = 0;
    for (const auto& [c, unused] : characters) {
        ++line;
        const std::string at = "-:" + std::to_string(line) + ":1: " + codepage::Utf8(c) + " " + CodePoint(c);
        text += codepage::Utf8(c) + "\n";
        if (const auto held = gb0.find(c); held != gb0.end()) {
            bytes += bytesOf(held->second) + "\n";
            continue;
        }
        std::optional<char32_t> form;
        if (const auto variants = simplified.find(c); variants != simplified.end()) {
            std::istringstream values(variants->second);
            for (std::string value; !form && values >> value;) {
                const auto v = static_cast<char32_t>(std::stoul(value.substr(2), nullptr, 16));
                if (v != c && gb0.contains(v))
                    form = v;
            }
        }
        if (form) {
            bytes += bytesOf(gb0.at(*form)) + "\n";
            report += at + " simplified to " + codepage::Utf8(*form) + " " + CodePoint(*form) + "\n";
            ++replaced;
        } else {
            bytes += "?\n";
            report += at + " lost, written as ?\n";
            ++lost;
        }
    }
    ASSERT_GT(replaced, 1000U);
    ASSERT_GT(lost, 100U);
    report += "quwei: " + std::to_string(2 * line) + " characters read, written as GB 2312; " +
              std::to_string(replaced) + " replaced (" + std::to_string(replaced) + " simplified), " +
              std::to_string(lost) + " lost (" + std::to_string(lost) + " as ?)\n";

    const testing_support::Result result =
        testing_support::Quwei({"encode", "--to", "gb2312", "--simplify", "--missing=question"}, text);
    EXPECT_EQ(result.code, kExitFilled);
    EXPECT_TRUE(result.out == bytes) << "the bytes differ from Unihan's";
    EXPECT_EQ(result.err, report);
}

} // namespace
} // namespace quwei::cli
