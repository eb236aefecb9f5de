// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codepage/encodings.h"
#include "codepage/writer.h"

// UTF-8 text written in an encoding of the table, with what to write for the characters the
// encoding lacks, every replacement and loss reported where it stands in the text.
namespace quwei::encode {

// What becomes of a character that no other choice writes.
enum class Missing : std::uint8_t {
    Error,    // the text is refused at it
    Question, // '?'
    Ncr,      // a character reference, &#x865F;
    Skip,     // nothing
};

struct Choices {
    bool simplify = false; // a simplified variant the target holds, from Unihan
    bool opencc = false;   // OpenCC's conversion of whole phrases, first, into the target's script
    bool fold = false;     // a stand-in of kStandIns
    Missing missing = Missing::Error;
};

// What was written instead of a character, or of a phrase for OpenCC.
enum class Change : std::uint8_t {
    Phrase,     // OpenCC converted it
    Simplified, // its simplified variant
    Folded,     // a stand-in
    Question,   // lost: '?'
    Reference,  // lost: a character reference
    Dropped,    // lost: nothing
    Refused,    // lost, and the text with it: Missing::Error
    Count,      // not a change: how many there are
};

inline constexpr std::size_t kChangeCount = static_cast<std::size_t>(Change::Count);

constexpr bool IsLoss(Change change) { return change >= Change::Question; }

// Lines and columns count characters from 1, as `check` counts them.
struct Position {
    std::uint64_t line = 1;
    std::uint64_t column = 1;
};

struct Event {
    Change change;
    Position at;
    std::string from; // UTF-8, as the input has it
    std::string to;   // UTF-8, as written: empty when nothing is
};

struct End {
    enum class Kind {
        Done,       // every character was written or reported
        Refused,    // a character no choice writes, the last event reported
        Invalid,    // the input is not UTF-8 at byte `offset` (from 0)
        ReadFailed, // reading failed with `error` (an errno value) after `offset` bytes
    };
    Kind kind;
    std::uint64_t offset = 0;
    int error = 0;
};

// The configuration of OpenCC that writes text in the target's script: traditional to simplified
// for the GB sets, simplified to Taiwan's traditional forms for Big5; nothing for a target whose
// script is neither.
std::optional<const char*> PhraseConfiguration(codepage::Encoding target);

// Reads up to `capacity` bytes into `into`: the number read, 0 at the end, -1 on failure with
// errno set.
using Read = std::function<std::ptrdiff_t(char* into, std::size_t capacity)>;
using Write = std::function<void(std::string_view bytes)>;
using Report = std::function<void(const Event& event)>;

class Phrases;

// Writes texts one after another in the target encoding, in pieces of a bounded size, whatever
// the texts' length.
class Encoder {
public:
    // Throws std::runtime_error when the target's converter or OpenCC's configuration cannot be
    // opened; `choices.opencc` needs a PhraseConfiguration.
    Encoder(codepage::Encoding target, const Choices& choices);
    ~Encoder();

    // Reads one text to its end, or to the first character refused, giving its bytes to `write`
    // and each replacement and loss to `report`, in order, on the calling thread. A byte order
    // mark that starts the text is not written. With `readAhead`, `read` is called on a thread of
    // its own, ahead of the writing: for inputs whose reads never wait, as files.
    End Encode(const Read& read, const Write& write, const Report& report, bool readAhead = false);

    // The simplified variants of the character, in Unihan's order, that the target holds.
    std::vector<char32_t> SimplifiedForms(char32_t c);

    // Every character of the texts read so far, and every change of each kind made to them.
    std::uint64_t Characters() const { return characters_; }
    const std::array<std::uint64_t, kChangeCount>& Changes() const { return changes_; }

private:
    struct Choice {
        Change change;
        std::string to;    // UTF-8
        std::string bytes; // in the target
    };
    struct Piece;

    const Choice& ChoiceFor(char32_t c);
    std::optional<Choice> Replacement(char32_t c);
    bool EncodePiece(Piece& piece, const std::u16string& text, std::string& bytes, const Report& report);
    bool WriteText(std::u16string_view text, const std::function<Position(std::size_t)>& positionOf,
                   std::string& bytes, const Report& report);
    bool EncodeLine(std::string_view line, Position& at, std::string& bytes, const Report& report);
    void Note(const Event& event, const Report& report);

    codepage::Writer writer_;
    Choices choices_;
    std::unique_ptr<Phrases> phrases_;
    std::unordered_map<char32_t, Choice> chosen_;
    std::uint64_t characters_ = 0;
    std::array<std::uint64_t, kChangeCount> changes_{};
};

} // namespace quwei::encode
