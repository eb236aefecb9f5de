// SPDX-License-Identifier: MIT
#include "dictionary/model.h"

#include <algorithm>
#include <array>
#include <span>

namespace quwei::dictionary {
namespace {

constexpr double kStepsPerBit = 4;
constexpr double kFineStepsPerBit = 256;
constexpr std::uint32_t kRoot = 0;
constexpr std::uint32_t kNone = 0xFFFFFFFF;

// The hanzi's place among the root's children; kNone for a character the model does not know.
std::uint32_t HanziId(char32_t c)
{
    if (c < model::kHanzi[0])
        return kNone;
    if (c - model::kHanzi[0] < model::kDenseCount) {
        const std::uint16_t id = model::kDenseIds[c - model::kHanzi[0]];
        return id == model::kNoId ? kNone : id;
    }
    // The readings of lost bytes are of every plane: only the few hanzi past the dense ones are
    // searched, those after the last of them.
    const char32_t* const first = model::kHanzi + model::kDenseIds[model::kDenseCount - 1] + 1;
    const char32_t* const end = model::kHanzi + model::kHanziCount;
    const char32_t* const found = std::lower_bound(first, end, c);
    return found == end || *found != c ? kNone : static_cast<std::uint32_t>(found - model::kHanzi);
}

// The node of the string `node`'s one longer by the hanzi `id`; kNone where none is kept.
std::uint32_t Child(std::uint32_t node, std::uint32_t id)
{
    if (node == kNone || node >= model::kInnerCount || id == kNone)
        return kNone;
    // The root's children are every hanzi, in the order of their places.
    if (node == kRoot)
        return kRoot + 1 + id;
    const std::uint16_t* const first = model::kHanziOf + model::kFirstChild[node];
    const std::uint16_t* const last = model::kHanziOf + model::kFirstChild[node + 1];
    const std::uint16_t* const found = std::lower_bound(first, last, id);
    return found == last || *found != id ? kNone : static_cast<std::uint32_t>(found - model::kHanziOf);
}

bool Kept(std::uint32_t node) { return node != kNone && model::kCosts[node] != model::kNotKept; }

// The nodes of the strings that end a text, of kModelContext hanzi down to one: what weighing a
// character after the text reads. The beam weighs hundreds of characters after one text, so the
// last texts' are kept: two, as a line's last character is weighed after the text and as ending
// a word after it, by turns.
struct Context {
    std::array<char32_t, kModelContext> text{};
    std::size_t length = 0;
    std::array<std::uint32_t, kModelContext> nodes{}; // nodes[i]: the string of length - i hanzi

    bool Reads(std::u32string_view end) const { return end == std::u32string_view(text.data(), length); }
};

// The node of the string of the last `length` hanzi of `context`'s text and the hanzi `id`.
std::uint32_t ChildAfter(const Context& context, std::size_t length, std::uint32_t id)
{
    return Child(length == 0 ? kRoot : context.nodes[context.length - length], id);
}

// Whether `end` is the text of `shorter` (or its end) and one hanzi more.
bool Extends(const Context& shorter, std::u32string_view end)
{
    const std::size_t before = end.size() - 1;
    return shorter.length >= before &&
           end.substr(0, before) == std::u32string_view(shorter.text.data() + shorter.length - before, before);
}

// Each string of `end`'s one hanzi longer than one of `shorter`'s, when `shorter` holds them, as it
// mostly does: the text before a character weighed after the text before the one before it.
Context Resolve(std::u32string_view end, std::span<const Context> kept)
{
    Context context;
    context.length = end.size();
    std::ranges::copy(end, context.text.begin());
    if (end.empty())
        return context;
    const auto shorter = std::ranges::find_if(kept, [&](const Context& one) { return Extends(one, end); });
    if (shorter == kept.end()) {
        for (std::size_t i = 0; i < end.size(); ++i) {
            std::uint32_t node = kRoot;
            for (const char32_t c : end.substr(i))
                node = Child(node, HanziId(c));
            context.nodes[i] = node;
        }
        return context;
    }
    const std::uint32_t id = HanziId(end.back());
    for (std::size_t i = 0; i < end.size(); ++i)
        context.nodes[i] = ChildAfter(*shorter, end.size() - 1 - i, id);
    return context;
}

const Context& ContextOf(std::u32string_view text)
{
    thread_local std::array<Context, 2> kept;
    thread_local std::size_t older = 0;
    const std::u32string_view end = text.substr(text.size() - std::min(text.size(), kModelContext));
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (kept[i].Reads(end)) {
            older = 1 - i;
            return kept[i];
        }
    }
    Context& context = kept[older];
    context = Resolve(end, kept);
    older = 1 - older;
    return context;
}

double CostOfHanzi(const std::int8_t* costs, char32_t c)
{
    const std::uint32_t id = HanziId(c);
    return id == kNone ? 0 : costs[id] / kStepsPerBit;
}

// The place of the text's last hanzi among the model's; kNone where no hanzi ends the text.
std::uint32_t LastHanzi(const Context& context)
{
    // The root's children are every hanzi, in the order of their places.
    return context.length == 0 || context.nodes[context.length - 1] == kNone ? kNone
                                                                               : context.nodes[context.length - 1] - (kRoot + 1);
}

// What a word's boundary between the hanzi `last` and the hanzi `id` costs more, by the parts of
// speech of the words each ends and starts; 0 where no hanzi stands before.
int AcrossSteps(std::uint32_t last, std::uint32_t id)
{
    return last == kNone ? 0 : model::kAcross[model::kEndClass[last] * model::kClassCount + model::kStartClass[id]];
}

// The cost of the hanzi `id` after a text of no kept string that leads to it: `steps` passed on
// from the strings of the text's end, the boundary after its last hanzi, and the hanzi alone.
double BackedOffCost(unsigned steps, std::uint32_t last, std::uint32_t id)
{
    return (static_cast<double>(steps) + AcrossSteps(last, id)) / kStepsPerBit + model::kHanziCosts[id] / kFineStepsPerBit;
}

} // namespace

double BeforeAsciiCost(char32_t c) { return CostOfHanzi(model::kBeforeAscii, c); }

double AfterAsciiCost(char32_t c) { return CostOfHanzi(model::kAfterAscii, c); }

double WordEndCost(std::u32string_view text)
{
    const Context& context = ContextOf(text);
    for (std::size_t i = 0; i < context.length; ++i) {
        if (Kept(context.nodes[i]))
            return model::kPassedOn[context.nodes[i]] / kStepsPerBit;
    }
    return 0;
}

double WordEndCost(std::u32string_view before, char32_t c)
{
    const Context& context = ContextOf(before);
    const std::uint32_t id = HanziId(c);
    for (std::size_t length = std::min(context.length, kModelContext - 1) + 1; length > 0; --length) {
        if (const std::uint32_t node = ChildAfter(context, length - 1, id); Kept(node))
            return model::kPassedOn[node] / kStepsPerBit;
    }
    return 0;
}

std::optional<double> HanziCost(std::u32string_view before, char32_t c)
{
    const std::uint32_t id = HanziId(c);
    if (id == kNone)
        return std::nullopt;
    const Context& context = ContextOf(before);
    unsigned steps = 0;
    for (std::size_t i = 0; i < context.length; ++i) {
        const std::uint32_t history = context.nodes[i];
        if (const std::uint32_t node = Child(history, id); Kept(node))
            return (steps + model::kCosts[node]) / kStepsPerBit;
        if (Kept(history))
            steps += model::kPassedOn[history];
    }
    return BackedOffCost(steps, LastHanzi(context), id);
}

BackedOff::BackedOff(std::u32string_view before) : leadsTo_((model::kHanziCount + 63) / 64)
{
    const Context& context = ContextOf(before);
    for (std::size_t i = 0; i < context.length; ++i) {
        const std::uint32_t history = context.nodes[i];
        if (history != kNone && history < model::kInnerCount) {
            for (std::uint32_t node = model::kFirstChild[history]; node < model::kFirstChild[history + 1]; ++node) {
                if (Kept(node))
                    leadsTo_[model::kHanziOf[node] / 64] |= std::uint64_t{1} << (model::kHanziOf[node] % 64);
            }
        }
        if (Kept(history))
            steps_ += model::kPassedOn[history];
    }
    last_ = LastHanzi(context);
}

std::optional<double> BackedOff::Cost(char32_t c) const
{
    const std::uint32_t id = HanziId(c);
    if (id == kNone || (leadsTo_[id / 64] >> (id % 64) & 1) != 0)
        return std::nullopt;
    return BackedOffCost(steps_, last_, id);
}

std::optional<double> HanziCostAlone(char32_t c)
{
    const std::uint32_t id = HanziId(c);
    return id == kNone ? std::nullopt : std::optional(model::kHanziCosts[id] / kFineStepsPerBit);
}

std::span<const char32_t> ModelHanzi() { return {model::kHanzi, model::kHanziCount}; }

} // namespace quwei::dictionary
