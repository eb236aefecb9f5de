// SPDX-License-Identifier: MIT
#pragma once

// How well quwei repair rebuilds lines that real decoders garbled, reading UTF-8 as a legacy
// encoding and going on past what they could not read: the corpus as tests/garble_corpus.py
// wrote it, each line repaired and compared with the line it was. Shared by the corpus test and
// the benchmark.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "codepage/encodings.h"
#include "support/repair_accuracy.h"

namespace quwei::testing_support {

// The files' names for the programs, as tests/garble_corpus.py writes them.
struct GarblerFile {
    codepage::Decoder decoder;
    const char* key;
};
inline constexpr std::array<GarblerFile, 5> kGarblerFiles{{
    {codepage::Decoder::TextDecoder, "whatwg"},
    {codepage::Decoder::Java, "java"},
    {codepage::Decoder::PythonReplace, "python"},
    {codepage::Decoder::IcuSubstitute, "icu"},
    {codepage::Decoder::IconvDrop, "iconv"},
}};

struct LossyShare {
    Share lines;                 // exact
    std::uint64_t characters = 0; // of the lines as they were
    std::uint64_t right = 0;      // in their place in the repaired line
    void Add(const std::u16string& was, const std::u16string& repaired)
    {
        lines.Add(repaired == was);
        const std::u32string one = Utf32Of(was);
        const std::u32string other = Utf32Of(repaired);
        characters += one.size();
        if (one.size() != other.size())
            return;
        for (std::size_t i = 0; i < one.size(); ++i)
            right += one[i] == other[i];
    }
    double RightCharacters() const { return characters ? static_cast<double>(right) / static_cast<double>(characters) : 1.0; }

private:
    static std::u32string Utf32Of(const std::u16string& text)
    {
        std::u32string characters;
        for (std::size_t i = 0; i < text.size();) {
            UChar32 c = 0;
            U16_NEXT(text.data(), i, text.size(), c);
            characters.push_back(static_cast<char32_t>(c));
        }
        return characters;
    }
};

struct LossyAccuracy {
    std::map<std::string, LossyShare> byChain;  // "Node's TextDecoder: UTF-8 read as code page 936 (GBK)", lines of kLongLine and more
    std::map<std::string, LossyShare> byLength; // every chain, by the length of the line
    std::uint64_t bytes = 0;                    // of the garbled lines that hold a mark, in UTF-8
    double seconds = 0;                         // repairing them
};

inline std::string GarbledName(const GarblerFile& file, codepage::Encoding encoding, const char* locale)
{
    return std::string(file.key) + "." + codepage::NameOf(encoding) + "." + locale + ".txt";
}

// A line left out of the measure, read as quwei repair reads it for what it tells the lines
// after it: one that looks right passed over, one of no mark repaired. One that holds a mark is
// not read, as rebuilding it would take the time that measuring a stride of lines saves: the
// lines measured learn less than in a whole run, never more.
inline void ReadUnmeasured(repair::Repairer& repairer, const std::u16string& line)
{
    if (line.find(u'\uFFFD') != std::u16string::npos)
        return;
    const std::string utf8 = codepage::Utf16ToUtf8(line);
    const std::optional<repair::Score> signs = repair::ScoreUnlessLoss(utf8);
    if (signs && repair::LooksRight(*signs))
        repairer.PassOver(utf8);
    else
        repairer.Repair(line, signs);
}

// Every `stride`-th line of each garbled file in `folder`/garbled beside the corpus in `folder`,
// of the encodings given (all when none are).
inline LossyAccuracy MeasureLossy(const std::string& folder, std::size_t stride,
                                  const std::vector<codepage::Encoding>& encodings = {})
{
    LossyAccuracy accuracy;
    repair::Repairer repairer;
    for (const char* locale : {"zh_CN", "zh_TW"}) {
        const std::vector<std::u16string> lines = ReadLines(folder + "/" + locale + ".txt");
        for (const codepage::DecoderRow& row : codepage::kDecoders) {
            const GarblerFile& file = *std::ranges::find(kGarblerFiles, row.decoder, &GarblerFile::decoder);
            const std::string path = folder + "/garbled/" + GarbledName(file, row.encoding, locale);
            if (!std::filesystem::exists(path) ||
                (!encodings.empty() && std::ranges::find(encodings, row.encoding) == encodings.end()))
                continue;
            const std::vector<std::u16string> garbled = ReadLines(path);
            if (garbled.size() != lines.size())
                continue;
            const std::string chain = std::string(row.program) + ": UTF-8 read as " + codepage::TitleOf(row.encoding);
            // Each file is a text of its own, read in order as a run would read it.
            repairer.StartText();
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i % stride != 0) {
                    ReadUnmeasured(repairer, garbled[i]);
                    continue;
                }
                const bool lossy = garbled[i].find(u'\uFFFD') != std::u16string::npos;
                const auto start = std::chrono::steady_clock::now();
                const std::u16string repaired = repairer.Repair(garbled[i]).chosen.text;
                if (lossy) {
                    accuracy.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                    accuracy.bytes += codepage::Utf16ToUtf8(garbled[i]).size();
                }
                const std::size_t characters = Characters(lines[i]);
                accuracy.byLength[LengthBucket(characters)].Add(lines[i], repaired);
                if (characters >= kLongLine)
                    accuracy.byChain[chain].Add(lines[i], repaired);
            }
        }
    }
    return accuracy;
}

} // namespace quwei::testing_support
