// SPDX-License-Identifier: MIT
#include "repair/repair.h"

#include <algorithm>

#include "repair/scorer.h"

namespace quwei::repair {
namespace {

// The encodings Chinese text is written in: what each garbling step starts from.
constexpr std::array<Codec, 6> kTextCodecs{Codec::Utf8,  Codec::Gbk,      Codec::Gb18030,
                                           Codec::Big5, Codec::ShiftJis, Codec::EucKr};

// How much lower a reading's score must be to be taken over the simpler one.
constexpr double kClearlyBetter = 0.5;

// Bytes of another encoding seldom form valid UTF-8, and a decoder that finds them invalid
// substitutes U+FFFD: a reading of them as UTF-8 must look better than the others to be taken.
constexpr double kReadAsUtf8 = 0.5;

double Unlikeliness(const Step& step) { return step.readAs == Codec::Utf8 ? kReadAsUtf8 : 0.0; }

bool IsAscii(std::string_view bytes)
{
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

Score ScoreMarked(std::u16string text)
{
    MarkLosses(text);
    return ScoreOf(text);
}

// Undoing (bytes, readAs) right after undoing `last` gives back the text before it.
bool Reverses(const Step& step, const Step& last) { return step.bytes == last.readAs && step.readAs == last.bytes; }

const Candidate* Best(const std::vector<Candidate>& candidates, std::size_t chainLength)
{
    const Candidate* best = nullptr;
    for (const Candidate& candidate : candidates) {
        if (candidate.chain.size() == chainLength && (!best || candidate.score < best->score))
            best = &candidate;
    }
    return best;
}

} // namespace

std::string ChainName(const std::vector<Step>& chain)
{
    std::string name;
    for (const Step& step : chain)
        name += (name.empty() ? "" : ", then ") + std::string(DisplayName(step.bytes)) + " read as " +
                DisplayName(step.readAs);
    return name;
}

void Repairer::Undo(const Candidate& from, double lost, std::vector<Candidate>& into,
                    std::vector<std::u16string>& seen)
{
    std::vector<std::string> tried;
    for (const Codec readAs : kCodecs) {
        for (std::string& bytes : codecs_.Encodings(readAs, from.text)) {
            // ASCII reads the same in every codec; bytes already tried give the same readings.
            if (IsAscii(bytes) || std::ranges::find(tried, bytes) != tried.end())
                continue;
            UndoReading(from, lost, readAs, bytes, into, seen);
            tried.push_back(std::move(bytes));
        }
    }
}

void Repairer::UndoReading(const Candidate& from, double lost, Codec readAs, const std::string& bytes,
                           std::vector<Candidate>& into, std::vector<std::u16string>& seen)
{
    for (const Codec codec : kTextCodecs) {
        const Step step{codec, readAs};
        if (codec == readAs || (!from.chain.empty() && Reverses(step, from.chain.front())))
            continue;
        std::optional<std::u16string> text = codecs_.Decode(codec, bytes);
        if (!text || std::ranges::find(seen, *text) != seen.end())
            continue;
        seen.push_back(*text);
        const Score score = ScoreMarked(*text);
        // What was lost before the garbling stays lost in any reading of it.
        if (score.replacement < lost)
            continue;
        const double unlikeliness = from.unlikeliness + Unlikeliness(step);
        Candidate candidate{std::move(*text), {step}, score.Total() + unlikeliness, unlikeliness, {}};
        candidate.chain.insert(candidate.chain.end(), from.chain.begin(), from.chain.end());
        candidate.path.push_back(candidate.text);
        candidate.path.insert(candidate.path.end(), from.path.begin(), from.path.end());
        into.push_back(std::move(candidate));
    }
}

LineRepair Repairer::Repair(std::u16string_view line)
{
    const Score given = ScoreMarked(std::u16string(line));
    Candidate asIs{std::u16string(line), {}, given.Total(), 0, {std::u16string(line)}};
    std::vector<Candidate> candidates;
    // Nothing can look clearly more right than a line without a single sign of garbling.
    if (asIs.score > 0) {
        std::vector<std::u16string> seen{asIs.text};
        Undo(asIs, given.replacement, candidates, seen);
        const std::size_t oneStep = candidates.size();
        for (std::size_t i = 0; i < oneStep; ++i) {
            const Candidate parent = candidates[i]; // Undo adds to the list it is in
            Undo(parent, given.replacement, candidates, seen);
        }
    }

    const Candidate* chosen = &asIs;
    for (const std::size_t length : {1, 2}) {
        const Candidate* best = Best(candidates, length);
        if (best && best->score + kClearlyBetter < chosen->score)
            chosen = best;
    }

    LineRepair repair;
    repair.chosen = *chosen;
    repair.lost = MarkLosses(repair.chosen.text);
    repair.changed = repair.chosen.text != line;
    if (chosen != &asIs)
        candidates.push_back(std::move(asIs));
    std::ranges::stable_sort(candidates, {}, &Candidate::score);
    for (Candidate& candidate : candidates) {
        if (repair.alternatives.size() == 3)
            break;
        if (candidate.chain != repair.chosen.chain)
            repair.alternatives.push_back(std::move(candidate));
    }
    return repair;
}

} // namespace quwei::repair
