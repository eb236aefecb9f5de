// SPDX-License-Identifier: MIT
#pragma once

// How well quwei repair undoes each chain over real lines: every line garbled by every chain
// it can be, one step and two, and repaired again. Shared by the corpus test and the benchmark.
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unicode/utf16.h>

#include "codepage/codepage.h"
#include "repair/repair.h"

namespace quwei::testing_support {

struct Share {
    std::uint64_t lines = 0;
    std::uint64_t exact = 0;
    void Add(bool isExact)
    {
        ++lines;
        exact += isExact;
    }
    double Ratio() const { return lines ? static_cast<double>(exact) / static_cast<double>(lines) : 1.0; }
};

// Lines of at least this many characters are the ones the targets speak of.
inline constexpr std::size_t kLongLine = 6;

struct Accuracy {
    std::map<std::string, Share> byChain;   // each chain's lines of kLongLine characters and more
    std::map<std::string, Share> byLength;  // one-step chains, by the length of the line
    Share oneStep;                          // lines of kLongLine characters and more
    Share twoSteps;
    Share clean;                            // every line as it is
};

inline std::vector<std::u16string> ReadLines(const std::string& path)
{
    std::vector<std::u16string> lines;
    std::ifstream file(path, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        if (std::optional<std::u16string> utf16 = codepage::Utf8ToUtf16(line))
            lines.push_back(std::move(*utf16));
    }
    return lines;
}

// The corpus's files of real text, as tests/make_corpus.py writes them: the catalogues, Chinese,
// Japanese and Korean, the Debian Reference and its tables in box drawing.
inline constexpr std::array<const char*, 6> kCorpusFiles{"/zh_CN.txt", "/zh_TW.txt", "/ja.txt",
                                                         "/ko.txt",    "/reference.txt", "/tables.txt"};

inline std::vector<std::u16string> CorpusLines(const std::string& folder)
{
    std::vector<std::u16string> lines;
    for (const char* file : kCorpusFiles) {
        std::vector<std::u16string> more = ReadLines(folder + file);
        lines.insert(lines.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    }
    return lines;
}

inline std::size_t Characters(std::u16string_view text)
{
    std::size_t count = 0;
    for (const char16_t unit : text)
        count += U16_IS_TRAIL(unit) ? 0 : 1;
    return count;
}

inline std::string LengthBucket(std::size_t characters)
{
    if (characters < 6)
        return "1-5";
    if (characters <= 10)
        return "6-10";
    if (characters <= 20)
        return "11-20";
    if (characters <= 40)
        return "21-40";
    return "41+";
}

// The text garbled by the chain, strictly; nothing when a step cannot be taken or changes nothing.
inline std::optional<std::u16string> Garble(repair::Codecs& codecs, const std::u16string& text,
                                            const std::vector<repair::Step>& chain)
{
    std::u16string garbled = text;
    for (const repair::Step& step : chain) {
        const std::optional<std::string> bytes = codecs.Encode(step.bytes, garbled);
        std::optional<std::u16string> read = bytes ? codecs.Decode(step.readAs, *bytes) : std::nullopt;
        if (!read || *read == garbled)
            return std::nullopt;
        garbled = std::move(*read);
    }
    return garbled;
}

// One step from each encoding Chinese text is written in, read as any other; GBK read as GB 18030
// changes nothing it holds and is left out.
inline std::vector<std::vector<repair::Step>> OneStepChains()
{
    std::vector<std::vector<repair::Step>> chains;
    for (const repair::Codec bytes : {repair::Codec::Utf8, repair::Codec::Gbk, repair::Codec::Big5}) {
        for (const repair::Codec readAs : repair::kCodecs) {
            if (readAs != bytes && !(bytes == repair::Codec::Gbk && readAs == repair::Codec::Gb18030))
                chains.push_back({{bytes, readAs}});
        }
    }
    return chains;
}

// A garbled text saved again as UTF-8 or GBK and read wrongly once more.
inline std::vector<std::vector<repair::Step>> TwoStepChains()
{
    std::vector<std::vector<repair::Step>> chains;
    for (const auto& first : OneStepChains()) {
        for (const repair::Codec bytes : {repair::Codec::Utf8, repair::Codec::Gbk}) {
            for (const repair::Codec readAs : repair::kCodecs) {
                const repair::Step second{bytes, readAs};
                const bool reverses = second.bytes == first[0].readAs && second.readAs == first[0].bytes;
                if (readAs != bytes && !reverses && !(bytes == repair::Codec::Gbk && readAs == repair::Codec::Gb18030))
                    chains.push_back({first[0], second});
            }
        }
    }
    return chains;
}

// Every `stride`-th line for each chain, so that the two-step chains stay within minutes.
inline Accuracy Measure(const std::vector<std::u16string>& lines, std::size_t oneStepStride,
                        std::size_t twoStepStride)
{
    repair::Codecs codecs;
    repair::Repairer repairer;
    Accuracy accuracy;
    for (const std::u16string& line : lines)
        accuracy.clean.Add(repairer.Repair(line).chosen.text == line);
    const auto run = [&](const std::vector<repair::Step>& chain, std::size_t stride, Share& total) {
        for (std::size_t i = 0; i < lines.size(); i += stride) {
            const std::u16string& line = lines[i];
            const std::optional<std::u16string> garbled = Garble(codecs, line, chain);
            if (!garbled)
                continue;
            const bool exact = repairer.Repair(*garbled).chosen.text == line;
            const std::size_t characters = Characters(line);
            if (chain.size() == 1)
                accuracy.byLength[LengthBucket(characters)].Add(exact);
            if (characters >= kLongLine) {
                accuracy.byChain[repair::ChainName(chain)].Add(exact);
                total.Add(exact);
            }
        }
    };
    for (const auto& chain : OneStepChains())
        run(chain, oneStepStride, accuracy.oneStep);
    for (const auto& chain : TwoStepChains())
        run(chain, twoStepStride, accuracy.twoSteps);
    return accuracy;
}

} // namespace quwei::testing_support
