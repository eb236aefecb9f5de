// SPDX-License-Identifier: MIT
#include "repair/repair.h"
#include "repair/text_model.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <span>
#include <utility>

#include <unicode/utf16.h>

#include "codepage/codepage.h"
#include "repair/scorer.h"

namespace quwei::repair {
namespace {

// The marks decoders leave where they lost bytes, each once, and how many there are: IsMark
// looks for them in every unit of a line that shows a sign.
constexpr auto kMarks = [] {
    std::array<char16_t, codepage::kDecoders.size() + 1> marks{u'\uFFFD'};
    std::size_t count = 1;
    for (const codepage::DecoderRow& row : codepage::kDecoders) {
        const auto end = marks.begin() + static_cast<std::ptrdiff_t>(count);
        if (row.marksLoss && std::find(marks.begin(), end, row.loneByteMark) == end)
            marks[count++] = row.loneByteMark;
    }
    return std::pair{marks, count};
}();

// A mark some decoder leaves where it lost bytes.
bool IsMark(char16_t unit)
{
    const std::span<const char16_t> marks = std::span(kMarks.first).first(kMarks.second);
    return std::ranges::find(marks, unit) != marks.end();
}

// Bytes of the Chinese encodings that happen to be valid UTF-8 read as characters below U+0800
// among the others: a text without one was not read as UTF-8.
bool MayBeReadAsUtf8(std::u16string_view text)
{
    return std::ranges::any_of(text, [](char16_t unit) { return unit >= 0x80 && unit < 0x800; });
}

bool IsAscii(std::string_view bytes)
{
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

Score ScoreMarked(std::u16string_view text)
{
    if (!MayHoldLoss(text))
        return ScoreOf(text);
    std::u16string marked(text);
    MarkLosses(marked);
    return ScoreOf(marked);
}

// Undoing (bytes, readAs) right after undoing `last` gives back the text before it.
bool Reverses(const Step& step, const Step& last) { return step.bytes == last.readAs && step.readAs == last.bytes; }

// Whether the model of Chinese text reads `one` as text by more than `margin` bits a character
// than `other`; never where it cannot judge either.
bool ReadsMoreAsText(const Candidate& one, const Candidate& other, double margin)
{
    const std::optional<double> oneCost = MeanCost(one.text);
    const std::optional<double> otherCost = MeanCost(other.text);
    return oneCost && otherCost && *oneCost + margin < *otherCost;
}

// Of two readings that look equally right, the one with fewer characters: a garbling seldom
// shortens a text, and a single-byte code page's reading of it doubles its characters at least;
// of as many characters, the one that reads more as text.
bool Beats(const Candidate& one, const Candidate& other)
{
    if (one.score != other.score)
        return one.score < other.score;
    if (one.text.size() != other.text.size())
        return one.text.size() < other.text.size();
    return ReadsMoreAsText(one, other, 0);
}

// A longer chain's reading that scores clearly better than the simpler one, unless the simpler
// one reads far more as text: names and terms of rare hanzi (反斜杠, 新潟) score worse than what
// a wrong reading of their bytes makes of them, a text of common hanzi no one writes.
bool LongerScoresClearlyBetter(const Candidate& longer, const Candidate& simpler)
{
    return longer.score + kClearlyBetter < simpler.score && !ReadsMoreAsText(simpler, longer, kReadsAsText);
}

// A longer chain's reading that scores not clearly worse than the simpler one, and reads far
// more as text.
bool LongerReadsMoreAsText(const Candidate& longer, const Candidate& simpler)
{
    return longer.score <= simpler.score + kClearlyBetter && ReadsMoreAsText(longer, simpler, kReadsAsText);
}

std::optional<std::size_t> Best(const std::vector<Candidate>& candidates, std::size_t chainLength)
{
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (candidates[i].chain.size() == chainLength && (!best || Beats(candidates[i], candidates[*best])))
            best = i;
    }
    return best;
}

} // namespace

std::optional<Score> ScoreUnlessLoss(std::string_view utf8)
{
    Scorer scorer;
    if (!scorer.AddUtf8(utf8) || scorer.SawLossStart())
        return std::nullopt;
    return scorer.Finish();
}

bool LooksRight(const Score& signs)
{
    // Most lines show no sign at all, which tells it without weighing each sign; the counts'
    // union is found without a branch a count.
    return std::accumulate(signs.counts.begin(), signs.counts.end(), std::uint64_t{0}, std::bit_or()) == 0 ||
           signs.Total() <= kClearlyBetter;
}

std::string ChainName(const std::vector<Step>& chain)
{
    std::string name;
    for (const Step& step : chain)
        name += (name.empty() ? "" : ", then ") + std::string(codepage::TitleOf(step.bytes)) + " read as " +
                codepage::TitleOf(step.readAs);
    return name;
}

void Repairer::Undo(const Candidate& from, std::uint64_t lost, std::vector<Candidate>& into,
                    std::vector<std::u16string>& seen)
{
    tried_.clear();
    // GB 18030 reads and writes what GBK holds as GBK does, but for a few signs: where GBK has
    // taken a step, GB 18030 would take the same one.
    bool readAsGbk = false;
    for (const Codec readAs : kCodecs) {
        if ((readAs == Codec::Utf8 && !MayBeReadAsUtf8(from.text)) || (readAs == Codec::Gb18030 && readAsGbk))
            continue;
        const std::size_t first = tried_.size();
        codecs_.AddEncodings(readAs, from.text, tried_);
        readAsGbk = readAsGbk || (readAs == Codec::Gbk && tried_.size() > first);
        for (auto bytes = tried_.begin() + static_cast<std::ptrdiff_t>(first); bytes != tried_.end(); ++bytes) {
            // ASCII reads the same in every codec; bytes already tried give the same readings.
            if (!IsAscii(*bytes) && std::find(tried_.begin(), bytes, *bytes) == bytes)
                UndoReading(from, lost, readAs, *bytes, into, seen);
        }
    }
}

void Repairer::UndoReading(const Candidate& from, std::uint64_t lost, Codec readAs, const std::string& bytes,
                           std::vector<Candidate>& into, std::vector<std::u16string>& seen)
{
    bool gbk = false;
    for (const Codec codec : kTextCodecs) {
        const Step step{codec, readAs};
        if (codec == readAs || (!from.chain.empty() && Reverses(step, from.chain.front())) ||
            (codec == Codec::Gb18030 && gbk))
            continue;
        std::optional<std::u16string> text = codecs_.Decode(codec, bytes);
        gbk = gbk || (codec == Codec::Gbk && text);
        if (!text || std::ranges::find(seen, *text) != seen.end())
            continue;
        seen.push_back(*text);
        const Score signs = ScoreMarked(*text);
        // What was lost before the garbling stays lost in any reading of it.
        if (signs[Sign::Replacement] < lost)
            continue;
        const std::size_t readsAsUtf8 = from.readsAsUtf8 + (readAs == Codec::Utf8 ? 1 : 0);
        const double score = signs.Total() + kReadAsUtf8 * static_cast<double>(readsAsUtf8);
        Candidate candidate{std::move(*text), {}, signs, readsAsUtf8, score, {}};
        // Each list made at its length, rather than grown to it.
        candidate.chain.reserve(1 + from.chain.size());
        candidate.chain.push_back(step);
        candidate.chain.insert(candidate.chain.end(), from.chain.begin(), from.chain.end());
        candidate.path.reserve(1 + from.path.size());
        candidate.path.push_back(candidate.text);
        candidate.path.insert(candidate.path.end(), from.path.begin(), from.path.end());
        into.push_back(std::move(candidate));
    }
}

void Repairer::Search(LineRepair& repair, std::uint64_t lost)
{
    Candidate& asIs = repair.chosen;
    asIs.path = {asIs.text};
    std::vector<Candidate> candidates;
    std::vector<std::u16string> seen{asIs.text};
    Undo(asIs, lost, candidates, seen);
    const std::size_t oneStep = candidates.size();
    for (std::size_t i = 0; i < oneStep; ++i) {
        // Undo adds to the list it is in, and reads nothing of it: the parent is out of it meanwhile.
        Candidate parent = std::move(candidates[i]);
        Undo(parent, lost, candidates, seen);
        candidates[i] = std::move(parent);
    }

    std::optional<std::size_t> pick;
    for (const std::size_t length : {std::size_t{1}, std::size_t{2}}) {
        const std::optional<std::size_t> best = Best(candidates, length);
        if (best && (LongerScoresClearlyBetter(candidates[*best], pick ? candidates[*pick] : asIs) ||
                     (pick && LongerReadsMoreAsText(candidates[*best], candidates[*pick]))))
            pick = best;
    }
    if (pick) {
        std::swap(asIs, candidates[*pick]);
        candidates[*pick].path.clear();
    }
    std::ranges::stable_sort(candidates, {}, &Candidate::score);
    for (Candidate& candidate : candidates) {
        if (repair.alternatives.size() == 3)
            break;
        if (candidate.chain != repair.chosen.chain)
            repair.alternatives.push_back(std::move(candidate));
    }
}

const std::vector<DecoderReader>& Repairer::Readers()
{
    if (!readers_.empty())
        return readers_;
    std::vector<std::pair<std::string_view, std::shared_ptr<const ByteTable>>> tables;
    for (const codepage::DecoderRow& row : codepage::kDecoders) {
        const bool read = std::ranges::any_of(readers_, [&](const DecoderReader& reader) {
            return ReadsAlike(reader.Row(), row);
        });
        if (!row.marksLoss || read)
            continue;
        auto table = std::ranges::find(tables, std::string_view(row.converter), &decltype(tables)::value_type::first);
        if (table == tables.end())
            table = tables.insert(tables.end(), {row.converter, std::make_shared<const ByteTable>(row)});
        readers_.emplace_back(row, table->second);
    }
    return readers_;
}

bool Repairer::Rebuild(LineRepair& repair)
{
    const std::u16string line = repair.chosen.text;
    // A line of marks alone tells nothing of what it lost: too many texts read as it.
    if (std::ranges::all_of(line, IsMark))
        return false;
    // Each reading with the reader that found it.
    std::vector<std::pair<Candidate, std::size_t>> found;
    const std::vector<DecoderReader>& readers = Readers();
    cache_.Fold();
    Rebuildings rebuildings(readers, line, guess_, cache_, likeliest_);
    const std::vector<std::optional<Rebuilding>>& rebuilt = rebuildings.Found();
    for (std::size_t i = 0; i < readers.size(); ++i) {
        if (!rebuilt[i] ||
            std::ranges::any_of(found, [&](const auto& one) { return one.first.text == rebuilt[i]->text; }))
            continue;
        const Score signs = ScoreOf(rebuilt[i]->text);
        Candidate candidate{rebuilt[i]->text, {{Codec::Utf8, readers[i].Row().encoding}}, signs, 0, signs.Total(), {}};
        candidate.path = {candidate.text, line};
        found.emplace_back(std::move(candidate), i);
    }
    std::ranges::stable_sort(found, [&](const auto& one, const auto& other) {
        return one.first.score < other.first.score ||
               (one.first.score == other.first.score && rebuilt[one.second]->cost < rebuilt[other.second]->cost);
    });
    if (found.empty() || found.front().first.score + kClearlyBetter >= repair.chosen.score)
        return false;
    repair.alternatives.push_back(std::move(repair.chosen));
    repair.chosen = std::move(found.front().first);
    const std::size_t taken = found.front().second;
    likeliest_ = taken;
    repair.rebuilt =
        alternatives_ == Alternatives::Given ? rebuildings.WithAlternatives(taken) : rebuilt[taken]->rebuilt;
    for (std::size_t i = 1; i < found.size() && repair.alternatives.size() < 3; ++i)
        repair.alternatives.push_back(std::move(found[i].first));
    return true;
}

LineRepair Repairer::Repair(std::u16string_view line, const std::optional<Score>& signs)
{
    const Score given = signs ? *signs : ScoreMarked(line);
    LineRepair repair;
    repair.chosen = {std::u16string(line), {}, given, 0, given.Total(), {}};
    // Nothing can look clearly more right than a line with hardly a sign of garbling.
    if (repair.chosen.score > kClearlyBetter && !(std::ranges::any_of(line, IsMark) && Rebuild(repair)))
        Search(repair, given[Sign::Replacement]);
    repair.lost = MarkLosses(repair.chosen.text);
    repair.changed = repair.chosen.text != line;
    // A line left as it was though it looks garbled is no text to learn from.
    if (repair.changed || repair.chosen.score <= kClearlyBetter)
        Learn(repair);
    return repair;
}

void Repairer::Learn(const LineRepair& repair)
{
    std::u16string text;
    const std::u16string& chosen = repair.chosen.text;
    auto rebuilt = repair.rebuilt.begin();
    std::size_t column = 0;
    for (std::size_t i = 0; i < chosen.size();) {
        const std::size_t start = i;
        U16_FWD_1(chosen.data(), i, chosen.size());
        const bool guessed = rebuilt != repair.rebuilt.end() && rebuilt->column == ++column;
        rebuilt += guessed ? 1 : 0;
        text.append(guessed ? std::u16string_view(u"\uFFFD") : std::u16string_view(chosen).substr(start, i - start));
    }
    cache_.Learn(codepage::Utf16ToUtf8(text));
}

} // namespace quwei::repair
