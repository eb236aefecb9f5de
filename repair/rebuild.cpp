// SPDX-License-Identifier: MIT
#include "repair/rebuild.h"

#include <algorithm>
#include <array>
#include <span>

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include "codepage/utf8.h"
#include "repair/text_model.h"

namespace quwei::repair {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr int kMark = -1; // an element of a line's bytes that a mark stands for
// A run of lost bytes that UTF-8 and the decoder leave more readings of than this, or that takes
// more steps of the search to read, is given up on: its characters stay lost.
constexpr std::size_t kMostFills = 20000;
constexpr std::size_t kMostSteps = 20000;
constexpr std::size_t kAlternatives = 3;
// How far back a closing sign looks for the sign that opened it.
constexpr std::size_t kContext = 64;

bool IsContinuation(int byte) { return byte >= 0x80 && byte < 0xC0; }
bool IsLead(int byte) { return byte >= 0xC2 && byte <= 0xF4; }
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

// Whether the bytes are well-formed UTF-8 so far: every sequence complete or still completable.
bool Utf8SoFar(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char lead = Byte(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (!IsLead(lead))
            return false;
        const std::size_t length = lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) {
            const unsigned char next = Byte(bytes[i + k]);
            const bool valid = k > 1 ? IsContinuation(next)
                               : lead == 0xE0 ? next >= 0xA0 && next < 0xC0
                               : lead == 0xED ? next >= 0x80 && next < 0xA0
                               : lead == 0xF0 ? next >= 0x90 && next < 0xC0
                               : lead == 0xF4 ? next >= 0x80 && next < 0x90
                                              : IsContinuation(next);
            if (!valid)
                return false;
        }
        i += length;
    }
    return true;
}

// Whether `next` may follow bytes that are well-formed UTF-8 so far.
bool MayFollow(std::string_view bytes, unsigned char next)
{
    std::size_t back = 0;
    while (back < bytes.size() && back < 3 && IsContinuation(Byte(bytes[bytes.size() - 1 - back])))
        ++back;
    const unsigned char lead = back < bytes.size() ? Byte(bytes[bytes.size() - 1 - back]) : 0;
    const std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (back + 1 >= length)
        return next < 0x80 || IsLead(next);
    if (back > 0)
        return IsContinuation(next);
    switch (lead) {
    case 0xE0:
        return next >= 0xA0 && next < 0xC0;
    case 0xED:
        return next >= 0x80 && next < 0xA0;
    case 0xF0:
        return next >= 0x90 && next < 0xC0;
    case 0xF4:
        return next >= 0x80 && next < 0x90;
    default:
        return IsContinuation(next);
    }
}

bool CompleteUtf8(std::string_view bytes)
{
    if (!Utf8SoFar(bytes))
        return false;
    std::size_t back = 0;
    while (back < bytes.size() && back < 3 && IsContinuation(Byte(bytes[bytes.size() - 1 - back])))
        ++back;
    if (back == bytes.size())
        return back == 0;
    const unsigned char lead = Byte(bytes[bytes.size() - 1 - back]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return length == back + 1;
}

std::u32string Utf32(std::string_view utf8)
{
    std::u32string text;
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        const UChar32 c = codepage::NextCharacter(utf8.data(), i, length);
        text.push_back(c < 0 ? kReplacement : static_cast<char32_t>(c));
    }
    return text;
}

// A run of marks and the known bytes about them that the characters they were in may reach.
struct Group {
    std::size_t start;
    std::size_t end;
};

// One way to fill a group's marks: the group's bytes and which of them were lost.
struct Fill {
    std::string bytes;
    std::vector<bool> lost;
    std::u32string text;          // of the bytes
    std::vector<bool> touched;    // of the characters: those holding a lost byte
    double cost = 0;
};

class Search {
public:
    Search(const DecoderReader& reader, const std::vector<int>& elements)
        : reader_(reader), elements_(elements) {}

    std::vector<Group> Groups() const
    {
        std::vector<Group> groups;
        for (std::size_t i = 0; i < elements_.size(); ++i) {
            if (elements_[i] != kMark)
                continue;
            std::size_t start = i;
            for (std::size_t back = 0; back < 3 && start > 0 && IsContinuation(elements_[start - 1]); ++back)
                --start;
            if (start > 0 && IsLead(elements_[start - 1]))
                --start;
            std::size_t end = i + 1;
            for (std::size_t ahead = 0; ahead < 3 && end < elements_.size() && IsContinuation(elements_[end]); ++ahead)
                ++end;
            if (!groups.empty() && start <= groups.back().end)
                groups.back().end = std::max(groups.back().end, end);
            else
                groups.push_back({start, end});
        }
        return groups;
    }

    // Every fill of the group; nothing when there are more than kMostFills or the search takes
    // more than kMostSteps.
    std::optional<std::vector<Fill>> Fills(const Group& group)
    {
        group_ = group;
        fills_.clear();
        steps_ = 0;
        Fill fill;
        if (!Extend(group.start, fill))
            return std::nullopt;
        return std::move(fills_);
    }

private:
    const DecoderReader& reader_;
    const std::vector<int>& elements_;
    Group group_{};
    std::vector<Fill> fills_;
    std::size_t steps_ = 0;
    // Where each mark of the fill being built starts and how many bytes it holds.
    std::vector<std::pair<std::size_t, std::size_t>> marks_;

    // Whether the decoder, at the mark that ends the bytes so far (with `next` after it, if any),
    // would have lost just those bytes.
    bool LosesMark(const Fill& fill, std::size_t at, std::size_t length, std::optional<char> next) const
    {
        std::array<char, 3> bytes{};
        std::copy_n(fill.bytes.begin() + static_cast<std::ptrdiff_t>(at), length, bytes.begin());
        if (next)
            bytes[length] = *next;
        return reader_.ReadOne(std::string_view(bytes.data(), length + (next ? 1 : 0))) == ReadStep{kLost, length};
    }

    // Whether a mark just before `element` is lost as it was filled, with the byte at `element`
    // (or what follows the group) after it.
    bool PendingMarkHolds(std::size_t element, const Fill& fill, std::optional<char> next) const
    {
        if (element == 0 || elements_[element - 1] != kMark || marks_.empty())
            return true;
        const auto [at, length] = marks_.back();
        return LosesMark(fill, at, length, next);
    }

    bool Extend(std::size_t element, Fill& fill)
    {
        if (++steps_ > kMostSteps)
            return false;
        if (element == group_.end) {
            const std::optional<char> next = element < elements_.size() && elements_[element] != kMark
                                                 ? std::optional(static_cast<char>(elements_[element]))
                                                 : std::nullopt;
            if (PendingMarkHolds(element, fill, next) && CompleteUtf8(fill.bytes))
                fills_.push_back(fill);
            return fills_.size() <= kMostFills;
        }
        if (elements_[element] != kMark) {
            const char byte = static_cast<char>(elements_[element]);
            if (!PendingMarkHolds(element, fill, byte))
                return true;
            return Append(element, fill, std::string(1, byte), false);
        }
        // A byte lost alone is one the decoder loses before what follows, when that is known.
        const std::size_t next = element + 1;
        const bool nextKnown = next == elements_.size() || elements_[next] != kMark;
        const std::vector<unsigned char>& alone =
            !nextKnown ? reader_.AnyByte()
                       : reader_.LostBefore(next == elements_.size() ? std::nullopt
                                                                     : std::optional(static_cast<char>(elements_[next])));
        for (const unsigned char first : alone) {
            if (MayFollow(fill.bytes, first) && PendingMarkHolds(element, fill, static_cast<char>(first)) &&
                !AppendMark(element, fill, std::string(1, static_cast<char>(first))))
                return false;
        }
        for (const unsigned char first : reader_.PairLeads()) {
            if (!MayFollow(fill.bytes, first) || !PendingMarkHolds(element, fill, static_cast<char>(first)))
                continue;
            for (const unsigned char second : reader_.LostTrails(first)) {
                if (!AppendMark(element, fill, std::string{static_cast<char>(first), static_cast<char>(second)}))
                    return false;
            }
        }
        return true;
    }

    bool AppendMark(std::size_t element, Fill& fill, const std::string& bytes)
    {
        marks_.emplace_back(fill.bytes.size(), bytes.size());
        const bool more = Append(element, fill, bytes, true);
        marks_.pop_back();
        return more;
    }

    bool Append(std::size_t element, Fill& fill, const std::string& bytes, bool lost)
    {
        const std::size_t had = fill.bytes.size();
        fill.bytes += bytes;
        bool more = true;
        // A pair's mark is checked whole here; a single byte's once the byte after it is known.
        const bool pairHolds = !lost || bytes.size() == 1 || LosesMark(fill, had, bytes.size(), std::nullopt);
        bool valid = pairHolds;
        for (std::size_t i = had; i < fill.bytes.size() && valid; ++i)
            valid = MayFollow(std::string_view(fill.bytes).substr(0, i), Byte(fill.bytes[i]));
        if (valid) {
            fill.lost.resize(fill.bytes.size(), lost);
            more = Extend(element + 1, fill);
        }
        fill.bytes.resize(had);
        fill.lost.resize(had);
        return more;
    }
};

// The characters of the fill, and which of them hold a lost byte.
void Characters(Fill& fill)
{
    const auto length = static_cast<int32_t>(fill.bytes.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        const UChar32 c = codepage::NextCharacter(fill.bytes.data(), i, length);
        fill.text.push_back(static_cast<char32_t>(c));
        fill.touched.push_back(std::any_of(fill.lost.begin() + start, fill.lost.begin() + i, [](bool b) { return b; }));
    }
}

// The form most of the hanzi of the text are written in.
Form FormOfText(std::u32string_view text)
{
    int balance = 0;
    for (const char32_t c : text)
        balance += static_cast<int>(FormOf(c));
    return balance > 0 ? Form::Simplified : balance < 0 ? Form::Traditional : Form::Either;
}

// The cost of the fill's characters beside the text before them and the character after (none
// where the line ends, when `endsLine`), in a line written in `form`.
double CostOf(const Fill& fill, const std::u32string& before, char32_t after, bool endsLine, Form form)
{
    std::u32string context = before.substr(before.size() - std::min(before.size(), kContext));
    double cost = 0;
    for (std::size_t i = 0; i < fill.text.size(); ++i) {
        const char32_t c = fill.text[i];
        const Form of = FormOf(c);
        const Place place{before.empty() && i == 0, endsLine && i + 1 == fill.text.size()};
        cost += CostAfter(context.empty() ? 0 : context.back(), c, context, place) +
                (of != Form::Either && form != Form::Either && of != form ? kOtherForm : 0);
        context.push_back(c);
    }
    if (after != 0)
        cost += CostAfter(context.back(), after, context);
    return cost;
}

std::optional<std::vector<int>> Elements(const DecoderReader& reader, std::u16string_view line)
{
    std::vector<int> elements;
    for (std::size_t i = 0; i < line.size();) {
        UChar32 c = 0;
        U16_NEXT(line.data(), i, line.size(), c);
        if (c == static_cast<UChar32>(kReplacement) && reader.Row().marksLoss) {
            elements.push_back(kMark);
            continue;
        }
        const std::string* bytes = reader.BytesOf(static_cast<char32_t>(c));
        if (!bytes)
            return std::nullopt;
        for (const char byte : *bytes)
            elements.push_back(Byte(byte));
    }
    return elements;
}

std::string KnownBytes(const std::vector<int>& elements, std::size_t from, std::size_t to)
{
    std::string bytes;
    for (std::size_t i = from; i < to; ++i)
        bytes += static_cast<char>(elements[i]);
    return bytes;
}

// The first character of the known bytes from `at`; none where a mark or the end comes first.
char32_t CharacterAt(const std::vector<int>& elements, std::size_t at)
{
    std::string bytes;
    for (std::size_t i = at; i < elements.size() && i < at + 4 && elements[i] != kMark; ++i)
        bytes += static_cast<char>(elements[i]);
    const std::u32string text = Utf32(bytes);
    return text.empty() ? 0 : text.front();
}

std::vector<char32_t> AlternativesAt(std::span<const Fill> others, const Fill& best, std::size_t index)
{
    std::vector<char32_t> alternatives;
    for (const Fill& other : others) {
        if (other.text.size() != best.text.size())
            continue;
        const char32_t c = other.text[index];
        if (c != best.text[index] && std::ranges::find(alternatives, c) == alternatives.end())
            alternatives.push_back(c);
        if (alternatives.size() == kAlternatives)
            break;
    }
    return alternatives;
}

std::u16string Utf16(const std::u32string& text)
{
    std::u16string units;
    for (const char32_t c : text)
        units += codepage::Utf16(c);
    return units;
}

} // namespace

std::optional<Rebuilding> RebuildUtf8(const DecoderReader& reader, std::u16string_view line, Guess guess)
{
    const std::optional<std::vector<int>> elements = Elements(reader, line);
    if (!elements)
        return std::nullopt;
    Search search(reader, *elements);
    const std::vector<Group> groups = search.Groups();
    if (groups.empty())
        return std::nullopt;
    std::u32string outside;
    for (std::size_t i = 0, from = 0; i <= groups.size(); ++i) {
        outside += Utf32(KnownBytes(*elements, from, i < groups.size() ? groups[i].start : elements->size()));
        from = i < groups.size() ? groups[i].end : from;
    }
    const Form form = FormOfText(outside);
    Rebuilding rebuilding;
    std::string bytes;
    std::u32string text;
    std::size_t done = 0;
    for (const Group& group : groups) {
        const std::string known = KnownBytes(*elements, done, group.start);
        if (!CompleteUtf8(known))
            return std::nullopt;
        bytes += known;
        text += Utf32(known);
        std::optional<std::vector<Fill>> fills = search.Fills(group);
        if (!fills || fills->empty())
            return std::nullopt;
        const char32_t after = CharacterAt(*elements, group.end);
        for (Fill& fill : *fills) {
            Characters(fill);
            fill.cost = CostOf(fill, text, after, group.end == elements->size(), form);
        }
        const std::size_t kept = std::min(fills->size(), kAlternatives + 1);
        std::ranges::partial_sort(*fills, fills->begin() + static_cast<std::ptrdiff_t>(kept), {}, &Fill::cost);
        const Fill& best = fills->front();
        const std::span<const Fill> others(fills->data() + 1, kept - 1);
        for (std::size_t i = 0; i < best.text.size(); ++i) {
            if (!best.touched[i])
                continue;
            if (guess == Guess::Rebuild)
                rebuilding.rebuilt.push_back({text.size() + i + 1, best.text[i], AlternativesAt(others, best, i)});
        }
        bytes += best.bytes;
        rebuilding.cost += best.cost;
        for (std::size_t i = 0; i < best.text.size(); ++i)
            text.push_back(guess == Guess::Mark && best.touched[i] ? kReplacement : best.text[i]);
        done = group.end;
    }
    const std::string rest = KnownBytes(*elements, done, elements->size());
    if (!CompleteUtf8(rest))
        return std::nullopt;
    bytes += rest;
    text += Utf32(rest);
    if (reader.Read(bytes) != line)
        return std::nullopt;
    rebuilding.text = Utf16(text);
    return rebuilding;
}

} // namespace quwei::repair
