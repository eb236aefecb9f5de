// SPDX-License-Identifier: MIT
#include "names/judge.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "codepage/codepage.h"
#include "codepage/utf8.h"
#include "repair/codecs.h"
#include "repair/scorer.h"
#include "repair/signs.h"

namespace quwei::names {
namespace {

bool IsAscii(std::string_view bytes)
{
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The names in one encoding: the text of each that reads cleanly, and the score of all of them,
// each that does not read weighing as an invalid sequence does in detect.
struct Reading {
    Encoding encoding = Encoding::Utf8;
    double score = 0;
    std::vector<std::optional<std::u16string>> texts;
};

Reading Read(repair::Codecs& codecs, Encoding encoding, std::span<const std::string> bytes)
{
    Reading reading{encoding, 0, {}};
    reading.texts.reserve(bytes.size());
    for (const std::string& name : bytes) {
        std::optional<std::u16string> text = codecs.Decode(encoding, name);
        reading.score += text ? repair::ScoreOf(*text).Total() : repair::kInvalidWeight;
        reading.texts.push_back(std::move(text));
    }
    return reading;
}

// The reading that looks most right, the earliest of the candidates on a tie.
template <typename Candidates>
Reading Best(repair::Codecs& codecs, const Candidates& candidates, std::span<const std::string> bytes)
{
    std::optional<Reading> best;
    for (const Encoding encoding : candidates) {
        Reading reading = Read(codecs, encoding, bytes);
        if (!best || reading.score < best->score)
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
            std::optional<std::string> encoded = codecs.Encode(misreadAs, text);
            if (!encoded)
                break;
            bytes.push_back(std::move(*encoded));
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
    repair::Codecs codecs;
    Verdict verdict;
    verdict.names.resize(names.size());
    verdict.readIn.resize(names.size());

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
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(bytes.size(), std::numeric_limits<std::int32_t>::max()));
    std::int32_t i = 0;
    while (i < length) {
        const std::int32_t start = i;
        const UChar32 c = codepage::NextCharacter(bytes.data(), i, length);
        if (c == '\\') {
            shown += "\\\\";
        } else if (c >= 0x20 && c != 0x7F) {
            shown.append(bytes.data() + start, static_cast<std::size_t>(i - start));
        } else {
            for (std::int32_t k = start; k < i; ++k)
                shown += "\\x" + Hex(bytes.substr(static_cast<std::size_t>(k), 1));
        }
    }
    return shown;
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
