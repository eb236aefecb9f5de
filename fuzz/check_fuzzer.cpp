// SPDX-License-Identifier: MIT
// `quwei check` on any bytes as standard input: it refuses exactly the ill-formed inputs, counts
// every character before the first ill-formed sequence, and writes valid UTF-8 (one JSON object
// a line with --json).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/check.h"
#include "cli/quwei.h"
#include "codepage/utf8.h"
#include "fuzz_support.h"

namespace {

using namespace quwei;
using fuzz::Require;

// Runs the check command once on fuzzed bytes and compares its exit code, output and summary with
// answers worked out apart from it. The input's first byte holds the settings and the rest is the
// text. The expected count comes from this function, which walks the text with the codepage reader
// and stops where that reader stops. A failed Require marks the finding.
std::uint64_t CharactersBeforeInvalid(std::string_view bytes)
{
    std::uint64_t count = 0;
    codepage::ForEachCharacter(codepage::TextReader(bytes), [&](char32_t, std::string_view) { ++count; });
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // Bit 0 picks the set and bit 1 the output form: a first byte of 3 means Cp936 with JSON. The
    // whole byte also goes to PieceInput.
    const codepage::Charset charset = data[0] & 1 ? codepage::Charset::Cp936 : codepage::Charset::Gb2312;
    const bool json = (data[0] & 2) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::Check({}, charset, json, fuzz::PieceInput(bytes, data[0]), out, err);
    Require((code == cli::kExitUsage) == !fuzz::IsUtf8(bytes), "check refused valid UTF-8 or took ill-formed UTF-8");
    Require(code != cli::kExitFilled || out.str().empty(), "check listed a character the set holds");
    Require(fuzz::IsUtf8(out.str()), "check wrote ill-formed UTF-8");

    // The last "quwei: " in the error text starts the summary, whatever was written before it.
    // Without one, rfind gives npos and substr throws, which ends the run as a finding too.
    const std::string summary = err.str().substr(err.str().rfind("quwei: "));
    const std::uint64_t characters = CharactersBeforeInvalid(bytes);
    // The blank after the noun is part of the match, so "1 character " cannot pass for "1
    // characters ".
    Require(summary.starts_with("quwei: " + std::to_string(characters) + (characters == 1 ? " character " : " characters ")),
            "check counted other characters than there are");

    if (json) {
        std::istringstream lines(out.str());
        // A line that is not JSON, or has no "char" string, makes the parser throw, so it fails
        // here as well.
        for (std::string line; std::getline(lines, line);)
            Require(!nlohmann::json::parse(line).at("char").get<std::string>().empty(), "a JSON line without its character");
    }
    return 0;
}
