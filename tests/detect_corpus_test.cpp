// SPDX-License-Identifier: MIT
// quwei detect over windows of Debian's Chinese, Japanese and Korean message catalogues: the
// encoding named, how far its confidence can be trusted, and files whose lines mix UTF-8 and
// one other encoding.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "cli/detect.h"
#include "codepage/codepage.h"
#include "codepage/converter.h"
#include "codepage/utf8.h"
#include "repair/detect.h"
#include "support/repair_accuracy.h"

namespace quwei::testing_support {
namespace {

using codepage::Encoding;

// Measures encoding detection on real text. Windows cuts the corpus lines into byte samples paired
// with the text they encode, Detected names an encoding for the bytes, and ReadsAsWritten decides
// whether that answer gives the text back. Two tests build on this chain, one counting right
// answers and one comparing them with the stated confidence. The third test sends mixed files
// through the command's own Detect function and compares its output line by line.
std::vector<std::u16string> Lines(const char* locale)
{
    return ReadLines(std::string(QUWEI_CORPUS_DIR "/") + locale + ".txt");
}

// Simplified lines come first and traditional ones after them, so a window may span both scripts
// only at the seam.
std::vector<std::u16string> Chinese()
{
    std::vector<std::u16string> lines = Lines("zh_CN");
    const std::vector<std::u16string> traditional = Lines("zh_TW");
    lines.insert(lines.end(), traditional.begin(), traditional.end());
    return lines;
}

// Windows of consecutive lines, each of at least `size` bytes in the encoding, every `step`th one.
std::vector<std::pair<std::string, std::u16string>> Windows(const std::vector<std::u16string>& lines, Encoding encoding,
                                                            std::size_t size, std::size_t step)
{
    codepage::Converter converter(encoding);
    std::vector<std::pair<std::string, std::u16string>> windows;
    std::string bytes;
    std::u16string text;
    std::size_t seen = 0;
    for (const std::u16string& line : lines) {
        // The line break is encoded with the line, so its bytes count towards the window size; in
        // UTF-16 it takes two.
        const std::optional<std::string> encoded = converter.Encode(line + u"\n");
        // A line the encoding cannot express ends the run. The partial window is dropped, because
        // joining the text on either side would produce lines that never stood together.
        if (!encoded) {
            bytes.clear();
            text.clear();
            continue;
        }
        bytes += *encoded;
        text += line + u"\n";
        // A window closes at the first line that reaches the size, so it can be much longer than
        // asked when that line is long. A remainder too short at the end of the corpus is not
        // returned.
        if (bytes.size() < size)
            continue;
        // seen counts completed windows, kept or not. With step 40 the windows numbered 0, 40, 80
        // and so on are kept.
        if (seen++ % step == 0)
            windows.emplace_back(std::move(bytes), std::move(text));
        // Needed on both paths: a skipped window still holds its data, and a moved-from string has
        // an unspecified value until it is cleared.
        bytes.clear();
        text.clear();
    }
    return windows;
}

// Judges by the decoded text and not by the encoding's name. Bytes that mean the same in two
// encodings, such as GB 18030 text without four-byte sequences read as GBK, count as right either
// way.
bool ReadsAsWritten(const repair::Detection& detection, const std::pair<std::string, std::u16string>& window)
{
    const codepage::Converter::Decoding decoding = codepage::Converter(detection.readAs).Decode(window.first);
    return decoding.kind == codepage::Converter::Decoding::Kind::Text && decoding.text == window.second;
}

// Takes a new detector for each sample, so no evidence carries over from the previous one. The
// answer is complete only after Finish.
repair::Detection Detected(std::string_view bytes)
{
    repair::Detector detector;
    detector.Feed(bytes);
    return detector.Finish();
}

struct Written {
    const char* name;
    Encoding encoding;
    const char* locale; // nullptr: Chinese, both scripts
};

// Each legacy encoding is paired with the locale whose script it was made for; the Unicode
// encodings take both Chinese scripts.
const std::vector<Written> kWritten{
    {"UTF-8", Encoding::Utf8, nullptr},        {"UTF-16LE", Encoding::Utf16Le, nullptr},
    {"GBK", Encoding::Gbk, "zh_CN"},           {"GB 18030", Encoding::Gb18030, "zh_CN"},
    {"Big5", Encoding::Big5, "zh_TW"},         {"Shift_JIS", Encoding::ShiftJis, "ja"},
    {"EUC-KR", Encoding::EucKr, "ko"},
};

std::vector<std::u16string> Source(const Written& written) { return written.locale ? Lines(written.locale) : Chinese(); }

TEST(DetectCorpus, NamesTheEncodingOfNinetyNineInAHundredFilesFrom200Bytes)
{
    for (const Written& written : kWritten) {
        SCOPED_TRACE(written.name);
        std::uint64_t files = 0;
        std::uint64_t right = 0;
        for (const auto& window : Windows(Source(written), written.encoding, 200, 1)) {
            ++files;
            // The bool adds 1 for a right answer and 0 for a wrong one.
            right += ReadsAsWritten(Detected(window.first), window);
        }
        std::printf("%-10s %7llu files of 200 bytes and more, %8.3f %% named right\n", written.name,
                    static_cast<unsigned long long>(files), 100.0 * static_cast<double>(right) / static_cast<double>(files));
        // Without this check an empty corpus would pass, since 0 >= 0.99 * 0 holds.
        ASSERT_GT(files, 100u) << "the corpus is built by tests/make_corpus.py";
        EXPECT_GE(static_cast<double>(right), 0.99 * static_cast<double>(files));
    }
}

// Among the answers given with a confidence in each tenth, the share right is within 0.1 of
// their mean confidence, on files from one line up.
TEST(DetectCorpus, ConfidenceIsTheShareOfAnswersRight)
{
    constexpr std::size_t kBins = 10;
    constexpr std::uint64_t kFewest = 30; // fewer answers than this in a tenth tell nothing
    // Sums per tenth, pooled over all encodings and sizes; confidence holds a total until it is
    // divided by the number of answers below.
    std::array<double, kBins> confidence{};
    std::array<std::uint64_t, kBins> answers{};
    std::array<std::uint64_t, kBins> right{};
    for (const Written& written : kWritten) {
        const std::vector<std::u16string> lines = Source(written);
        for (const std::size_t size : std::array<std::size_t, 8>{6, 10, 16, 24, 40, 70, 120, 250}) {
            // One window in 40 keeps the run short while still drawing from the whole length of
            // the corpus.
            for (const auto& window : Windows(lines, written.encoding, size, 40)) {
                const repair::Detection detection = Detected(window.first);
                // A confidence of 0.87 falls in bin 8. Exactly 1.0 would give index 10, past the
                // arrays, so it is put in the last bin.
                const auto bin = std::min(kBins - 1, static_cast<std::size_t>(detection.confidence * kBins));
                confidence[bin] += detection.confidence;
                ++answers[bin];
                right[bin] += ReadsAsWritten(detection, window);
            }
        }
    }
    for (std::size_t bin = 0; bin < kBins; ++bin) {
        // An empty tenth has no mean, and dividing by its count would give a NaN.
        if (answers[bin] == 0)
            continue;
        const double mean = confidence[bin] / static_cast<double>(answers[bin]);
        const double share = static_cast<double>(right[bin]) / static_cast<double>(answers[bin]);
        std::printf("confidence %.1f to %.1f: %6llu answers, mean %.3f, right %.3f, gap %+.3f\n",
                    static_cast<double>(bin) / kBins, static_cast<double>(bin + 1) / kBins,
                    static_cast<unsigned long long>(answers[bin]), mean, share, share - mean);
        // Thin tenths are printed but not judged: among 5 answers a single one moves the share by
        // 0.2, twice the tolerance, among 30 by about 0.03.
        if (answers[bin] >= kFewest) {
            // With 100 answers whose confidences sum to 85, of which 80 are right, the gap is 0.80
            // - 0.85 = -0.05, which passes.
            EXPECT_LE(std::abs(share - mean), 0.1) << "confidence " << static_cast<double>(bin) / kBins;
        }
    }
}

// Files of 40 lines, every third line in the other encoding and the rest in UTF-8.
TEST(DetectCorpus, DecodesNinetyNineInAHundredLinesOfMixedFilesRight)
{
    constexpr std::size_t kLinesPerFile = 40;
    const std::vector<std::u16string> simplified = Lines("zh_CN");
    const std::vector<std::u16string> traditional = Lines("zh_TW");
    const std::vector<std::pair<Encoding, const std::vector<std::u16string>*>> others{
        {Encoding::Gbk, &simplified}, {Encoding::Gb18030, &simplified}, {Encoding::Big5, &traditional}};
    for (const auto& [other, lines] : others) {
        SCOPED_TRACE(codepage::NameOf(other));
        codepage::Converter converter(other);
        std::uint64_t total = 0;
        std::uint64_t right = 0;
        // Takes 40 lines out of every 1000, and stops before a file that would run past the end.
        for (std::size_t start = 0; start + kLinesPerFile <= lines->size(); start += 25 * kLinesPerFile) {
            std::string bytes;
            std::vector<std::string> expected;
            for (std::size_t i = 0; i < kLinesPerFile; ++i) {
                const std::u16string& line = (*lines)[start + i];
                const std::optional<std::string> legacy = converter.Encode(line);
                bytes += (i % 3 == 1 && legacy ? *legacy : codepage::Utf16ToUtf8(line)) + "\n";
                expected.push_back(codepage::Utf16ToUtf8(line));
            }
            std::ostringstream out;
            std::ostringstream err;
            cli::Detect({}, {.decode = true, .perLine = true}, codepage::TextReader(bytes), out, err);
            std::istringstream decoded(out.str());
            std::string line;
            for (std::size_t i = 0; i < kLinesPerFile; ++i) {
                ++total;
                // A missing output line counts as wrong, since total grows regardless. A line too
                // many or too few also shifts all that follow, so the comparison checks the line
                // structure as well.
                right += std::getline(decoded, line) && line == expected[i];
            }
        }
        std::printf("UTF-8 with %-8s %7llu lines, %8.3f %% right\n", codepage::NameOf(other),
                    static_cast<unsigned long long>(total), 100.0 * static_cast<double>(right) / static_cast<double>(total));
        // At 40 lines a file this takes at least 26 files, so the share cannot rest on a handful
        // of samples.
        ASSERT_GT(total, 1000u);
        EXPECT_GE(static_cast<double>(right), 0.99 * static_cast<double>(total));
    }
}

} // namespace
} // namespace quwei::testing_support
