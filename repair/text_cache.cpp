// SPDX-License-Identifier: MIT
#include "repair/text_cache.h"

#include <cmath>
#include <string>

#include "codepage/utf8.h"
#include "dictionary/model.h"

namespace quwei::repair {
namespace {

constexpr std::size_t kPlane = 0x10000;
static_assert(kCacheWindow < 0xFFFF, "a count of the window fits in 16 bits");

bool IsCached(char32_t c) { return c < kPlane && dictionary::HanziCostAlone(c).has_value(); }

} // namespace

void TextCache::Count(std::u32string_view text)
{
    for (const char32_t c : text)
        Add(IsCached(c) ? static_cast<char16_t>(c) : kBreak);
    Add(kBreak);
    const auto seen = static_cast<double>(hanzi_);
    share_ = kCacheWeight * seen / (seen + kCacheTrust);
    unseenCost_ = -std::log2(1 - share_);
}

void TextCache::Learn(std::string_view utf8)
{
    pending_.append(utf8).push_back('\n');
    if (pending_.size() <= 2 * kPendingBytes)
        return;
    // Whole lines are dropped, so that no hanzi is cut in two; a line longer than all that is kept
    // is dropped whole.
    const std::size_t end = pending_.find('\n', pending_.size() - kPendingBytes);
    pending_.erase(0, end + 1);
}

void TextCache::Fold()
{
    if (pending_.empty())
        return;
    const std::u32string text = codepage::Utf32(pending_);
    pending_.clear();
    Count(text);
}

void TextCache::Forget() { *this = TextCache(); }

double TextCache::Mixed(char32_t previous, char32_t c, double cost) const
{
    if (hanzi_ == 0)
        return cost;
    const double likelihood = Likelihood(previous, c);
    // Most hanzi weighed are none the file has used: spared the powers.
    if (likelihood == 0)
        return cost + unseenCost_;
    return -std::log2((1 - share_) * std::exp2(-cost) + share_ * likelihood);
}

double TextCache::Likelihood(char32_t previous, char32_t c) const
{
    // A hanzi the file has used after no hanzi it has used tells little of which one was lost
    // beside it: the cache weighs the hanzi after one it has seen alone. Weighed alone too, they
    // took more of the lost characters of Big5 amiss than they took right.
    if (c >= kPlane || previous >= kPlane || counts_[c] == 0 || pairsFrom_[previous] == 0)
        return 0;
    const double alone = counts_[c] / static_cast<double>(hanzi_);
    const auto found = pairs_.find(static_cast<std::uint32_t>(previous << 16 | c));
    const double pair = found == pairs_.end() ? 0 : found->second;
    return (pair + followers_[previous] * alone) / (pairsFrom_[previous] + followers_[previous]);
}

char16_t TextCache::Latest() const
{
    if (window_.empty())
        return kBreak;
    return window_.size() < kCacheWindow ? window_.back() : window_[(oldest_ + kCacheWindow - 1) % kCacheWindow];
}

void TextCache::Add(char16_t c)
{
    const char16_t latest = Latest();
    if (c == kBreak && latest == kBreak)
        return;
    if (counts_.empty()) {
        counts_.assign(kPlane, 0);
        pairsFrom_.assign(kPlane, 0);
        followers_.assign(kPlane, 0);
        window_.reserve(kCacheWindow);
    }
    if (window_.size() < kCacheWindow) {
        window_.push_back(c);
    } else {
        Evict(window_[oldest_], window_[(oldest_ + 1) % kCacheWindow]);
        window_[oldest_] = c;
        oldest_ = (oldest_ + 1) % kCacheWindow;
    }
    if (c == kBreak)
        return;
    ++counts_[c];
    ++hanzi_;
    if (latest != kBreak)
        Pair(latest, c, true);
}

void TextCache::Evict(char16_t c, char16_t next)
{
    if (c == kBreak)
        return;
    --counts_[c];
    --hanzi_;
    if (next != kBreak)
        Pair(c, next, false);
}

void TextCache::Pair(char16_t first, char16_t second, bool add)
{
    const std::uint32_t key = std::uint32_t{first} << 16 | second;
    if (add) {
        ++pairsFrom_[first];
        if (pairs_[key]++ == 0)
            ++followers_[first];
        return;
    }
    --pairsFrom_[first];
    const auto found = pairs_.find(key);
    if (--found->second == 0) {
        pairs_.erase(found);
        --followers_[first];
    }
}

} // namespace quwei::repair
