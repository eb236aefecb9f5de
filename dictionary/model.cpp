// SPDX-License-Identifier: MIT
#include "dictionary/model.h"

#include <algorithm>

namespace quwei::dictionary {
namespace {

constexpr double kStepsPerBit = 4;
constexpr std::uint32_t kFnvBasis = 2166136261U;
constexpr std::uint32_t kFnvPrime = 16777619U;

std::uint32_t KeyOf(std::u32string_view string, char32_t last)
{
    std::uint32_t key = kFnvBasis;
    for (const char32_t c : string)
        key = (key ^ c) * kFnvPrime;
    return (key ^ last) * kFnvPrime;
}

std::optional<std::size_t> RowOf(std::uint32_t key)
{
    const std::size_t bucket = key >> (32 - model::kBucketBits);
    const std::uint32_t* const first = model::kKeys + model::kBuckets[bucket];
    const std::uint32_t* const last = model::kKeys + model::kBuckets[bucket + 1];
    const std::uint32_t* const found = std::lower_bound(first, last, key);
    if (found == last || *found != key)
        return std::nullopt;
    return static_cast<std::size_t>(found - model::kKeys);
}

} // namespace

double WordEndCost(std::u32string_view text)
{
    for (std::size_t length = std::min(text.size(), kModelContext); length > 0; --length) {
        const std::u32string_view end = text.substr(text.size() - length);
        if (const std::optional<std::size_t> row = RowOf(KeyOf(end.substr(0, length - 1), end.back())))
            return model::kPassedOn[*row] / kStepsPerBit;
    }
    return 0;
}

std::optional<double> HanziCost(std::u32string_view before, char32_t c)
{
    const std::optional<std::size_t> alone = RowOf(KeyOf({}, c));
    if (!alone)
        return std::nullopt;
    unsigned steps = 0;
    for (std::size_t length = std::min(before.size(), kModelContext); length > 0; --length) {
        const std::u32string_view history = before.substr(before.size() - length);
        if (const std::optional<std::size_t> row = RowOf(KeyOf(history, c)))
            return (steps + model::kCosts[*row]) / kStepsPerBit;
        if (const std::optional<std::size_t> row = RowOf(KeyOf(history.substr(0, length - 1), history.back())))
            steps += model::kPassedOn[*row];
    }
    return (steps + model::kCosts[*alone]) / kStepsPerBit;
}

} // namespace quwei::dictionary
