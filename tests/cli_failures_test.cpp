// SPDX-License-Identifier: MIT
// The exit codes as README's table lists them, and each kind of failure given alike by every command.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <map>
#include <new>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/command_case.h"
#include "support/param_name.h"
#include "support/run_quwei.h"

namespace quwei::cli {
namespace {

using testing_support::Quwei;
using testing_support::Result;

// Standard input whose every read fails as a disk that cannot be read does.
std::ptrdiff_t Unreadable(char*, std::size_t)
{
    errno = EIO;
    return -1;
}

// Standard input whose first read runs out of memory.
std::ptrdiff_t OutOfMemory(char*, std::size_t) { throw std::bad_alloc(); }

std::ifstream SourceFile(const char* name)
{
    std::ifstream file(std::string(QUWEI_SOURCE_DIR) + "/" + name);
    EXPECT_TRUE(file) << name;
    return file;
}

// The codes of README's table of exit codes, in its order.
std::vector<int> ReadmeCodes()
{
    std::ifstream readme = SourceFile("README.md");
    std::vector<int> codes;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        if (line == "| code | meaning |") {
            inTable = true;
        } else if (inTable && !line.starts_with('|')) {
            break;
        } else if (inTable && !line.starts_with("|---")) {
            codes.push_back(std::stoi(line.substr(1)));
        }
    }
    return codes;
}

// The codes of the man page's EXIT STATUS, each the line after a .TP.
std::vector<int> ManPageCodes()
{
    std::ifstream page = SourceFile("data/quwei.1.in");
    std::vector<int> codes;
    bool inSection = false;
    for (std::string line, last; std::getline(page, line); last = line) {
        if (line.starts_with(".SH"))
            inSection = line == ".SH EXIT STATUS";
        else if (inSection && last == ".TP")
            codes.push_back(std::stoi(line));
    }
    return codes;
}

struct CodeCall {
    std::vector<std::string> args;
    Input standardInput;
};

TEST(ExitCodes, EveryCodeOfReadmesTableIsGivenAndTheManPageListsTheSame)
{
    const auto text = [](std::string_view input) { return Input(codepage::TextReader(input)); };
    const std::map<int, std::vector<CodeCall>> calls{
        {kExitFilled, {{{"char", "啊"}, text("")}, {{"check"}, text("啊")}}},
        {kExitRejected, {{{"char", "😀"}, text("")}, {{"encode", "--to", "gb2312"}, text("丂")}}},
        {kExitUsage,
         {{{"rowcell", "10"}, text("")}, {{"show"}, text("\xFF")}, {{"show"}, Unreadable}, {{"check"}, Unreadable}}},
        {kExitNoCell,
         {{{"rowcell", "02", "00"}, text("")}, {{"check"}, text("丂")}, {{"show", "--pinyin", "zzz"}, text("")},
          {{"repair"}, text("你好")}}},
        {kExitFailure, {{{"show"}, OutOfMemory}}},
    };
    const std::vector<int> codes = ReadmeCodes();
    std::set<int> listed(codes.begin(), codes.end());
    std::set<int> called;
    for (const auto& [code, each] : calls)
        called.insert(code);
    EXPECT_EQ(listed, called);
    EXPECT_EQ(ManPageCodes(), codes);
    for (const int code : codes) {
        for (const CodeCall& call : calls.at(code)) {
            SCOPED_TRACE(testing::PrintToString(call.args));
            EXPECT_EQ(Quwei(call.args, call.standardInput).code, code);
        }
    }
}

// ---- Each kind of failure: one code and one line, whichever command meets it.

// check goes on to the files after one it could not read, and sums up what it read.
const std::string kNothingChecked = "quwei: 0 characters checked; GB 2312 holds every one read; 1 input not read through\n";

TEST(InputFailures, AnUnreadableInputGivesTheSameCodeAndLineInEveryCommand)
{
    const std::string cannotRead = "quwei: cannot read standard input: Input/output error\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> calls{
        {{"show"}, cannotRead},   {{"show", "-"}, cannotRead}, {{"check"}, cannotRead + kNothingChecked},
        {{"repair"}, cannotRead}, {{"detect"}, cannotRead},
        {{"encode", "--to", "gbk"}, cannotRead},
    };
    for (const auto& [args, err] : calls) {
        SCOPED_TRACE(testing::PrintToString(args));
        const Result result = Quwei(args, Unreadable);
        EXPECT_EQ(result.code, kExitUsage);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, err);
    }
}

class InvalidUtf8 : public testing::TestWithParam<testing_support::CommandCase> {};

TEST_P(InvalidUtf8, GivesTheSameCodeAndLineInEveryCommand) { testing_support::ExpectGives(GetParam()); }

const std::string kNotUtf8 = "quwei: standard input is not valid UTF-8 at byte 1 (counted from 1)\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, InvalidUtf8,
    testing::ValuesIn(std::vector<testing_support::CommandCase>{
        {"Show", {"show"}, "\xFF", kExitUsage, "", kNotUtf8},
        {"Check", {"check"}, "\xFF", kExitUsage, "", kNotUtf8 + kNothingChecked},
        {"Repair", {"repair"}, "\xFF", kExitUsage, "", kNotUtf8},
        {"Encode", {"encode", "--to", "gbk"}, "\xFF", kExitUsage, "", kNotUtf8},
        {"AConversion", {"char", "\xFF"}, "", kExitUsage, "",
         "quwei: TEXT is not valid UTF-8 at byte 1 (counted from 1)\n"},
    }),
    testing_support::ByName{});

} // namespace
} // namespace quwei::cli
