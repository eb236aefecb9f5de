// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "run_quwei.h"

namespace quwei::testing_support {

// A call of the command, the standard input it is given, and what it must give back.
struct CommandCase {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    int code;
    std::string out;
    std::string err;
};

inline void ExpectGives(const CommandCase& call)
{
    const Result result = Quwei(call.args, call.input);
    EXPECT_EQ(result.code, call.code);
    EXPECT_EQ(result.out, call.out);
    EXPECT_EQ(result.err, call.err);
}

} // namespace quwei::testing_support
