// SPDX-License-Identifier: MIT
#include "repair/lost.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include <unicode/uscript.h>
#include <unicode/utf16.h>

namespace quwei::repair {
namespace {

constexpr std::u16string_view kTwoReplacementsReadAsGbk = u"锟斤拷";
constexpr char16_t kReplacement = u'\uFFFD';
constexpr char16_t kStackFill = u'烫';
constexpr char16_t kHeapFill = u'屯';
constexpr char16_t kUnmappable = u'?';
constexpr std::array kLossStarts{kReplacement, kTwoReplacementsReadAsGbk.front(), kStackFill, kHeapFill, kUnmappable};
// One 烫 is a word ("hot"); three in a row are memory no one wrote.
constexpr std::size_t kShortestFill = 3;

void RestoreReplacements(std::u16string& text)
{
    for (std::size_t at = text.find(kTwoReplacementsReadAsGbk); at != std::u16string::npos;
         at = text.find(kTwoReplacementsReadAsGbk, at + 2))
        text.replace(at, kTwoReplacementsReadAsGbk.size(), u"\uFFFD\uFFFD");
}

bool IsHan(char16_t unit)
{
    UErrorCode status = U_ZERO_ERROR;
    return !U16_IS_SURROGATE(unit) && uscript_getScript(unit, &status) == USCRIPT_HAN;
}

// The kind of loss the run of one unit from `start` to `end` shows, if any.
std::optional<LossKind> KindOfRun(const std::u16string& text, std::size_t start, std::size_t end)
{
    const char16_t unit = text[start];
    const std::size_t count = end - start;
    if (unit == kReplacement)
        return LossKind::Replaced;
    if (unit == kStackFill && count >= kShortestFill)
        return LossKind::UninitialisedStack;
    if (unit == kHeapFill && count >= kShortestFill)
        return LossKind::UninitialisedHeap;
    if (unit == kUnmappable && start > 0 && end < text.size() && IsHan(text[start - 1]) && IsHan(text[end]))
        return LossKind::Unmappable;
    return std::nullopt;
}

bool MayStartLoss(char16_t unit) { return std::ranges::find(kLossStarts, unit) != kLossStarts.end(); }

} // namespace

std::span<const char16_t> LossStarts() { return kLossStarts; }

const char* LossKey(LossKind kind)
{
    switch (kind) {
    case LossKind::Replaced:
        return "replaced";
    case LossKind::UninitialisedStack:
        return "uninitialised-stack";
    case LossKind::UninitialisedHeap:
        return "uninitialised-heap";
    case LossKind::Unmappable:
        return "unmappable";
    }
    return "";
}

const char* LossDescription(LossKind kind)
{
    switch (kind) {
    case LossKind::Replaced:
        return "lost before this decoding, now U+FFFD";
    case LossKind::UninitialisedStack:
        return "uninitialised stack memory (bytes CC read as GBK)";
    case LossKind::UninitialisedHeap:
        return "uninitialised heap memory (bytes CD read as GBK)";
    case LossKind::Unmappable:
        return "lost by an encoder that wrote '?' for what it could not map";
    }
    return "";
}

bool MayHoldLoss(std::u16string_view text) { return std::ranges::any_of(text, MayStartLoss); }

std::vector<Loss> MarkLosses(std::u16string& text)
{
    if (!MayHoldLoss(text))
        return {};
    RestoreReplacements(text);
    std::vector<Loss> losses;
    std::size_t column = 1;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = start + 1;
        while (end < text.size() && text[end] == text[start])
            ++end;
        if (const std::optional<LossKind> kind = KindOfRun(text, start, end))
            losses.push_back({*kind, column, end - start});
        for (std::size_t i = start; i < end; ++i)
            column += U16_IS_TRAIL(text[i]) ? 0 : 1;
        start = end;
    }
    return losses;
}

} // namespace quwei::repair
