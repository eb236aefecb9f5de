// SPDX-License-Identifier: MIT
#include "names/judge.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>

#include "codepage/codepage.h"
#include "repair/codecs.h"
#include "repair/scorer.h"
#include "repair/text_model.h"
#include "repair/signs.h"

namespace quwei::names {
namespace {

// Opening every converter costs more than judging a small archive's names: each thread keeps its own.
repair::Codecs& Converters()
{
    thread_local repair::Codecs codecs;
    return codecs;
}

bool IsAscii(std::string_view bytes)
{
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The names in one encoding: the text of each that reads cleanly, how many do not, and the
// score of those that do. A name that reads as
// private use or unassigned code points does not read: it is what a decoder makes of codes its
// table leaves empty, never a name someone typed.
struct Reading {
    Encoding encoding = Encoding::Utf8;
    std::size_t unread = 0; // names that do not read
    double score = 0;
    // What the names' characters cost by the model of Chinese text, for readings that score
    // alike; `judged` is false where it cannot judge a name, as one in kana or hangul.
    double textCost = 0;
    bool judged = true;
    std::vector<std::optional<std::u16string>> texts;
};

// Code page 949's pairs outside KS X 1001 (a lead or trail byte under A1): the syllables its
// extension adds, which Korean names seldom hold and Shift_JIS or GBK bytes read as Korean are full of.
std::size_t ExtendedHangul(std::string_view bytes)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        const auto trail = static_cast<unsigned char>(bytes[i + 1]);
        if (lead < 0x81)
            continue;
        count += lead < 0xA1 || trail < 0xA1 ? 1 : 0;
        ++i;
    }
    return count;
}

// The score of a name read in the encoding. The scorer weighs kana as signs of a wrong reading of
// Chinese, and as a script foreign to the hanzi beside them; a Japanese name read as Shift_JIS is
// made of them, so neither counts against that reading. Korean's extended syllables count as rare
// hanzi do.
double NameScore(Encoding encoding, const repair::Score& score, std::string_view bytes)
{
    double total = score.Total();
    if (encoding == Encoding::ShiftJis)
        total -= score.Share(repair::Sign::KanaHangul) + score.Share(repair::Sign::ForeignScript);
    if (encoding == Encoding::EucKr)
        total += static_cast<double>(ExtendedHangul(bytes)) * repair::kSigns[static_cast<std::size_t>(repair::Sign::Level2)].weight;
    return total;
}

Reading Read(repair::Codecs& codecs, Encoding encoding, std::span<const std::string> bytes)
{
    Reading reading{encoding, 0, 0, 0, true, {}};
    reading.texts.reserve(bytes.size());
    for (const std::string& name : bytes) {
        std::optional<std::u16string> text = codecs.Decode(encoding, name);
        const repair::Score score = text ? repair::ScoreOf(*text) : repair::Score{};
        if (score[repair::Sign::PrivateUse] > 0 || score[repair::Sign::Unassigned] > 0)
            text.reset();
        reading.unread += text ? 0 : 1;
        reading.score += text ? NameScore(encoding, score, name) : 0;
        if (text) {
            const std::optional<double> cost = repair::MeanCost(*text);
            reading.textCost += cost.value_or(0) * static_cast<double>(text->size());
            reading.judged = reading.judged && cost;
        }
        reading.texts.push_back(std::move(text));
    }
    return reading;
}

// Reads more names, or as many and looks more right; on a tie, reads more as text. Two hanzi of
// Big5 read as GBK are often two hanzi without a sign, but seldom a word.
bool Before(const Reading& one, const Reading& other)
{
    if (one.unread != other.unread || one.score != other.score)
        return std::pair(one.unread, one.score) < std::pair(other.unread, other.score);
    return one.judged && other.judged && one.textCost < other.textCost;
}

// The reading that reads the most names, and of those the one that looks most right, the
// earliest of the candidates on a tie.
template <typename Candidates>
Reading Best(repair::Codecs& codecs, const Candidates& candidates, std::span<const std::string> bytes)
{
    std::optional<Reading> best;
    for (const Encoding encoding : candidates) {
        Reading reading = Read(codecs, encoding, bytes);
        if (!best || Before(reading, *best))
            best = std::move(reading);
    }
    return std::move(*best);
}

bool ReadsWhole(const Reading& reading)
{
    return std::ranges::all_of(reading.texts, [](const auto& text) { return text.has_value(); });
}

// What the names in UTF-8 were before a tool read their bytes as one of kMisreadings: the
// reading, clearly better than the texts as they are, of the bytes they all have in it.
std::optional<std::pair<Encoding, Reading>> Ungarbled(repair::Codecs& codecs, std::span<const std::u16string> texts)
{
    static constexpr auto kStoredIn = [] {
        std::array<Encoding, kNameEncodings.size() - 1> others{};
        std::ranges::copy_if(kNameEncodings, others.begin(), [](Encoding e) { return e != Encoding::Utf8; });
        return others;
    }();
    double asTheyAre = 0;
    for (const std::u16string& text : texts)
        asTheyAre += repair::ScoreOf(text).Total();
    std::optional<std::pair<Encoding, Reading>> best;
    for (const Encoding misreadAs : kMisreadings) {
        std::vector<std::string> bytes;
        for (const std::u16string& text : texts) {
            // As repair encodes it: code page 437's E6 is µ to Windows and Python, μ to ICU.
            std::vector<std::string> encoded = codecs.Encodings(misreadAs, text);
            if (encoded.empty())
                break;
            bytes.push_back(std::move(encoded.front()));
        }
        if (bytes.size() != texts.size())
            continue;
        Reading reading = Best(codecs, kStoredIn, bytes);
        const double bar = best ? best->second.score : asTheyAre - repair::kClearlyBetter;
        if (ReadsWhole(reading) && reading.score < bar)
            best.emplace(misreadAs, std::move(reading));
    }
    return best;
}

} // namespace

Verdict Judge(std::span<const StoredName> names, std::optional<Encoding> forced)
{
    repair::Codecs& codecs = Converters();
    Verdict verdict;
    verdict.names.resize(names.size());
    verdict.readIn.resize(names.size());
    verdict.marked = static_cast<std::size_t>(std::ranges::count_if(
        names, [](const StoredName& name) { return name.unicode && !IsAscii(name.bytes); }));

    std::vector<std::size_t> stored; // the names to judge: not marked as Unicode, or not UTF-8 as marked
    std::vector<std::string> storedBytes;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].unicode && codepage::Utf8ToUtf16(names[i].bytes)) {
            verdict.names[i] = names[i].bytes;
            verdict.readIn[i] = Encoding::Utf8;
        } else {
            stored.push_back(i);
            storedBytes.push_back(names[i].bytes);
        }
    }

    if (!forced && std::ranges::all_of(storedBytes, IsAscii)) {
        for (const std::size_t i : stored) {
            verdict.names[i] = names[i].bytes;
            verdict.readIn[i] = Encoding::Utf8;
        }
    } else {
        const Reading reading = forced ? Read(codecs, *forced, storedBytes) : Best(codecs, kNameEncodings, storedBytes);
        verdict.encoding = reading.encoding;
        for (std::size_t k = 0; k < stored.size(); ++k) {
            const std::size_t i = stored[k];
            if (reading.texts[k]) {
                verdict.names[i] = codepage::Utf16ToUtf8(*reading.texts[k]);
                verdict.readIn[i] = reading.encoding;
                continue;
            }
            // A name from elsewhere, added to the archive by another tool, reads as it alone can.
            const Reading alone = Best(codecs, kNameEncodings, std::span(&storedBytes[k], 1));
            if (!forced && alone.texts.front()) {
                verdict.names[i] = codepage::Utf16ToUtf8(*alone.texts.front());
                verdict.readIn[i] = alone.encoding;
            }
        }
    }
    if (forced)
        return verdict;

    std::vector<std::size_t> utf8;
    std::vector<std::u16string> texts;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (verdict.readIn[i] == Encoding::Utf8 && !IsAscii(*verdict.names[i])) {
            utf8.push_back(i);
            texts.push_back(*codepage::Utf8ToUtf16(*verdict.names[i]));
        }
    }
    if (texts.empty())
        return verdict;
    if (const auto ungarbled = Ungarbled(codecs, texts)) {
        verdict.misreadAs = ungarbled->first;
        verdict.garbledFrom = ungarbled->second.encoding;
        for (std::size_t k = 0; k < utf8.size(); ++k) {
            verdict.names[utf8[k]] = codepage::Utf16ToUtf8(*ungarbled->second.texts[k]);
            verdict.readIn[utf8[k]] = ungarbled->second.encoding;
        }
    }
    return verdict;
}

std::optional<std::string> ReadIn(Encoding encoding, std::string_view bytes)
{
    const std::string one(bytes);
    const Reading reading = Read(Converters(), encoding, std::span(&one, 1));
    if (!reading.texts.front())
        return std::nullopt;
    return codepage::Utf16ToUtf8(*reading.texts.front());
}

std::optional<Encoding> NameEncoding(std::string_view name)
{
    const auto same = [](std::string_view a, std::string_view b) {
        return std::ranges::equal(a, b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
    };
    for (const Encoding encoding : kNameEncodings) {
        if (same(name, codepage::NameOf(encoding)))
            return encoding;
    }
    return std::nullopt;
}

std::string Escaped(std::string_view bytes)
{
    std::string shown;
    const auto escape = [&](char byte) { shown += "\\x" + Hex(std::string_view(&byte, 1)); };
    while (true) {
        const std::size_t slash = std::min(bytes.find('/'), bytes.size());
        const std::string_view part = bytes.substr(0, slash);
        const bool utf8 = codepage::Utf8ToUtf16(part).has_value();
        for (const char byte : part) {
            const auto b = static_cast<unsigned char>(byte);
            if (byte == '\\')
                shown += "\\\\";
            else if (b < 0x20 || b == 0x7F || (b >= 0x80 && !utf8))
                escape(byte);
            else
                shown += byte;
        }
        if (slash == bytes.size())
            return shown;
        shown += '/';
        bytes.remove_prefix(slash + 1);
    }
}

std::string Hex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0xF];
    }
    return hex;
}

} // namespace quwei::names
