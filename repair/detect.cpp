// SPDX-License-Identifier: MIT
#include "repair/detect.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

#include <unicode/utf16.h>

#include "codepage/charset.h"
#include "codepage/converter.h"
#include "model.h"
#include "repair/scorer.h"
#include "repair/signs.h"

namespace quwei::repair {
namespace {


const codepage::Repertoire& Gb2312()
{
    static const codepage::Repertoire repertoire(codepage::Charset::Gb2312);
    return repertoire;
}

const codepage::Repertoire& Cp936()
{
    static const codepage::Repertoire repertoire(codepage::Charset::Cp936);
    return repertoire;
}

// Past this many bytes, a detection that is settled reads no further: when one reading is clean
// and leads the next by two hundred rare hanzi.
constexpr std::uint64_t kJudged = 1 << 20;
constexpr double kSettledMargin = 198;

// The confidence is how often the best reading was right, by its lead over the runner-up, in
// windows of the catalogues' lines from 6 bytes up in each encoding: four times in five for a
// lead under one rare hanzi, nearly always from one up. Between two rows, in proportion.
struct Calibration {
    double margin;
    double confidence;
};
constexpr double kMostCertain = 0.99;
constexpr std::array<Calibration, 4> kCalibration{{{0, 0.78}, {0.75, 0.88}, {1, 0.97}, {2, kMostCertain}}};
// How fast a reading grows less likely than the best as it trails it.
constexpr double kLeadScale = 0.55;
// A reading that is not clean is the best of bad ones: right half as often.
constexpr double kUncleanShare = 0.5;
constexpr std::size_t kPreviewLength = 40;
constexpr double kForeignWeight = kSigns[static_cast<std::size_t>(Sign::ForeignScript)].weight;

// How sure a lead of `margin` over the runner-up makes the choice.
double Certainty(double margin)
{
    const auto above = std::ranges::find_if(kCalibration, [margin](const Calibration& row) { return row.margin > margin; });
    if (above == kCalibration.end())
        return kMostCertain;
    const Calibration& below = *(above - 1);
    return below.confidence + (above->confidence - below.confidence) * (margin - below.margin) / (above->margin - below.margin);
}

// The text without a lead surrogate its cut left at the end.
std::u16string WholeCharacters(std::u16string text)
{
    if (!text.empty() && U16_IS_LEAD(text.back()))
        text.pop_back();
    return text;
}

// How likely a reading is against the best, by how much it trails it.
double Likelihood(double behind) { return std::exp(-behind / kLeadScale); }

// The encoding a byte order mark at the start names.
std::optional<codepage::Encoding> BomEncoding(std::string_view head)
{
    return head.starts_with("\xEF\xBB\xBF") ? std::optional(codepage::Encoding::Utf8)
           : head.starts_with("\xFF\xFE")   ? std::optional(codepage::Encoding::Utf16Le)
           : head.starts_with("\xFE\xFF")   ? std::optional(codepage::Encoding::Utf16Be)
                                             : std::nullopt;
}

double Share(std::uint64_t part, std::uint64_t other)
{
    return part + other == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(part + other);
}

// The model judges kana and hangul by which they are, in place of the sign that counts them all;
// and letters are foreign to a writing system, not to a script: Japanese is written in hanzi and
// kana. Korean is written in hangul, with hanzi now so seldom that they stay foreign to it.
double CostOf(const Scorer& scorer, const TextModel& model)
{
    const Score score = scorer.Finish();
    const auto& letters = scorer.Letters();
    const std::uint64_t han = letters[Scorer::kHan];
    const std::uint64_t main = std::max({han + letters[Scorer::kKana], letters[Scorer::kHangul], letters[Scorer::kLatin],
                                         letters[Scorer::kGreek], letters[Scorer::kCyrillic]});
    const std::uint64_t foreign = std::accumulate(letters.begin(), letters.end(), std::uint64_t{0}) - main;
    return score.Total() - score.Share(Sign::KanaHangul) - score.Share(Sign::ForeignScript) +
           kForeignWeight * static_cast<double>(foreign) + model.Cost();
}

void AddTo(TextModel& model, std::u16string_view text)
{
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U16_NEXT(text.data(), i, length, c);
        model.Add(static_cast<char32_t>(c));
    }
}

} // namespace

double TextCost(std::u16string_view text)
{
    Scorer scorer;
    scorer.Add(text);
    TextModel model;
    AddTo(model, text);
    return CostOf(scorer, model);
}

struct Detector::Candidate {
    codepage::Encoding encoding;
    codepage::Converter converter;
    Scorer scorer;
    TextModel model;
    std::array<std::uint64_t, kRegionCount> regions{};
    bool needsGbk = false;     // a character GB 2312 lacks
    bool needsGb18030 = false; // a character code page 936 lacks
    std::u16string buffer;
    std::u16string preview; // the first characters read

    explicit Candidate(codepage::Encoding read) : encoding(read), converter(read) {}

    void Read(std::string_view bytes, bool last)
    {
        buffer.clear();
        converter.Read(bytes, last, buffer);
        if (preview.size() < kPreviewLength)
            preview += std::u16string_view(buffer).substr(0, kPreviewLength - preview.size());
        Count(buffer);
    }

    std::uint64_t Invalid() const { return converter.Invalid(); }

    void Count(std::u16string_view text)
    {
        scorer.Add(text);
        AddTo(model, text);
        const bool traditional = encoding == codepage::Encoding::Big5;
        const bool gb = encoding == codepage::Encoding::Gb18030;
        const auto length = static_cast<int32_t>(text.size());
        for (int32_t i = 0; i < length;) {
            UChar32 c = 0;
            U16_NEXT(text.data(), i, length, c);
            const auto character = static_cast<char32_t>(c);
            ++regions[static_cast<std::size_t>(RegionOf(character, traditional))];
            if (gb) {
                needsGbk = needsGbk || !Gb2312().Holds(character);
                needsGb18030 = needsGb18030 || !Cp936().Holds(character);
            }
        }
    }

    double Cost() const { return CostOf(scorer, model) + kInvalidWeight * static_cast<double>(Invalid()); }

    // GB 18030's reading named by the narrowest set that holds it.
    codepage::Encoding Narrowest() const
    {
        if (encoding != codepage::Encoding::Gb18030 || Invalid() > 0 || needsGb18030)
            return encoding;
        return needsGbk ? codepage::Encoding::Gbk : codepage::Encoding::Gb2312;
    }
};

Detector::Detector() : Detector(codepage::EncodingsFor<codepage::kDetect>()) {}

Detector::Detector(std::span<const codepage::Encoding> encodings)
{
    for (const codepage::Encoding encoding : encodings)
        candidates_.push_back(std::make_unique<Candidate>(encoding));
}

Detector::~Detector() = default;

void Detector::Feed(std::string_view bytes)
{
    if (head_.size() < 3)
        head_ += bytes.substr(0, 3 - head_.size());
    fed_ += bytes.size();
    anyNonAscii_ = anyNonAscii_ || std::ranges::any_of(bytes, [](char c) {
                       return c == '\0' || static_cast<unsigned char>(c) >= 0x80;
                   });
    for (const auto& candidate : candidates_)
        candidate->Read(bytes, false);
}

bool Detector::Settled() const
{
    if (fed_ < kJudged || !anyNonAscii_)
        return false;
    const std::vector<const Candidate*> ranked = Ranked();
    const Candidate& leading = *ranked.front();
    // A byte order mark that names another encoding is weighed at the end.
    const std::optional<codepage::Encoding> bom = BomEncoding(head_);
    if (leading.Invalid() > 0 || (bom && *bom != leading.encoding))
        return false;
    return ranked[1]->Cost() - leading.Cost() >= kSettledMargin;
}

std::vector<const Detector::Candidate*> Detector::Ranked() const
{
    std::vector<const Candidate*> ranked;
    for (const auto& candidate : candidates_)
        ranked.push_back(candidate.get());
    std::ranges::stable_sort(ranked, {}, &Candidate::Cost);
    return ranked;
}

Detection Detector::Finish()
{
    for (const auto& candidate : candidates_)
        candidate->Read({}, true);
    const std::vector<const Candidate*> ranked = Ranked();

    Detection detection;
    const std::optional<codepage::Encoding> bom = BomEncoding(head_);
    const Candidate* chosen = ranked.front();
    const auto found = bom ? std::ranges::find(ranked, *bom, &Candidate::encoding) : ranked.end();
    const Candidate* marked = found == ranked.end() ? nullptr : *found; // a mark of an encoding not considered is none
    // A byte order mark settles it, unless the bytes after it are not of its encoding.
    if (marked && marked->Invalid() == 0) {
        chosen = marked;
        detection.bom = true;
    } else if (!anyNonAscii_) {
        chosen = candidates_.front().get(); // ASCII alone: every encoding here reads it alike
    }
    detection.encoding = chosen->Narrowest();
    detection.readAs = chosen->encoding;
    detection.invalid = chosen->Invalid();
    for (std::size_t r = 0; r < kRegionCount; ++r) {
        if (chosen->regions[r] > 0)
            detection.regions[kRegionKeys[r]] = chosen->regions[r];
    }
    const auto count = [&](Region region) { return chosen->regions[static_cast<std::size_t>(region)]; };
    detection.level1Share = chosen->encoding == codepage::Encoding::Big5
                                ? Share(count(Region::Big5Common), count(Region::Big5LessCommon))
                                : Share(count(Region::Gb2312Level1), count(Region::Gb2312Level2));
    const Candidate* runnerUp = ranked.front() == chosen ? ranked[1] : ranked.front();
    const double margin = runnerUp->Cost() - chosen->Cost();
    const double clean = chosen->Invalid() == 0 ? 1.0 : kUncleanShare;
    detection.confidence = (detection.bom || !anyNonAscii_ ? 1.0 : Certainty(margin)) * clean;

    // The rest of the confidence is shared among the others by how likely each is.
    double others = 0;
    for (const Candidate* candidate : ranked)
        others += candidate == chosen ? 0.0 : Likelihood(candidate->Cost() - ranked.front()->Cost());
    for (const Candidate* candidate : ranked) {
        const double confidence = candidate == chosen ? detection.confidence
                                                      : (1 - detection.confidence) *
                                                            Likelihood(candidate->Cost() - ranked.front()->Cost()) / others;
        detection.readings.push_back({candidate->encoding, candidate->Invalid(), candidate->Cost(), confidence,
                                      WholeCharacters(candidate->preview)});
    }
    return detection;
}

} // namespace quwei::repair
