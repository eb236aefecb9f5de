// SPDX-License-Identifier: MIT
#include "entry.h"

#include <algorithm>

namespace quwei::dictionary::entry {
namespace {

// Finds a character's entry number in the table and decodes what is stored under it. Radicals and
// strokes come from sorted tables searched by entry, while the other facts lie in a byte blob
// without an index for each entry. FactsAt therefore jumps to the nearest recorded start and skips
// forward, and PartAt goes on from there to a single part. Nothing checks the cursor against the
// blob's end, so skipping and reading must follow the stored layout exactly.
constexpr std::uint8_t kTopBit = 0x80;

// One bit per entry, lowest bit first: entry 10 is bit 2 of byte 1.
bool HasFacts(Entry entry) { return (table::kHasFacts[entry / 8] >> (entry % 8)) & 1; }

// Past the entry's facts.
void SkipEntry(Bytes& bytes)
{
    const std::uint8_t mask = bytes.Byte();
    for (unsigned part = 1; part <= mask; part <<= 1) {
        if (mask & part)
            SkipPart(static_cast<table::Part>(part), bytes);
    }
}

} // namespace

std::optional<Entry> EntryOf(char32_t c)
{
    // The search gives the first run that starts after c, so only the run before it can hold c.
    // The test of its last character rejects the gaps between runs. In a run from 100 to 109 with
    // entry 40, character 103 would be entry 43.
    const auto after = std::ranges::upper_bound(table::kRuns, c, {}, &table::Run::first);
    if (after == table::kRuns.begin() || c > std::prev(after)->last)
        return std::nullopt;
    return std::prev(after)->entry + (c - std::prev(after)->first);
}

std::uint32_t Bytes::Small()
{
    const std::uint8_t first = Byte();
    if (!(first & kTopBit))
        return first;
    // Two-byte numbers count on from 128, where one byte ends, so the bytes 0x81 0x05 give 128 +
    // 256 + 5 = 389. The largest is 32895.
    return kTopBit + ((static_cast<std::uint32_t>(first & ~kTopBit) << 8) | Byte());
}

std::uint32_t Bytes::Leb128()
{
    std::uint32_t number = 0;
    for (int shift = 0;; shift += 7) {
        const std::uint8_t byte = Byte();
        // Seven bits a byte, lowest first, with the top bit set on all but the last: 0xAC 0x02
        // gives 44 + 2 * 128 = 300.
        number |= static_cast<std::uint32_t>(byte & ~kTopBit) << shift;
        if (!(byte & kTopBit))
            return number;
    }
}

std::uint32_t Bytes::LittleEndian(int bytes)
{
    std::uint32_t number = 0;
    // Takes at most four bytes, as the shift must stay below 32.
    for (int i = 0; i < bytes; ++i)
        number |= static_cast<std::uint32_t>(Byte()) << (8 * i);
    return number;
}

std::optional<Bytes> FactsAt(Entry entry)
{
    if (!HasFacts(entry))
        return std::nullopt;
    const Entry first = entry - entry % table::kEntriesPerStart;
    Bytes bytes(table::kBlob.data() + table::kBlobStarts[first / table::kEntriesPerStart]);
    for (Entry before = first; before < entry; ++before) {
        // Entries without facts take no bytes in the blob, so skipping one would throw the cursor
        // off for all that follow.
        if (HasFacts(before))
            SkipEntry(bytes);
    }
    return bytes;
}

void SkipPart(table::Part part, Bytes& bytes)
{
    switch (part) {
    case table::kPinyin:
    case table::kJyutping:
        // These numbers take one or two bytes each, so they must be read to be passed over.
        for (std::uint8_t n = bytes.Byte(); n > 0; --n)
            bytes.Small();
        return;
    case table::kCangjie:
        bytes.Skip(4);
        return;
    case table::kFourCorner:
    case table::kTraditional:
    case table::kSimplified:
        // All three parts are a count byte followed by items of three bytes.
        bytes.Skip(3u * bytes.Byte());
        return;
    case table::kDefinition:
        bytes.Skip(bytes.Leb128());
        return;
    case table::kMore:
        // The length leaves out its own byte, which has been read by the time Skip moves the
        // cursor.
        bytes.Skip(bytes.Byte());
        return;
    }
}

std::optional<Bytes> PartAt(Entry entry, table::Part part)
{
    std::optional<Bytes> bytes = FactsAt(entry);
    if (!bytes)
        return std::nullopt;
    const std::uint8_t mask = bytes->Byte();
    if (!(mask & part))
        return std::nullopt;
    // Passes the parts with lower mask bits that are present, leaving the cursor on the first byte
    // of the part itself, its count or length where it has one.
    for (unsigned before = 1; before < part; before <<= 1) {
        if (mask & before)
            SkipPart(static_cast<table::Part>(before), *bytes);
    }
    return bytes;
}

Radical MainRadical(Entry entry)
{
    const auto after = std::ranges::upper_bound(table::kRadicalRuns, entry, {}, &table::RadicalRun::entry);
    // A run holds from its entry up to the next run's. Stepping back needs a run that starts at or
    // before the entry, so the first run has to start at entry 0.
    return {std::prev(after)->radical, table::kResiduals[entry] - table::kResidualBias};
}

std::span<const table::MoreRadicalStrokes> MoreRadicals(Entry entry)
{
    // Needs the table sorted by entry; without a match both bounds meet and the span is empty.
    const auto first = std::ranges::lower_bound(table::kMoreRadicalStrokes, entry, {}, &table::MoreRadicalStrokes::entry);
    const auto last = std::ranges::upper_bound(table::kMoreRadicalStrokes, entry, {}, &table::MoreRadicalStrokes::entry);
    return {first, last};
}

std::optional<int> TotalStrokes(Entry entry)
{
    const auto exception = std::ranges::lower_bound(table::kStrokeExceptionEntries, entry);
    if (exception != table::kStrokeExceptionEntries.end() && *exception == entry) {
        const auto n = static_cast<std::size_t>(exception - table::kStrokeExceptionEntries.begin());
        const std::uint8_t strokes = table::kStrokeExceptions[n];
        // An exception replaces the computed sum, and a stored 0 says there is no count.
        return strokes ? std::optional<int>(strokes) : std::nullopt;
    }
    const Radical radical = MainRadical(entry);
    if (radical.radical == 0)
        return std::nullopt;
    // Indexed by the packed radical, so a simplified form has its own stroke count: 3 strokes with
    // a residual of 3 give 6.
    return table::kRadicalOwnStrokes[radical.radical] + radical.residual;
}

std::string_view PoolText(std::span<const unsigned char> text, std::span<const std::uint32_t> starts, std::uint32_t n)
{
    // The next item's start ends this one, so starts needs one element more than there are texts.
    // With starts 0, 2, 5, item 1 is the three bytes from 2.
    return {reinterpret_cast<const char*>(text.data()) + starts[n], starts[n + 1] - starts[n]};
}

} // namespace quwei::dictionary::entry
