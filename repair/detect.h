// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Which encoding a file's bytes are in, from how cleanly and how much like real text each
// encoding reads them, and the grids' regions they fall in.
namespace quwei::repair {

struct Reading {
    std::string encoding;   // "UTF-8", "UTF-16LE", "UTF-16BE", "GB18030", "Big5", "Shift_JIS", "EUC-KR"
    std::uint64_t invalid;  // sequences that form no character
    double score;           // lower looks more right; each invalid sequence weighs as much as ten signs
};

struct Detection {
    // As `Reading::encoding`, with "GB2312" or "GBK" for the narrowest of GB 2312 ⊂ GBK ⊂ GB 18030
    // that holds every character.
    std::string encoding;
    bool bom = false;
    double confidence = 0; // 0 to 1
    std::uint64_t invalid = 0;
    std::map<std::string, std::uint64_t> regions; // characters by region of the grid, as "gb2312-level1"
    double level1Share = 0; // level 1's share of GB 2312's hanzi; for Big5, the common range's of its hanzi
    std::vector<Reading> readings; // every encoding tried, best first
};

// "GB 2312", "UTF-16LE": the encoding as people name it.
std::string EncodingDisplayName(const std::string& encoding);
// ICU's converter for the encoding.
const char* ConverterName(const std::string& encoding);

// Reads bytes piece by piece through every encoding at once; memory stays at one piece.
class Detector {
public:
    Detector();
    ~Detector();
    Detector(const Detector&) = delete;
    Detector& operator=(const Detector&) = delete;

    void Feed(std::string_view bytes);
    // Whether more bytes would hardly change the verdict: past the first MiB, one reading is
    // clean and leads the rest as far as the confidence can show.
    bool Settled() const;
    Detection Finish();

private:
    struct Candidate;
    // The readings, the one that looks most right first.
    std::vector<const Candidate*> Ranked() const;
    std::vector<std::unique_ptr<Candidate>> candidates_;
    std::string head_; // the first bytes, for a byte order mark
    std::uint64_t fed_ = 0;
    bool anyNonAscii_ = false;
};

} // namespace quwei::repair
