// SPDX-License-Identifier: MIT
// `quwei encode` on any bytes as standard input, to every target with any choices: it refuses
// the ill-formed inputs and no other as such, counts every character, reports in valid UTF-8, writes UTF-8 as
// it came in, and writes GB 18030 that reads back as the text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/quwei.h"
#include "codepage/codepage.h"
#include "codepage/converter.h"
#include "codepage/utf8.h"
#include "fuzz_support.h"

namespace {

using namespace quwei;
using fuzz::Require;

constexpr std::array kTargets{"utf-8", "gb2312", "gbk", "gb18030", "big5", "utf-16le", "shift_jis", "euc-kr"};
constexpr std::array kMissing{"--missing=error", "--missing=question", "--missing=ncr", "--missing=skip"};

std::string WithoutByteOrderMark(std::string_view text)
{
    return std::string(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
}

bool HasPrivateUse(std::string_view utf8)
{
    bool found = false;
    codepage::ForEachCharacter(codepage::TextReader(utf8), [&](char32_t c, std::string_view) {
        found = found || (c >= 0xE000 && c <= 0xF8FF);
    });
    return found;
}

std::uint64_t Characters(std::string_view utf8)
{
    std::uint64_t count = 0;
    codepage::ForEachCharacter(codepage::TextReader(utf8), [&](char32_t, std::string_view) { ++count; });
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string target = kTargets[data[0] % kTargets.size()];
    const std::string missing = kMissing[(data[0] >> 3) % kMissing.size()];
    const bool simplify = (data[0] & 0x20) != 0;
    const bool fold = (data[0] & 0x40) != 0;
    // OpenCC takes the GB sets and Big5.
    const bool opencc = (data[0] & 0x80) != 0 && target.starts_with('g');
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<std::string> args{"quwei", "encode", "--to", target, missing};
    for (const auto& [given, option] : {std::pair{simplify, "--simplify"}, {fold, "--fold"}, {opencc, "--opencc"}}) {
        if (given)
            args.push_back(option);
    }
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::Run(static_cast<int>(argv.size()), argv.data(), cli::Input(fuzz::PieceInput(bytes, data[0])),
                              out, err);
    const bool valid = fuzz::IsUtf8(bytes);
    // Read in turn, a text is refused at the first character it cannot write, before any
    // ill-formed sequence after it.
    Require(valid ? code != cli::kExitUsage : code == cli::kExitUsage || code == cli::kExitRejected,
            "encode refused valid UTF-8 or took ill-formed UTF-8");
    Require(fuzz::IsUtf8(err.str()), "encode reported in ill-formed UTF-8");
    Require(!valid || code == cli::kExitFilled || missing == kMissing[0], "encode refused a character it was told to replace");
    if (code != cli::kExitFilled)
        return 0;
    const std::string summary = err.str().substr(err.str().rfind("quwei: "));
    Require(summary.starts_with("quwei: " + std::to_string(Characters(bytes)) + " character"),
            "encode counted other characters than there are");
    const std::string text = WithoutByteOrderMark(bytes);
    if (target == "utf-8" && !opencc)
        Require(out.str() == text, "UTF-8 did not come out as it went in");
    if (target == "gb18030" && !opencc && !HasPrivateUse(text)) {
        codepage::Converter gb18030(codepage::Encoding::Gb18030);
        const codepage::Converter::Decoding decoding = gb18030.Decode(out.str());
        Require(decoding.kind == codepage::Converter::Decoding::Kind::Text &&
                    codepage::Utf16ToUtf8(decoding.text) == text,
                "GB 18030 did not read back as the text");
    }
    return 0;
}
