// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/encodings.h"

// Which encoding a file's bytes are in, from how cleanly and how much like real text each
// encoding reads them, and the grids' regions they fall in.
namespace quwei::repair {

struct Reading {
    codepage::Encoding encoding; // one that detect considers
    std::uint64_t invalid;  // sequences that form no character
    double score;           // lower looks more right; each invalid sequence weighs kInvalidWeight
    double confidence;      // how likely it is the right one, 0 to 1; the readings' add up to 1
    std::u16string preview; // its first characters
};

struct Detection {
    // As `Reading::encoding`, with GB 2312 or GBK for the narrowest of GB 2312 ⊂ GBK ⊂ GB 18030
    // that holds every character.
    codepage::Encoding encoding = codepage::Encoding::Utf8;
    codepage::Encoding readAs = codepage::Encoding::Utf8; // the reading chosen: GB 18030 for its narrowings
    bool bom = false;
    double confidence = 0; // 0 to 1
    std::uint64_t invalid = 0;
    std::map<std::string, std::uint64_t> regions; // characters by region of the grid, as "gb2312-level1"
    double level1Share = 0; // level 1's share of GB 2312's hanzi; for Big5, the common range's of its hanzi
    std::vector<Reading> readings; // every encoding tried, best first
};

// Reads bytes piece by piece through every encoding at once; memory stays at one piece.
class Detector {
public:
    Detector(); // every encoding detect considers
    // Those alone, at least two, in the order a reading is preferred when two look equally right.
    explicit Detector(std::span<const codepage::Encoding> encodings);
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

// How unlike real text a reading is, as a reading's score counts it.
double TextCost(std::u16string_view text);

} // namespace quwei::repair
