// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "repair/codecs.h"
#include "repair/lost.h"
#include "repair/rebuild.h"
#include "repair/signs.h"
#include "repair/text_cache.h"

// Finding the wrong decodings that garbled a line, and undoing them.
namespace quwei::repair {

// The text's bytes in `bytes` were read as `readAs`.
struct Step {
    Codec bytes;
    Codec readAs;
    bool operator==(const Step&) const = default;
};

// A reading of a line: the text, the chain of steps that garbled it into the line as given
// (first step first, empty for the line as it is), and its score: lower looks more right.
struct Candidate {
    std::u16string text;
    std::vector<Step> chain;
    Score signs;                 // of the text
    std::size_t readsAsUtf8 = 0; // steps of the chain that read bytes as UTF-8, which seldom happens
    double score = 0;            // the signs' total, and kReadAsUtf8 for each step that read as UTF-8
    // The text before each step and, last, the line as given.
    std::vector<std::u16string> path;
};

struct LineRepair {
    Candidate chosen;        // its text with the lost characters marked
    std::vector<Loss> lost;
    std::vector<RebuiltCharacter> rebuilt; // characters whose bytes a decoder lost, rebuilt
    std::vector<Candidate> alternatives; // the next best, best first; the line as it is among them
    bool changed = false;
};

// The signs of a line of UTF-8 that shows no loss, which Repair can be given rather than score
// the line again; nothing for ill-formed UTF-8 or a line that may show a loss.
std::optional<Score> ScoreUnlessLoss(std::string_view utf8);
// Whether a line of these signs shows too few of garbling for Repair to change it: the way to
// pass over right lines at the speed of reading them.
bool LooksRight(const Score& signs);

// "UTF-8 read as code page 936 (GBK)", "..., then UTF-8 read as ISO-8859-1".
std::string ChainName(const std::vector<Step>& chain);

// Whether each rebuilt character comes with its alternatives, which only an explanation or JSON
// shows: weighing them makes and weighs again every reading of each rebuilt character's place.
enum class Alternatives : bool { Given, Left };

// Judges the lines of a text one at a time, in order, reusing its converters: the hanzi of the
// lines before one, as far as they were read with certainty, weigh in the rebuilding of its lost
// bytes. Not for sharing between threads.
class Repairer {
public:
    explicit Repairer(Guess guess = Guess::Rebuild, Alternatives alternatives = Alternatives::Given)
        : guess_(guess), alternatives_(alternatives)
    {
    }

    // Up to two wrong decodings, each undone strictly; the line as it is unless a reading
    // looks clearly more right.
    // `signs` are the line's where known (see ScoreUnlessLoss).
    LineRepair Repair(std::u16string_view line, const std::optional<Score>& signs = std::nullopt);
    // A line of `utf8` that LooksRight, passed over rather than repaired: it is read as the text
    // before the next lines.
    void PassOver(std::string_view utf8) { cache_.Learn(utf8); }
    // Where another text starts, which the lines before tell nothing of.
    void StartText()
    {
        cache_.Forget();
        likeliest_.reset();
    }

    Codecs& Converters() { return codecs_; }

private:
    Codecs codecs_;
    Guess guess_;
    Alternatives alternatives_;
    // One reader for each way of reading of kDecoders that marks what it lost, made at the first
    // line that holds a mark.
    std::vector<DecoderReader> readers_;
    TextCache cache_;
    // The reader whose rebuilding was taken last: a text is garbled by one program.
    std::optional<std::size_t> likeliest_;
    // The bytes Undo tries, kept from call to call.
    std::vector<std::string> tried_;

    const std::vector<DecoderReader>& Readers();
    // Takes the best text that a decoder of the table made the line from, its lost bytes
    // rebuilt, when it looks clearly more right; false when none does.
    bool Rebuild(LineRepair& repair);
    // Learns the line as repaired but the characters rebuilt: guesses would teach the cache its
    // own mistakes.
    void Learn(const LineRepair& repair);

    // Adds every reading of `from` with one more step undone, holding at least `lost` U+FFFD,
    // that is not yet among `seen`.
    // Every reading of the line in `repair.chosen`, the best taken when clearly better.
    void Search(LineRepair& repair, std::uint64_t lost);
    void Undo(const Candidate& from, std::uint64_t lost, std::vector<Candidate>& into,
              std::vector<std::u16string>& seen);
    void UndoReading(const Candidate& from, std::uint64_t lost, Codec readAs, const std::string& bytes,
                     std::vector<Candidate>& into, std::vector<std::u16string>& seen);
};

} // namespace quwei::repair
