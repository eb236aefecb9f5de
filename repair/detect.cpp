// SPDX-License-Identifier: MIT
#include "repair/detect.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <unicode/localpointer.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/utf16.h>

#include "codepage/charset.h"
#include "repair/scorer.h"

namespace quwei::repair {
namespace {

struct EncodingNames {
    const char* encoding;
    const char* display;
    const char* icu;
};

// In the order a reading is preferred when two look equally right.
constexpr std::array<EncodingNames, 9> kEncodings{{
    {"UTF-8", "UTF-8", "UTF-8"},
    {"GB18030", "GB 18030", "gb18030"},
    {"Big5", "Big5 (code page 950)", "windows-950"},
    {"UTF-16LE", "UTF-16LE", "UTF-16LE"},
    {"UTF-16BE", "UTF-16BE", "UTF-16BE"},
    {"EUC-KR", "EUC-KR (code page 949)", "windows-949"},
    {"Shift_JIS", "Shift_JIS (code page 932)", "windows-932"},
    {"GBK", "GBK (code page 936)", "gb18030"},
    {"GB2312", "GB 2312", "gb18030"},
}};
constexpr std::size_t kReadings = 7; // the others are GB 18030 narrowed

// Each invalid sequence weighs as much as this many signs of a wrong reading.
constexpr double kInvalidWeight = 10;

const EncodingNames* NamesOf(const std::string& encoding)
{
    const auto found = std::ranges::find(kEncodings, encoding, &EncodingNames::encoding);
    return found == kEncodings.end() ? nullptr : &*found;
}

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

constexpr std::array<const char*, 9> kRegionKeys{
    "ascii",       "gb2312-symbols", "gb2312-level1",    "gb2312-level2", "gbk-addition",
    "big5-symbols", "big5-common",   "big5-less-common", "other",
};

// Counts each sequence that forms no character, then substitutes it as ICU does.
void CountInvalid(const void* context, UConverterToUnicodeArgs* args, const char* units, int32_t length,
                  UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason <= UCNV_IRREGULAR)
        ++*static_cast<std::uint64_t*>(const_cast<void*>(context));
    UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, reason, status);
}

// Past this many bytes, a detection that is settled reads no further.
constexpr std::uint64_t kJudged = 1 << 20;
constexpr double kMostCertain = 0.99;

// How sure a lead of `margin` over the runner-up makes the choice, 0 to kMostCertain.
double Certainty(double margin) { return std::clamp(margin / (margin + 2.0), 0.0, kMostCertain); }

// The encoding a byte order mark at the start names, or "".
std::string BomEncoding(std::string_view head)
{
    return head.starts_with("\xEF\xBB\xBF") ? "UTF-8"
           : head.starts_with("\xFF\xFE")   ? "UTF-16LE"
           : head.starts_with("\xFE\xFF")   ? "UTF-16BE"
                                             : "";
}

double Share(std::uint64_t part, std::uint64_t other)
{
    return part + other == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(part + other);
}

} // namespace

struct Detector::Candidate {
    std::string encoding;
    icu::LocalUConverterPointer converter;
    std::uint64_t invalid = 0;
    Scorer scorer;
    std::array<std::uint64_t, kRegionKeys.size()> regions{};
    bool needsGbk = false;     // a character GB 2312 lacks
    bool needsGb18030 = false; // a character code page 936 lacks
    std::u16string buffer;

    explicit Candidate(const EncodingNames& names) : encoding(names.encoding)
    {
        UErrorCode status = U_ZERO_ERROR;
        converter.adoptInstead(ucnv_open(names.icu, &status));
        ucnv_setToUCallBack(converter.getAlias(), CountInvalid, &invalid, nullptr, nullptr, &status);
        if (U_FAILURE(status))
            throw std::runtime_error(std::string("cannot open the ") + names.icu + " converter: " + u_errorName(status));
    }

    void Read(std::string_view bytes, bool flush)
    {
        const char* source = bytes.data();
        const char* const end = bytes.data() + bytes.size();
        buffer.resize(bytes.size() + 16);
        for (;;) {
            UChar* target = buffer.data();
            UErrorCode status = U_ZERO_ERROR;
            ucnv_toUnicode(converter.getAlias(), &target, buffer.data() + buffer.size(), &source, end, nullptr, flush,
                           &status);
            Count(std::u16string_view(buffer.data(), static_cast<std::size_t>(target - buffer.data())));
            if (status != U_BUFFER_OVERFLOW_ERROR)
                return;
        }
    }

    void Count(std::u16string_view text)
    {
        scorer.Add(text);
        const bool traditional = encoding == "Big5";
        const bool gb = encoding == "GB18030";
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

    double Cost() const { return kInvalidWeight * static_cast<double>(invalid) + scorer.Finish().Total(); }

    // GB 18030's reading named by the narrowest set that holds it.
    std::string NarrowestName() const
    {
        if (encoding != "GB18030" || invalid > 0 || needsGb18030)
            return encoding;
        return needsGbk ? "GBK" : "GB2312";
    }
};

std::string EncodingDisplayName(const std::string& encoding)
{
    const EncodingNames* names = NamesOf(encoding);
    return names ? names->display : encoding;
}

const char* ConverterName(const std::string& encoding)
{
    const EncodingNames* names = NamesOf(encoding);
    return names ? names->icu : nullptr;
}

Detector::Detector()
{
    for (std::size_t i = 0; i < kReadings; ++i)
        candidates_.push_back(std::make_unique<Candidate>(kEncodings[i]));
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
    const std::string bom = BomEncoding(head_);
    if (leading.invalid > 0 || (!bom.empty() && bom != leading.encoding))
        return false;
    return Certainty(ranked[1]->Cost() - leading.Cost()) >= kMostCertain;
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
    const std::string bom = BomEncoding(head_);
    const Candidate* chosen = ranked.front();
    const Candidate* marked = bom.empty() ? nullptr : *std::ranges::find(ranked, bom, &Candidate::encoding);
    // A byte order mark settles it, unless the bytes after it are not of its encoding.
    if (marked && marked->invalid == 0) {
        chosen = marked;
        detection.bom = true;
    } else if (!anyNonAscii_) {
        chosen = candidates_.front().get(); // ASCII alone: every encoding here reads it alike
    }
    detection.encoding = chosen->NarrowestName();
    detection.invalid = chosen->invalid;
    for (std::size_t r = 0; r < kRegionKeys.size(); ++r) {
        if (chosen->regions[r] > 0)
            detection.regions[kRegionKeys[r]] = chosen->regions[r];
    }
    const auto count = [&](Region region) { return chosen->regions[static_cast<std::size_t>(region)]; };
    detection.level1Share = chosen->encoding == "Big5"
                                ? Share(count(Region::Big5Common), count(Region::Big5LessCommon))
                                : Share(count(Region::Gb2312Level1), count(Region::Gb2312Level2));
    for (const Candidate* candidate : ranked)
        detection.readings.push_back({candidate->encoding, candidate->invalid, candidate->Cost()});

    const Candidate* runnerUp = ranked.front() == chosen ? ranked[1] : ranked.front();
    const double margin = runnerUp->Cost() - chosen->Cost();
    if (detection.bom || !anyNonAscii_)
        detection.confidence = chosen->invalid == 0 ? 1.0 : 0.5;
    else
        detection.confidence = Certainty(margin) * (chosen->invalid == 0 ? 1.0 : 0.5);
    return detection;
}

} // namespace quwei::repair
