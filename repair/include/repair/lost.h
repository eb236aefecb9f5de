// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Signs in a text that the data was lost before anyone could decode it.
namespace quwei::repair {

enum class LossKind {
    Replaced,           // U+FFFD: a decoder had already given up on these characters
    UninitialisedStack, // 烫烫烫: bytes CC, a debug build's fill of uninitialised stack memory, read as GBK
    UninitialisedHeap,  // 屯屯屯: bytes CD, its fill of uninitialised heap memory
    Unmappable,         // ???: an encoder's stand-ins for characters it could not map, amid hanzi
};

struct Loss {
    LossKind kind;
    std::size_t column; // of the first character, counting characters from 1
    std::size_t count;  // characters
};

// "replaced", "uninitialised-stack", "uninitialised-heap", "unmappable".
const char* LossKey(LossKind kind);
// As a person reads it: "lost before this decoding (U+FFFD)".
const char* LossDescription(LossKind kind);

// The characters a loss can start with: U+FFFD, the 锟 of 锟斤拷, 烫, 屯 and '?'.
std::span<const char16_t> LossStarts();

// Whether the text holds a character a loss can start with; MarkLosses finds none without one.
bool MayHoldLoss(std::u16string_view text);

// Turns each 锟斤拷, the UTF-8 of two U+FFFD read as GBK, back into the two U+FFFD, and lists the
// runs of lost characters the text then holds.
std::vector<Loss> MarkLosses(std::u16string& text);

} // namespace quwei::repair
