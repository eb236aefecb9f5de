// SPDX-License-Identifier: MIT
#include "repair/rebuild.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <span>
#include <unordered_map>

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "codepage/utf8.h"
#include "dictionary/model.h"
#include "repair/scorer.h"
#include "repair/text_model.h"

namespace quwei::repair {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kMark = -1;   // an element of a line's bytes that a mark stands for
constexpr int kNoByte = -1; // in a state, where it holds no byte
// The search keeps this many of the best readings of the line so far at each place, apart from
// those that end alike, of which it keeps the best alone: the same bytes pending and the same of
// what the model reads of the text before a character (its last hanzi and the signs standing
// open), so that of readings that end alike the best stays best whatever follows.
constexpr std::size_t kBeam = 16;
constexpr std::size_t kAlike = dictionary::kModelContext;
// The readings of one character from one place: those of two lost bytes within a character.
// Past it only the likeliest are weighed, so that the work at each byte stays bounded.
constexpr std::size_t kMostReadings = 4096;
// The readings weighed at one place, past those of its best reading so far.
constexpr std::size_t kMostWeighed = 4096;
// Of those, each of this many of the best readings so far takes its share, at most: where every
// character lost two bytes, a best reading of thousands of them left the rest of the beam unread.
constexpr std::size_t kSharedAmong = 4;
// Where the readings that end at one place are more than one share, most of them of a character
// that lost two bytes, the best differ by a bit or two and the line as it was often ranks past
// kBeam: there the search keeps this many, which the next place weighs as far as their readings
// are few. A place of fewer readings, as a lost pair leaves, keeps kBeam.
constexpr std::size_t kWideBeam = 256;
constexpr std::size_t kManyReadings = kMostWeighed / kSharedAmong;
// The readings kept for the alternatives to a line's rebuilt characters; past them, those from a
// state are made again.
constexpr std::size_t kMostKept = 1 << 20;
constexpr std::size_t kAlternatives = 3;
// How much of the text before a character the model is shown; a closing sign looks this far
// back for the sign that opened it.
constexpr std::size_t kContext = 64;
// A search gives up where its cheapest reading at the start of one of the line's characters costs
// this many bits more than the cheapest there of a search that found a reading for another
// reader: the bytes the two lose further on differ, and a reading behind may still come out the
// cheapest. On the corpus, lines read as GBK or Shift_JIS kept every reading at 4 bits; Big5's,
// where nearly every character lost a byte, lost a third of a point of Python's at 16.
constexpr double kFallenBehind = 24;
constexpr double kNoBound = std::numeric_limits<double>::infinity();
// Past this many nodes of readings more than were read on from, the rest are dropped.
constexpr std::size_t kMostNodes = 1 << 16;
constexpr std::size_t kNoNode = std::numeric_limits<std::size_t>::max();

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }
std::size_t LengthOf(unsigned char lead) { return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// The bytes from 80 up that may stand next in a UTF-8 sequence, from `first` to before `end`.
struct ByteRange {
    int first;
    int end;
    bool Holds(int byte) const { return byte >= first && byte < end; }
};
constexpr ByteRange kLeads{0xC2, 0xF5};
constexpr ByteRange kContinuations{0x80, 0xC0};

ByteSet SetOf(ByteRange range) { return ByteSet::Range(static_cast<unsigned>(range.first), static_cast<unsigned>(range.end)); }

// Those at `index` (from 1) of the sequence that `lead` starts.
ByteRange RangeAfter(unsigned char lead, std::size_t index)
{
    if (index > 1)
        return kContinuations;
    switch (lead) {
    case 0xE0:
        return {0xA0, 0xC0};
    case 0xED:
        return {0x80, 0xA0};
    case 0xF0:
        return {0x90, 0xC0};
    case 0xF4:
        return {0x80, 0x90};
    default:
        return kContinuations;
    }
}

// Of bytes in ascending order, those within `range`.
std::span<const unsigned char> Within(const std::vector<unsigned char>& bytes, ByteRange range)
{
    const auto first = std::ranges::lower_bound(bytes, range.first);
    return {first, std::lower_bound(first, bytes.end(), range.end)};
}

// Which of `kSlots` slots were written since they were last cleared, for the tables that each
// place of a line asks anew: a new stamp clears them all at once.
template <std::size_t kSlots> class Stamps {
public:
    void Clear()
    {
        if (++stamp_ == 0) {
            std::ranges::fill(stamps_, 0);
            stamp_ = 1;
        }
    }
    bool Holds(std::size_t slot) const { return stamps_[slot] == stamp_; }
    void Mark(std::size_t slot) { stamps_[slot] = stamp_; }

private:
    std::uint32_t stamp_ = 0;
    std::array<std::uint32_t, kSlots> stamps_{};
};

// Where the search stands between two characters of the line.
struct State {
    std::size_t element = 0; // the next element of the line's bytes to read
    // The lead of a lost pair whose trail is the next byte: chosen with the character that holds it,
    // so that the model weighs it.
    int pairLead = kNoByte;
    // A byte lost alone just before a mark: the decoder lost it alone only if the byte that mark
    // stands for lets it.
    int pending = kNoByte;
    bool operator==(const State&) const = default;
};

// One character the bytes from a state may be read as, and where that leaves the search.
struct Reading {
    State to;
    std::array<char, 4> bytes{};
    std::uint8_t length = 0; // of `bytes`; small, as the beam sorts thousands of readings a place
    bool touched = false; // holding a lost byte
    char32_t c = 0;
};

// The bits of the code point that the bytes of `reading` give, as far as they go: the readings
// are made a byte at a time of only those UTF-8 lets follow, so their bytes are well-formed.
char32_t BitsOf(const Reading& reading)
{
    const unsigned char lead = Byte(reading.bytes[0]);
    const std::size_t length = LengthOf(lead);
    char32_t bits = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < reading.length; ++i)
        bits = (bits << 6) | (Byte(reading.bytes[i]) & 0x3F);
    return bits;
}

// What a hanzi costs more for its form, in a text of the form `text`.
float InOtherForm(char32_t c, Form text)
{
    // A text of either form is asked of thousands of readings a place: spared the look-up.
    if (text == Form::Either)
        return 0;
    const Form of = FormOf(c);
    return of != Form::Either && of != text ? static_cast<float>(kOtherForm) : 0;
}

// How likely a character is alone, and the least of that over each run of code points that the
// first bytes of a UTF-8 sequence leave open: 64 of them after all but its last byte, 4096 after
// all but two, 262144 after the lead of four.
class Likelihood {
public:
    static const Likelihood& Of()
    {
        static const Likelihood likelihood;
        return likelihood;
    }

    float Alone(char32_t c) const { return static_cast<float>(CostAlone(c)); }

    // How likely a character is alone with what its form costs more in a text of the form `text`:
    // the order the readings of a place are taken in, asked of tens of thousands of them a place.
    float AloneIn(char32_t c, Form text) const
    {
        return c < kPlane ? aloneIn_[FormIndex(text)][c] : Alone(c) + InOtherForm(c, text);
    }

    // Whether the model knows the character: one it does not costs kUnknownCost after any text.
    bool Knows(char32_t c) const { return c < known_.size() && known_[c]; }

    // The least that a character read on from the bytes of `reading`, not all of them yet, costs.
    float Least(const Reading& reading) const
    {
        if (reading.length == 0)
            return 0;
        const std::size_t level = LengthOf(Byte(reading.bytes[0])) - reading.length;
        return least_[level - 1][BitsOf(reading)];
    }

private:
    static constexpr unsigned kRunBits = 6;
    static constexpr char32_t kEnd = 0x110000;
    static constexpr char32_t kPlane = 0x10000;
    std::array<std::vector<float>, 3> least_;
    std::array<std::vector<float>, 3> aloneIn_; // of the Basic Multilingual Plane, in each form of text
    std::vector<bool> known_ = std::vector<bool>(kEnd);

    static std::size_t FormIndex(Form form) { return static_cast<std::size_t>(static_cast<int>(form) + 1); }

    Likelihood()
    {
        const std::u32string known = KnownCharacters();
        for (const Form text : {Form::Traditional, Form::Either, Form::Simplified}) {
            std::vector<float>& alone = aloneIn_[FormIndex(text)];
            alone.assign(kPlane, static_cast<float>(kUnknownCost));
            for (const char32_t c : known) {
                if (c < kPlane)
                    alone[c] = Alone(c) + InOtherForm(c, text);
            }
        }
        least_[0].assign((kEnd >> kRunBits) + 1, static_cast<float>(kUnknownCost));
        for (const char32_t c : known) {
            float& run = least_[0][c >> kRunBits];
            run = std::min(run, Alone(c));
            known_[c] = true;
        }
        for (std::size_t level = 1; level < least_.size(); ++level) {
            const std::vector<float>& shorter = least_[level - 1];
            least_[level].assign((shorter.size() >> kRunBits) + 1, static_cast<float>(kUnknownCost));
            for (std::size_t run = 0; run < shorter.size(); ++run) {
                float& longer = least_[level][run >> kRunBits];
                longer = std::min(longer, shorter[run]);
            }
        }
    }
};

// The characters that UTF-8 and the decoder allow from each state of a line's bytes.
class Readings {
public:
    Readings(const DecoderReader& reader, const std::vector<int>& elements, Form form)
        : reader_(reader), elements_(elements), form_(form)
    {
    }

    // At most `most` of them, in place of what `readings` held: all of them in byte order, or
    // where they are more, the likeliest. Whether they were all.
    bool From(const State& from, std::vector<Reading>& readings, std::size_t most = kMostReadings) const
    {
        readings.clear();
        Reading reading;
        reading.to = from;
        if (!MayBeMany(from)) {
            // One more than the most kept tells where they are too many.
            Extend(reading, readings, most + 1);
            if (readings.size() <= most)
                return true;
        } else if (Count(from, most) <= most) {
            Extend(reading, readings, most);
            return true;
        }
        ExtendLikelyFirst(reading, readings, most);
        return false;
    }

    // Whether the line may be read on from `at`: it ends there, or a character may follow.
    bool ReadsOn(const State& at) const
    {
        if (at.element == elements_.size() && at.pairLead == kNoByte)
            return true;
        // Kept from call to call, as it is asked of thousands of states a line.
        thread_local std::vector<Reading> one;
        one.clear();
        Reading reading{.to = at};
        Extend(reading, one, 1);
        return !one.empty();
    }

    // Whether the byte read next may be `next`, where the search stands at `to`.
    bool Accepts(const State& to, int next) const
    {
        return (to.pending == kNoByte || Loses(to.pending, next, 1)) && (to.pairLead == kNoByte || Loses(to.pairLead, next, 2));
    }

private:
    const DecoderReader& reader_;
    const std::vector<int>& elements_;
    Form form_;
    // A partial reading or a whole one, as the order it is taken on in: the least its character
    // could cost above, and below, among the equally likely, when it was found (the first first),
    // which is also its place among those found. Thousands are found a place, most never taken
    // on, so the heap moves these and not the readings.
    using Open = std::uint64_t;
    static Open OpenOf(float least, std::size_t found)
    {
        const auto bits = std::bit_cast<std::uint32_t>(least);
        const std::uint32_t ordered = (bits & 0x80000000U) != 0 ? ~bits : bits | 0x80000000U;
        return (Open{ordered} << 32) | static_cast<std::uint32_t>(found);
    }
    static std::size_t FoundOf(Open open) { return static_cast<std::uint32_t>(open); }

    // What is found of each state that readings from one place reach, once each: those of the
    // next few elements, with nothing, one lead or one byte pending, for each of `kKinds` kinds
    // of question. Stamped, so that the next place clears them at once.
    template <typename Answer, std::size_t kKinds> class ByState {
    public:
        void Clear(std::size_t from)
        {
            from_ = from;
            stamps_.Clear();
        }

        // Where the answer for `at` is held, and whether it was found already; nullptr where `at`
        // is past those held.
        std::pair<Answer*, bool> At(const State& at, std::size_t kind = 0)
        {
            const std::size_t ahead = at.element - from_;
            if (at.element < from_ || ahead >= kAhead)
                return {nullptr, false};
            const std::size_t pending = at.pairLead != kNoByte ? 1 + static_cast<std::size_t>(at.pairLead)
                                        : at.pending != kNoByte ? 257 + static_cast<std::size_t>(at.pending)
                                                                : 0;
            const std::size_t i = (kind * kAhead + ahead) * kStates + pending;
            const bool found = stamps_.Holds(i);
            stamps_.Mark(i);
            return {&answers_[i], found};
        }

    private:
        static constexpr std::size_t kAhead = 5; // a character reads at most four elements on
        static constexpr std::size_t kStates = 1 + 2 * 256;
        std::size_t from_ = 0;
        Stamps<kKinds * kAhead * kStates> stamps_;
        std::array<Answer, kKinds * kAhead * kStates> answers_{};
    };
    // Whether the line may be read on from each state.
    using WaysOn = ByState<bool, 1>;
    // How many readings end a character from each state, by how many of its bytes are to come.
    using Counts = ByState<std::uint32_t, 3>;

    // The bytes from 80 up that may be read next after `reading`.
    static ByteRange Next(const Reading& reading)
    {
        return reading.length == 0 ? kLeads : RangeAfter(Byte(reading.bytes[0]), reading.length);
    }

    // Whether the decoder loses `length` bytes at `first`, with `second` after it.
    bool Loses(int first, int second, std::size_t length) const
    {
        return reader_.Loses(static_cast<unsigned char>(first), static_cast<unsigned char>(second), length);
    }

    bool PendingHolds(const State& at, int byte) const { return at.pending == kNoByte || Loses(at.pending, byte, 1); }

    // Of a reading of all the bytes of its character, what it reads as.
    static bool Complete(Reading& reading)
    {
        if (reading.length == 0 || reading.length < LengthOf(Byte(reading.bytes[0])))
            return false;
        reading.c = BitsOf(reading);
        return true;
    }

    // In byte order, `most` of them at most; where `readsOn` is given, those the line may be read
    // on from alone, as it remembers them.
    void Extend(Reading& reading, std::vector<Reading>& readings, std::size_t most, WaysOn* readsOn = nullptr) const
    {
        if (readings.size() >= most)
            return;
        if (Complete(reading)) {
            if (!readsOn || ReadsOnMemo(reading.to, *readsOn))
                readings.push_back(reading);
            return;
        }
        Longer(reading, [&](Reading& longer) { Extend(longer, readings, most, readsOn); });
    }

    // The `most` likeliest characters, each of those read before the less likely: a partial
    // reading is taken on in order of the least its character could cost. Those that leave the
    // line no way on are dropped, as the few that do would otherwise be crowded out. Where the
    // model knows none that leads on, enough of those it does not know for the beam, as they were
    // found: kana read as Big5 has no reading otherwise, and none of them is likelier.
    void ExtendLikelyFirst(const Reading& start, std::vector<Reading>& readings, std::size_t most) const
    {
        readings.clear();
        const auto later = std::greater<Open>();
        const Likelihood& likelihood = Likelihood::Of();
        // Kept from line to line, so that their room is made once.
        thread_local std::vector<Open> open;
        thread_local std::vector<Reading> found;
        thread_local WaysOn readsOn;
        thread_local std::vector<Reading> unknown;
        found.assign(1, start);
        open.assign(1, OpenOf(0, 0));
        readsOn.Clear(start.to.element);
        unknown.clear();
        while (!open.empty() && readings.size() < most) {
            std::ranges::pop_heap(open, later);
            Reading reading = found[FoundOf(open.back())];
            open.pop_back();
            if (Complete(reading)) {
                readings.push_back(reading);
                continue;
            }
            Longer(reading, [&](Reading& longer) {
                const bool complete = Complete(longer);
                if (complete && !ReadsOnMemo(longer.to, readsOn))
                    return;
                const float least = complete ? likelihood.AloneIn(longer.c, form_)
                                             : likelihood.Least(longer);
                if (least >= static_cast<float>(kUnknownCost)) {
                    if (readings.empty())
                        unknown.push_back(longer);
                    return;
                }
                open.push_back(OpenOf(least, found.size()));
                found.push_back(longer);
                std::ranges::push_heap(open, later);
            });
        }
        if (readings.empty()) {
            for (Reading& reading : unknown)
                Extend(reading, readings, std::min(most, kBeam), &readsOn);
        }
    }

    bool ReadsOnMemo(const State& at, WaysOn& known) const
    {
        const auto [way, found] = known.At(at);
        if (!way)
            return ReadsOn(at);
        if (!found)
            *way = ReadsOn(at);
        return *way;
    }

    // Whether the readings from `from` may be thousands: only where a character lost two bytes or
    // more, as two marks or a lost pair's lead and a mark. Where they are fewer, counting them
    // first would cost about as much as making them.
    bool MayBeMany(const State& from) const
    {
        const auto next = elements_.begin() + static_cast<std::ptrdiff_t>(from.element);
        const auto end = next + static_cast<std::ptrdiff_t>(std::min(elements_.size() - from.element, std::size_t{4}));
        return std::count(next, end, kMark) + (from.pairLead != kNoByte ? 1 : 0) >= 2;
    }

    // How many readings Extend would make from `from`, counted as far as `most` + 1 without
    // making them: where a character lost two bytes they are thousands, the most of them dropped
    // for the likeliest.
    std::size_t Count(const State& from, std::size_t most) const
    {
        thread_local Counts counts;
        counts.Clear(from.element);
        std::size_t count = 0;
        Steps(from, kLeads, true, [&](int byte, const State& to, bool) {
            const auto lead = static_cast<unsigned char>(byte);
            const std::size_t toCome = LengthOf(lead) - 1;
            if (count <= most)
                count += toCome == 0 ? 1 : Count(to, RangeAfter(lead, 1), toCome, most, counts);
        });
        return std::min(count, most + 1);
    }

    // Of a character with `toCome` bytes to come from `at`, the next within `fit`, how many
    // readings end it. The bytes that reach a state alike are counted on from it once.
    std::size_t Count(const State& at, ByteRange fit, std::size_t toCome, std::size_t most, Counts& counts) const
    {
        const bool alike = fit.first == kContinuations.first && fit.end == kContinuations.end;
        const auto [held, found] = alike ? counts.At(at, toCome - 1) : std::pair<std::uint32_t*, bool>{};
        if (found)
            return *held;
        std::size_t count = 0;
        if (at.pairLead != kNoByte) {
            // Every trail leaves the search at the same state.
            const std::size_t trails = Within(reader_.LostTrails(static_cast<unsigned char>(at.pairLead)), fit).size();
            count = trails == 0 || toCome == 1 ? trails : trails * Count(AfterTrail(at), kContinuations, toCome - 1, most, counts);
        } else if (MarkAt(at.element)) {
            count = CountAtMark(at, fit, toCome, most, counts);
        } else {
            Steps(at, fit, false, [&](int, const State& to, bool) {
                count = toCome == 1 ? 1 : Count(to, kContinuations, toCome - 1, most, counts);
            });
        }
        count = std::min(count, most + 1);
        if (held)
            *held = static_cast<std::uint32_t>(count);
        return count;
    }

    // At a mark, as Steps reads on from it, the bytes lost alone and the leads of lost pairs taken
    // as sets: a byte pending before it allows few of them, and where no mark follows, the bytes
    // lost alone all leave the search at the same state.
    std::size_t CountAtMark(const State& at, ByteRange fit, std::size_t toCome, std::size_t most, Counts& counts) const
    {
        const std::size_t next = at.element + 1;
        const Mark mark = MarkOf(at, fit);
        const auto further = [&](const State& to) {
            return toCome == 1 ? 1 : Count(to, kContinuations, toCome - 1, most, counts);
        };
        std::size_t count = 0;
        if (mark.markNext) {
            mark.alone.ForEach([&](unsigned char byte) {
                if (count <= most)
                    count += further({next, kNoByte, byte});
            });
        } else if (const std::size_t bytes = mark.alone.Size(); bytes > 0) {
            count = bytes * further({next, kNoByte, kNoByte});
        }
        mark.leads.ForEach([&](unsigned char lead) {
            if (count <= most)
                count += further({next, lead, kNoByte});
        });
        return count;
    }

    // What the mark at `at` may be read as, within `fit` and as the byte pending before it allows.
    struct Mark {
        bool markNext;  // whether another mark follows it
        ByteSet alone;  // the bytes lost alone
        ByteSet leads;  // the leads of lost pairs
    };
    Mark MarkOf(const State& at, ByteRange fit) const
    {
        static const ByteSet leads = SetOf(kLeads);
        static const ByteSet continuations = SetOf(kContinuations);
        ByteSet allowed = fit.first == kContinuations.first && fit.end == kContinuations.end ? continuations
                          : fit.first == kLeads.first && fit.end == kLeads.end             ? leads
                                                                                             : SetOf(fit);
        if (at.pending != kNoByte)
            allowed = allowed & reader_.LostAloneBefore(static_cast<unsigned char>(at.pending));
        // A byte lost alone is one the decoder loses before what follows, when that is known.
        const std::size_t next = at.element + 1;
        const bool markNext = MarkAt(next);
        return {markNext, (markNext ? reader_.AnyByte() : reader_.LostBefore(KnownAt(next))) & allowed,
                reader_.PairLeads() & allowed};
    }

    // Each reading one byte longer than `reading`, in byte order.
    template <typename Then> void Longer(const Reading& reading, Then then) const
    {
        Steps(reading.to, Next(reading), reading.length == 0, [&](int byte, const State& to, bool lost) {
            Reading longer = reading;
            longer.bytes[longer.length++] = static_cast<char>(byte);
            longer.touched = reading.touched || lost;
            longer.to = to;
            then(longer);
        });
    }

    bool MarkAt(std::size_t element) const { return element < elements_.size() && elements_[element] == kMark; }
    // The byte at `element`, not a mark; nothing at the end.
    std::optional<char> KnownAt(std::size_t element) const
    {
        return element == elements_.size() ? std::nullopt : std::optional(static_cast<char>(elements_[element]));
    }

    static State AfterTrail(const State& at) { return {at.element, kNoByte, kNoByte}; }

    // Each byte that may be read next from `at`, in byte order, with the state it leaves the search
    // at and whether it was lost: those from 80 up within `fit`, and below 80 when it starts a
    // character.
    template <typename Then> void Steps(const State& at, ByteRange fit, bool starts, Then then) const
    {
        if (at.pairLead != kNoByte) {
            for (const unsigned char trail : Within(reader_.LostTrails(static_cast<unsigned char>(at.pairLead)), fit))
                then(trail, AfterTrail(at), true);
            return;
        }
        if (at.element == elements_.size())
            return;
        const int here = elements_[at.element];
        const std::size_t next = at.element + 1;
        if (here != kMark) {
            if (PendingHolds(at, here) && (here < 0x80 ? starts : fit.Holds(here)))
                then(here, State{next, kNoByte, kNoByte}, false);
            return;
        }
        const Mark mark = MarkOf(at, fit);
        mark.alone.ForEach([&](unsigned char byte) { then(byte, State{next, kNoByte, mark.markNext ? byte : kNoByte}, true); });
        mark.leads.ForEach([&](unsigned char lead) { then(lead, State{next, lead, kNoByte}, true); });
    }
};

// A reading of the line up to a place: its last character and the reading before it.
struct Node {
    std::size_t parent = kNoNode;
    Reading reading;
    std::array<char32_t, kAlike> recent{}; // its last characters, the latest first
    OpenSigns open = 0;
};

// The last characters of a reading of `c` after `node`, packed: 21 bits each.
std::uint64_t LastOf(const Node& node, char32_t c)
{
    static_assert(kAlike == 3);
    return std::uint64_t{c} | std::uint64_t{node.recent[0]} << 21 | std::uint64_t{node.recent[1]} << 42;
}

// Whether two nodes end alike: the same last characters, signs open and state.
bool EndAlike(const Node& one, const Node& other)
{
    // Compared in place: a call of memcmp costs more than three of them.
    return std::ranges::equal(one.recent, other.recent, std::equal_to<char32_t>()) && one.open == other.open &&
           one.reading.to == other.reading.to;
}

// The nodes kept at one place, found by how they end: the wide beam asks for each of thousands
// of candidates whether one of hundreds kept ends alike.
class KeptByEnd {
public:
    void Clear()
    {
        stamps_.Clear();
    }

    // The kept node that ends as `node` does; kNoNode where none.
    std::size_t Find(const Node& node, const std::vector<Node>& nodes) const
    {
        for (std::size_t slot = SlotOf(node);; slot = (slot + 1) % kSlots) {
            if (!stamps_.Holds(slot))
                return kNoNode;
            if (EndAlike(nodes[kept_[slot]], node))
                return kept_[slot];
        }
    }

    // Where none kept ends alike.
    void Add(std::size_t kept, const Node& node)
    {
        std::size_t slot = SlotOf(node);
        while (stamps_.Holds(slot))
            slot = (slot + 1) % kSlots;
        stamps_.Mark(slot);
        kept_[slot] = kept;
    }

private:
    // At most half of them used.
    static constexpr std::size_t kSlots = 4 * kWideBeam;
    Stamps<kSlots> stamps_;
    std::array<std::size_t, kSlots> kept_{};

    static std::size_t SlotOf(const Node& node)
    {
        std::uint64_t hash = node.open;
        for (const char32_t c : node.recent)
            hash = (hash ^ c) * 0x9E3779B97F4A7C15U;
        const State& to = node.reading.to;
        hash = (hash ^ to.element ^ (static_cast<std::uint64_t>(to.pairLead + 1) << 40) ^
                (static_cast<std::uint64_t>(to.pending + 1) << 50)) *
               0x9E3779B97F4A7C15U;
        return static_cast<std::size_t>(hash >> 54) % kSlots;
    }
};

// The readings from each state the search read on from, the first `used` of them, kept for the
// alternatives to the characters it rebuilt: those of the places before `kept`, while they are
// fewer than kMostKept readings, and of the place it stands at.
struct MadeReadings {
    std::vector<State> states;
    std::vector<std::vector<Reading>> readings;
    // Whether they are those of kMostReadings at most, as the alternatives weigh them, rather
    // than fewer, the beam's share.
    std::vector<bool> whole;
    std::size_t used = 0;
    std::size_t kept = 0;
    std::size_t held = 0; // readings made in all
    std::uint64_t searches = 0;
    std::vector<std::size_t> firstAt; // where those of each place start
};

// A reading of one more character, weighed but not yet kept.
struct Candidate {
    std::size_t parent;
    Reading reading;
    double cost;
};

// A candidate's cost and its place among those that end at one place, which is the order they
// were made in: of those as costly the later made goes first, so that the beam keeps the same of
// them whichever of the rest went unweighed (the earlier first took fewer of Big5's lost
// characters right). Ordered in place of the candidates, which are three times their size.
struct Ranked {
    double cost;
    std::uint32_t candidate;
    bool operator<(const Ranked& other) const
    {
        return cost < other.cost || (cost == other.cost && candidate > other.candidate);
    }
};

// Where a node's readings are many, as where a character lost two bytes: which of them cannot
// enter the beam at the place they reach. Most are of hanzi that no kept string of the text
// before them leads to, which cost at least what the text's end passes on more than alone; past
// the best kWideBeam of those weighed there from one place, of which no two end alike and beside
// which no beam keeps them, they go unweighed.
class Cut {
public:
    // Made ready for the readings from one place.
    void Clear()
    {
        stamps_.Clear();
        for (std::vector<double>& best : best_)
            best.clear();
    }

    // Made ready for the readings after `before`.
    void Start(std::u32string_view before) { backedOff_ = dictionary::BackedOff(before); }

    const dictionary::BackedOff& BackedOff() const { return backedOff_; }

    // The cost past which a reading cannot enter the beam at `place`; infinite until kWideBeam
    // are weighed there. The margin spares the bound the rounding of the cache's powers.
    double Bar(std::size_t place) const
    {
        const std::vector<double>& best = best_[place];
        return best.size() == kWideBeam ? best.front() + 1e-9 : std::numeric_limits<double>::infinity();
    }

    // A reading weighed at `place` that ends with the characters `last`, packed: one of each is
    // counted, as those that end with the same may end alike, and the beam keeps one of them.
    void Weighed(std::size_t place, std::uint64_t last, double cost)
    {
        if (!Counts(last))
            return;
        std::vector<double>& best = best_[place];
        if (best.size() == kWideBeam) {
            if (cost >= best.front())
                return;
            std::ranges::pop_heap(best);
            best.pop_back();
        }
        best.push_back(cost);
        std::ranges::push_heap(best);
    }

private:
    // The endings counted, by a hash of each: at most half of them used, as a place weighs at
    // most kMostWeighed readings.
    static constexpr std::size_t kSlots = 2 * kMostWeighed;
    dictionary::BackedOff backedOff_{U""};
    Stamps<kSlots> stamps_;
    std::array<std::uint64_t, kSlots> counted_{};
    std::array<std::vector<double>, 5> best_; // of each place the readings reach, a heap

    // Whether `last` is counted for the first time.
    bool Counts(std::uint64_t last)
    {
        static_assert(kSlots == std::size_t{1} << 13);
        for (auto slot = static_cast<std::size_t>((last * 0x9E3779B97F4A7C15U) >> 51);; slot = (slot + 1) % kSlots) {
            if (!stamps_.Holds(slot)) {
                stamps_.Mark(slot);
                counted_[slot] = last;
                return true;
            }
            if (counted_[slot] == last)
                return false;
        }
    }
};

// The form most of the hanzi of the text are written in.
Form FormOfText(std::u32string_view text)
{
    int balance = 0;
    for (const char32_t c : text)
        balance += static_cast<int>(FormOf(c));
    return balance > 0 ? Form::Simplified : balance < 0 ? Form::Traditional : Form::Either;
}

// The characters of the runs of known bytes between the marks.
std::u32string KnownText(const std::vector<int>& elements)
{
    std::u32string text;
    std::string run;
    for (const int element : elements) {
        if (element != kMark) {
            run += static_cast<char>(element);
            continue;
        }
        text += codepage::Utf32(run);
        run.clear();
    }
    return text + codepage::Utf32(run);
}

class Search {
public:
    // `starts` are where each of the line's characters starts among the elements, and its end.
    Search(const DecoderReader& reader, const std::vector<int>& elements, std::span<const std::size_t> starts,
           const TextCache& cache)
        : form_(FormOfText(KnownText(elements))), readings_(reader, elements, form_), elements_(elements),
          starts_(starts), cache_(cache), cheapestAt_(starts.size(), kNoBound)
    {
        nodes_.push_back({});
    }

    // Where Best found no reading: the best of the readings the line reads on from, or nothing.
    // Best does not ask readings in byte order whether the line reads on from them, which would
    // cost every line. Where they cost alike, as characters the model does not know do, its beam
    // can fill with those that leave no way on (hangul read as Big5): a search that ended so, at
    // a full beam, is made again, keeping only readings that lead on.
    std::vector<std::size_t> BestLeadingOn()
    {
        if (!fullWhereStopped_)
            return {};
        onlyLeadingOn_ = true;
        nodes_.assign(1, {});
        costs_.assign(1, 0);
        compactAt_ = kMostNodes;
        return Best();
    }

    // The best reading of the whole line, as its characters in order; nothing when none reads as it,
    // or when its cheapest reading at the start of a character costs kFallenBehind more than
    // `cheapest` there, the cheapest that another search found.
    std::vector<std::size_t> Best(std::span<const double> cheapest = {})
    {
        // A character reaches at most one element a byte past its place. These and the readings
        // are kept from search to search, so that their room is made once.
        thread_local std::array<std::vector<Candidate>, 5> places;
        for (std::vector<Candidate>& candidates : places)
            candidates.clear();
        // Of each place, the readings that reach it unweighed.
        std::array<std::size_t, 5> unweighed{};
        thread_local Cut cut;
        made_.used = made_.kept = made_.held = 0;
        madeBy_ = ++made_.searches;
        made_.firstAt.assign(elements_.size() + 1, 0);
        places[0].push_back({kNoNode, {}, 0});
        std::u32string before;
        std::vector<std::size_t> kept;
        std::size_t column = 0;
        for (std::size_t place = 0; place <= elements_.size(); ++place) {
            std::vector<Candidate>& here = places[place % places.size()];
            Keep(here, here.size() + unweighed[place % places.size()], kept);
            unweighed[place % places.size()] = 0;
            if (!kept.empty()) {
                fullWhereStopped_ = kept.size() == beam_ && !likelihood_.Knows(nodes_[kept.back()].reading.c);
                if (starts_[column] == place) {
                    cheapestAt_[column] = costs_[kept.front()];
                    if (!cheapest.empty() && cheapestAt_[column] > cheapest[column] + kFallenBehind)
                        return {};
                }
            }
            column += starts_[column] == place ? 1 : 0;
            here.clear();
            if (place == elements_.size())
                return Path(Cheapest(kept));
            // The best readings so far go on first; where their characters have many readings, as
            // where a character lost two bytes, the worse of them do not.
            if (made_.held < kMostKept)
                made_.kept = made_.used;
            made_.used = made_.firstAt[place] = made_.kept;
            std::size_t weighed = 0;
            const std::size_t share = kMostWeighed / std::clamp(kept.size(), std::size_t{1}, kSharedAmong);
            cut.Clear();
            for (const std::size_t node : kept) {
                const std::vector<Reading>& readings = ReadingsFrom(nodes_[node].reading.to, share);
                if (weighed > 0 && weighed + readings.size() > kMostWeighed)
                    break;
                weighed += readings.size();
                Before(node, before);
                // Fewer readings than the bar counts leave it nothing to cut where they come first,
                // and cost more to bound than to weigh.
                const bool cutting = readings.size() > kWideBeam && !onlyLeadingOn_;
                if (cutting)
                    cut.Start(before);
                for (const Reading& reading : readings) {
                    const std::size_t to = reading.to.element % places.size();
                    if (const double bar = cutting ? cut.Bar(to) : std::numeric_limits<double>::infinity();
                        bar < std::numeric_limits<double>::infinity()) {
                        if (const std::optional<double> least = LeastCost(reading, before, cut);
                            least && costs_[node] + *least > bar) {
                            ++unweighed[to];
                            continue;
                        }
                    }
                    // Written in place: a candidate made whole first and copied stalls on its
                    // reading's bytes, stored a byte at a time.
                    Candidate& candidate = places[to].emplace_back();
                    candidate.parent = node;
                    candidate.reading = reading;
                    candidate.cost = costs_[node] + Cost(reading, before);
                    if (cutting)
                        cut.Weighed(to, LastOf(nodes_[node], reading.c), candidate.cost);
                }
            }
            if (nodes_.size() > compactAt_)
                Compact(places);
        }
        return {};
    }

    const Node& At(std::size_t node) const { return nodes_[node]; }
    double CostOf(std::size_t node) const { return costs_[node]; }
    // The cost of the cheapest reading the search kept at the start of each of the line's
    // characters, and at its end, as far as it went.
    std::span<const double> CheapestAt() const { return cheapestAt_; }

    // The next characters that could stand in the place of the path's character at `index`,
    // between the characters beside it as they were read, best first.
    std::vector<char32_t> Alternatives(const std::vector<std::size_t>& path, std::size_t index)
    {
        const Node& node = nodes_[path[index]];
        const Node* next = index + 1 < path.size() ? &nodes_[path[index + 1]] : nullptr;
        std::u32string before;
        Before(node.parent, before);
        const State& at = nodes_[node.parent].reading.to;
        const std::vector<Reading>* from = Made(at);
        if (!from || !made_.whole[static_cast<std::size_t>(from - made_.readings.data())]) {
            readings_.From(at, unkept_);
            from = &unkept_;
        }
        std::vector<std::pair<double, char32_t>> others;
        // What the next character costs after one the model does not know: alike after each of
        // them, as the model reads none of them as context, and so weighed once.
        std::optional<double> afterUnknown;
        for (const Reading& reading : *from) {
            const bool pairOpen = reading.to.pairLead != kNoByte;
            if (reading.c == node.reading.c || reading.to.element != node.reading.to.element ||
                pairOpen != (node.reading.to.pairLead != kNoByte) ||
                (next && !readings_.Accepts(reading.to, Byte(next->reading.bytes[0]))))
                continue;
            double cost = Cost(reading, before);
            if (next) {
                const bool unknown = CostAlone(reading.c) >= kUnknownCost;
                if (!unknown || !afterUnknown) {
                    before.push_back(reading.c);
                    const double after = Cost(next->reading, before);
                    before.pop_back();
                    if (unknown)
                        afterUnknown = after;
                    cost += after;
                } else {
                    cost += *afterUnknown;
                }
            }
            others.emplace_back(cost, reading.c);
        }
        // Enough of the best for the few alternatives, some of them alike.
        const auto enough = others.begin() + static_cast<std::ptrdiff_t>(std::min(others.size(), 4 * kAlternatives));
        std::partial_sort(others.begin(), enough, others.end());
        std::vector<char32_t> alternatives;
        for (auto other = others.begin(); other != enough && alternatives.size() < kAlternatives; ++other) {
            if (std::ranges::find(alternatives, other->second) == alternatives.end())
                alternatives.push_back(other->second);
        }
        return alternatives;
    }

private:
    Form form_;
    Readings readings_;
    const std::vector<int>& elements_;
    std::span<const std::size_t> starts_;
    const TextCache& cache_;
    std::vector<double> cheapestAt_;
    std::vector<Node> nodes_;
    std::vector<double> costs_{0};
    std::size_t compactAt_ = kMostNodes;
    MadeReadings& made_ = RoomOfReadings();
    std::uint64_t madeBy_ = 0; // which search made what made_ holds: a later one makes it anew
    std::vector<Reading> unkept_; // room for the readings from a state past those kept
    const Likelihood& likelihood_ = Likelihood::Of();
    // Whether the last place the search kept readings at kept a full beam, the worst of a character
    // the model does not know.
    bool fullWhereStopped_ = false;
    std::size_t beam_ = kBeam; // of the place kept last
    KeptByEnd& keptByEnd_ = KeptByEndOfThread();
    bool onlyLeadingOn_ = false;
    std::unordered_map<std::uint64_t, bool> readsOn_; // of the states kept, whether the line reads on

    bool LeadsOn(const State& at)
    {
        const std::uint64_t key = (std::uint64_t{at.element} << 18) | (static_cast<std::uint64_t>(at.pairLead + 1) << 9) |
                                  static_cast<std::uint64_t>(at.pending + 1);
        const auto [found, added] = readsOn_.try_emplace(key, false);
        if (added)
            found->second = readings_.ReadsOn(at);
        return found->second;
    }

    // Kept from search to search, so that their room is made once.
    static MadeReadings& RoomOfReadings()
    {
        thread_local MadeReadings made;
        return made;
    }
    static KeptByEnd& KeptByEndOfThread()
    {
        thread_local KeptByEnd kept;
        return kept;
    }

    // The text of the reading that ends at the node, its last kContext characters.
    void Before(std::size_t node, std::u32string& text) const
    {
        std::array<char32_t, kContext> last;
        std::size_t length = 0;
        for (; node != 0 && length < kContext; node = nodes_[node].parent)
            last[kContext - ++length] = nodes_[node].reading.c;
        text.assign(last.data() + kContext - length, length);
    }

    double Cost(const Reading& reading, const std::u32string& before) const
    {
        // Most readings where a character lost two bytes are of characters the model does not
        // know: spared the model's look-ups.
        if (!likelihood_.Knows(reading.c))
            return kUnknownCost + InOtherForm(reading.c, form_);
        return CostAfter(before.empty() ? 0 : before.back(), reading.c, before, PlaceOf(reading, before), &cache_) +
               InOtherForm(reading.c, form_);
    }

    Place PlaceOf(const Reading& reading, const std::u32string& before) const
    {
        return {before.empty(), reading.to.element == elements_.size() && reading.to.pairLead == kNoByte};
    }

    // What Cost gives the reading at least, without the model's look-ups, from what `cut` found of
    // the text before it; nothing where only the model tells.
    std::optional<double> LeastCost(const Reading& reading, const std::u32string& before, const Cut& cut) const
    {
        if (!likelihood_.Knows(reading.c))
            return Cost(reading, before);
        const std::optional<double> least = LeastCostAfter(before.empty() ? 0 : before.back(), reading.c, cut.BackedOff(),
                                                           PlaceOf(reading, before), &cache_);
        return least ? std::optional(*least + InOtherForm(reading.c, form_)) : std::nullopt;
    }

    // What the scorer makes of the text of the reading that ends at `node`, its last kContext
    // characters: where the model weighs two readings alike, as 路径 and 路徑 that jieba's words
    // count in both forms, the signs the repairer ranks readings by tell them apart.
    double SignsOf(const Node& node) const
    {
        std::u32string text;
        Before(node.parent, text);
        text.push_back(node.reading.c);
        std::u16string utf16;
        for (const char32_t c : text)
            utf16 += codepage::Utf16(c);
        return ScoreOf(utf16).Total();
    }

    // Of the kept readings of the whole line, cheapest first, the cheapest that owes no byte, and
    // of those as cheap the one of the fewest signs; 0 where none.
    std::size_t Cheapest(const std::vector<std::size_t>& kept) const
    {
        std::size_t best = 0;
        for (const std::size_t node : kept) {
            if (nodes_[node].reading.to.pairLead != kNoByte)
                continue;
            if (best != 0 && costs_[node] != costs_[best])
                break;
            if (best == 0 || SignsOf(nodes_[node]) < SignsOf(nodes_[best]))
                best = node;
        }
        return best;
    }

    // The node the candidate would be.
    Node NodeOf(const Candidate& candidate) const
    {
        const Node& parent = nodes_[candidate.parent];
        Node node{candidate.parent, candidate.reading, {}, OpenAfter(parent.open, candidate.reading.c)};
        node.recent[0] = candidate.reading.c;
        std::copy_n(parent.recent.begin(), kAlike - 1, node.recent.begin() + 1);
        return node;
    }

    // The best of the candidates that end at one place, kBeam of them at most (kWideBeam where
    // the readings that reach it are many) and one of those that end alike, kept as nodes, in
    // place of what `kept` held.
    void Keep(std::vector<Candidate>& candidates, std::size_t reaching, std::vector<std::size_t>& kept)
    {
        kept.clear();
        keptByEnd_.Clear();
        thread_local std::vector<Ranked> ranked;
        ranked.resize(candidates.size());
        for (std::size_t i = 0; i < candidates.size(); ++i)
            ranked[i] = {candidates[i].cost, static_cast<std::uint32_t>(i)};
        // Taken from a heap: the beam takes a few of them, a few hundred of thousands where it is
        // wide, and sorting more than it takes cost more than the rest of keeping them.
        const auto later = [](const Ranked& one, const Ranked& other) { return other < one; };
        std::ranges::make_heap(ranked, later);
        beam_ = reaching >= kManyReadings ? kWideBeam : kBeam;
        while (!ranked.empty() && kept.size() < beam_) {
            std::ranges::pop_heap(ranked, later);
            const Candidate& candidate = candidates[ranked.back().candidate];
            ranked.pop_back();
            if (candidate.parent == kNoNode) {
                kept.push_back(0);
                keptByEnd_.Add(0, nodes_[0]);
                continue;
            }
            Node node = NodeOf(candidate);
            if (const std::size_t alike = keptByEnd_.Find(node, nodes_); alike != kNoNode) {
                if (candidate.cost == costs_[alike] && SignsOf(node) < SignsOf(nodes_[alike]))
                    nodes_[alike] = std::move(node);
                continue;
            }
            if (onlyLeadingOn_ && !LeadsOn(node.reading.to))
                continue;
            keptByEnd_.Add(nodes_.size(), node);
            kept.push_back(nodes_.size());
            nodes_.push_back(std::move(node));
            costs_.push_back(candidate.cost);
        }
    }

    // The readings from the state that the search made and kept, if it did and no later search
    // has made its own since.
    const std::vector<Reading>* Made(const State& state) const
    {
        if (made_.searches != madeBy_)
            return nullptr;
        const auto begin = made_.states.begin();
        const auto end = begin + static_cast<std::ptrdiff_t>(made_.used);
        const auto first = begin + static_cast<std::ptrdiff_t>(std::min(made_.firstAt[state.element], made_.used));
        const auto found = std::find(first, end, state);
        return found == end ? nullptr : &made_.readings[static_cast<std::size_t>(found - begin)];
    }

    // The readings from the state, `most` of them at most, made once for each state of a place.
    const std::vector<Reading>& ReadingsFrom(const State& state, std::size_t most)
    {
        if (const std::vector<Reading>* made = Made(state))
            return *made;
        MadeReadings& made = made_;
        if (made.used == made.states.size()) {
            made.states.emplace_back();
            made.readings.emplace_back();
            made.whole.push_back(false);
        }
        made.states[made.used] = state;
        std::vector<Reading>& readings = made.readings[made.used++];
        made.whole[made.used - 1] = readings_.From(state, readings, most) || most == kMostReadings;
        made.held += readings.size();
        return readings;
    }

    // Drops the nodes that no candidate still reads on from, so that a long line holds one path
    // and the beam's last few places.
    void Compact(std::span<std::vector<Candidate>> places)
    {
        std::vector<std::size_t> moved(nodes_.size(), kNoNode);
        moved[0] = 0;
        for (const std::vector<Candidate>& candidates : places) {
            for (const Candidate& candidate : candidates) {
                for (std::size_t node = candidate.parent; moved[node] == kNoNode; node = nodes_[node].parent)
                    moved[node] = 0;
            }
        }
        std::size_t kept = 1;
        for (std::size_t node = 1; node < nodes_.size(); ++node) {
            if (moved[node] == kNoNode)
                continue;
            moved[node] = kept;
            nodes_[kept] = nodes_[node];
            nodes_[kept].parent = moved[nodes_[node].parent];
            costs_[kept++] = costs_[node];
        }
        nodes_.resize(kept);
        costs_.resize(kept);
        compactAt_ = 2 * kept + kMostNodes;
        for (std::vector<Candidate>& candidates : places) {
            for (Candidate& candidate : candidates)
                candidate.parent = moved[candidate.parent];
        }
    }

    std::vector<std::size_t> Path(std::size_t node) const
    {
        std::vector<std::size_t> path;
        for (; node != 0; node = nodes_[node].parent)
            path.push_back(node);
        std::ranges::reverse(path);
        return path;
    }
};

// The elements of a line's bytes as a reader read them, and where each of the line's characters
// starts among them: there the searches of readers whose bytes differ stand alike.
struct LineBytes {
    std::vector<int> elements;
    std::vector<std::size_t> starts; // and, last, the end
};

std::optional<LineBytes> BytesOfLine(const DecoderReader& reader, std::u16string_view line)
{
    LineBytes bytesOfLine;
    std::vector<int>& elements = bytesOfLine.elements;
    elements.reserve(2 * line.size());
    bytesOfLine.starts.reserve(line.size() + 1);
    for (std::size_t i = 0; i < line.size();) {
        bytesOfLine.starts.push_back(elements.size());
        UChar32 c = 0;
        U16_NEXT(line.data(), i, line.size(), c);
        const bool mark = c == static_cast<UChar32>(kReplacement) || c == static_cast<UChar32>(reader.MarkOf(1));
        if (mark && reader.Row().marksLoss) {
            elements.push_back(kMark);
            continue;
        }
        const std::optional<std::string_view> bytes = reader.BytesOf(static_cast<char32_t>(c));
        if (!bytes)
            return std::nullopt;
        for (const char byte : *bytes)
            elements.push_back(Byte(byte));
    }
    bytesOfLine.starts.push_back(elements.size());
    return bytesOfLine;
}

// Whether the search reads the line's bytes alike with both readers: the same bytes lost alone
// before each known byte after a mark (or at the end), the same bytes lost alone before each byte
// where two marks stand together, and the same pairs lost at any mark. Only these it asks.
bool LosesAlike(const DecoderReader& one, const DecoderReader& other, const std::vector<int>& elements)
{
    for (std::size_t lead = 0x80; lead < 0x100; ++lead) {
        if (one.LostTrails(static_cast<unsigned char>(lead)) != other.LostTrails(static_cast<unsigned char>(lead)))
            return false;
    }
    const auto lostBefore = [&](std::optional<char> next) { return one.LostBefore(next) == other.LostBefore(next); };
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i] != kMark)
            continue;
        if (i + 1 == elements.size()) {
            if (!lostBefore(std::nullopt))
                return false;
        } else if (elements[i + 1] != kMark) {
            if (!lostBefore(static_cast<char>(elements[i + 1])))
                return false;
        } else {
            // The byte read at the next mark is one UTF-8 may hold.
            for (std::size_t byte = 0x80; byte < 0x100; ++byte) {
                if (MayBeInUtf8(static_cast<unsigned char>(byte)) && !lostBefore(static_cast<char>(byte)))
                    return false;
            }
        }
    }
    return true;
}

// The best reading of the line and the bytes it reads them from.
struct BestReading {
    Rebuilding rebuilding; // its rebuilt characters without their alternatives
    std::string bytes;
};

std::optional<BestReading> Rebuild(Search& search, const std::vector<std::size_t>& path, Guess guess)
{
    if (path.empty())
        return std::nullopt;
    BestReading found;
    Rebuilding& rebuilding = found.rebuilding;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const Reading& reading = search.At(path[i]).reading;
        found.bytes.append(reading.bytes.data(), reading.length);
        const bool marked = reading.touched && guess == Guess::Mark;
        rebuilding.text += codepage::Utf16(marked ? kReplacement : reading.c);
        if (reading.touched && guess == Guess::Rebuild)
            rebuilding.rebuilt.push_back({i + 1, reading.c, {}});
    }
    rebuilding.cost = search.CostOf(path.back());
    return found;
}

} // namespace

// A search made for one reader, which serves the readers after it that read the line alike.
// It gives up where it falls behind `cheapest`, that of the searches before it (see Search::Best).
struct Rebuildings::Searched {
    Searched(const DecoderReader& by, LineBytes bytes, std::u16string_view line, Guess guess, const TextCache& cache,
             std::span<const double> cheapest)
        : reader(&by), elements(std::move(bytes.elements)), starts(std::move(bytes.starts)),
          search(by, elements, starts, cache), path(search.Best(cheapest)), found(Rebuild(search, path, guess)),
          readsAsLine(ReadFoundAs(by, line))
    {
    }

    // Whether the reader reads the bytes of the reading found as the line, as each reader it
    // serves must with its own rules too.
    bool ReadsAs(const DecoderReader& by, std::u16string_view line) const
    {
        return &by == reader ? readsAsLine : ReadFoundAs(by, line);
    }

    bool ReadFoundAs(const DecoderReader& by, std::u16string_view line) const
    {
        return found && by.Read(found->bytes) == line;
    }

    // Adds what the search found to the cheapest readings at each character's start.
    void Bound(std::vector<double>& cheapest) const
    {
        std::ranges::transform(cheapest, search.CheapestAt(), cheapest.begin(),
                               [](double one, double other) { return std::min(one, other); });
    }

    void SearchAgain(Guess guess, std::u16string_view line)
    {
        path = search.BestLeadingOn();
        found = Rebuild(search, path, guess);
        readsAsLine = ReadFoundAs(*reader, line);
    }

    const DecoderReader* reader;
    std::vector<int> elements;
    std::vector<std::size_t> starts;
    Search search;
    std::vector<std::size_t> path;
    std::optional<BestReading> found;
    bool readsAsLine; // by `reader`
};

Rebuildings::Rebuildings(std::span<const DecoderReader> readers, std::u16string_view line, Guess guess,
                         const TextCache& cache, std::optional<std::size_t> likeliest)
{
    std::vector<Searched*> searchOf(readers.size(), nullptr);
    std::vector<std::size_t> order(readers.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (likeliest && *likeliest < readers.size())
        std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(*likeliest),
                    order.begin() + static_cast<std::ptrdiff_t>(*likeliest) + 1);
    std::vector<double> cheapest(static_cast<std::size_t>(u_countChar32(line.data(), static_cast<int32_t>(line.size()))) + 1,
                                 kNoBound);
    for (const std::size_t i : order) {
        const DecoderReader& reader = readers[i];
        std::optional<LineBytes> bytes = BytesOfLine(reader, line);
        // Marks with nothing known of the characters about them, but ASCII, leave the model
        // nothing to weigh but how common a character is: no rebuilding.
        if (!bytes || std::ranges::find(bytes->elements, kMark) == bytes->elements.end() ||
            std::ranges::none_of(bytes->elements, [](int element) { return element >= 0x80; }))
            continue;
        auto same = std::ranges::find_if(searched_, [&](const std::unique_ptr<Searched>& one) {
            return one->elements == bytes->elements && LosesAlike(*one->reader, reader, bytes->elements);
        });
        if (same == searched_.end()) {
            same = searched_.insert(searched_.end(),
                                    std::make_unique<Searched>(reader, std::move(*bytes), line, guess, cache, cheapest));
            // Only a reading its own reader reads as the line bounds the searches after it.
            if ((*same)->ReadsAs(reader, line))
                (*same)->Bound(cheapest);
        }
        searchOf[i] = same->get();
    }
    // Searched again only where no reader found a reading: the readers that cannot read a line
    // are many, and their searches would cost a line that one of them reads.
    if (std::ranges::none_of(searched_, [](const std::unique_ptr<Searched>& one) { return one->found.has_value(); })) {
        for (const std::unique_ptr<Searched>& searched : searched_)
            searched->SearchAgain(guess, line);
    }
    for (std::size_t i = 0; i < readers.size(); ++i) {
        Searched* searched = searchOf[i];
        // The bytes must read as the line with this reader's own rules too.
        if (searched && searched->ReadsAs(readers[i], line)) {
            found_.emplace_back(searched->found->rebuilding);
            of_.push_back(searched);
        } else {
            found_.emplace_back();
            of_.push_back(nullptr);
        }
    }
}

Rebuildings::~Rebuildings() = default;

std::vector<RebuiltCharacter> Rebuildings::WithAlternatives(std::size_t reader)
{
    std::vector<RebuiltCharacter> rebuilt = found_[reader]->rebuilt;
    Searched& searched = *of_[reader];
    for (RebuiltCharacter& character : rebuilt)
        character.alternatives = searched.search.Alternatives(searched.path, character.column - 1);
    return rebuilt;
}

} // namespace quwei::repair
