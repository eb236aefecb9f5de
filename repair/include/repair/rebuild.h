// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "repair/reader.h"
#include "repair/text_cache.h"

// Text that a decoder read on past bytes it could not read: the search for the bytes it lost.
namespace quwei::repair {

struct RebuiltCharacter {
    std::size_t column; // in the repaired text, counting characters from 1
    char32_t c;
    std::vector<char32_t> alternatives; // the next candidates, best first
    bool operator==(const RebuiltCharacter&) const = default;
};

struct Rebuilding {
    std::u16string text;
    std::vector<RebuiltCharacter> rebuilt; // every character the lost bytes were in
    double cost = 0;                       // of the text about them, in bits
};

enum class Guess {
    Rebuild, // the lost bytes as the model of text ranks them
    Mark,    // a U+FFFD for each character they were in
};

// For each reader, the UTF-8 text that its row's decoder reads as `line`, its lost bytes rebuilt:
// the gaps filled with what UTF-8 allows there and the decoder would have lost there, ranked by
// the characters they make beside their neighbours, and beside what `cache` has seen of the
// text before the line, which must stay as it is while the rebuildings are kept. Nothing when
// the line holds no loss or no UTF-8 text reads as it, or when the reader's search fell far
// behind the cheapest reading that the readers searched before it found. The `likeliest` reader,
// as the one whose rebuilding was taken for the line before, is searched first: a text is
// garbled by one program, and the others' searches fall behind its reading soonest.
class Rebuildings {
public:
    Rebuildings(std::span<const DecoderReader> readers, std::u16string_view line, Guess guess,
                const TextCache& cache, std::optional<std::size_t> likeliest = std::nullopt);
    Rebuildings(std::span<const DecoderReader>, std::u16string_view, Guess, const TextCache&&,
                std::optional<std::size_t> = std::nullopt) = delete;
    Rebuildings(const Rebuildings&) = delete;
    Rebuildings& operator=(const Rebuildings&) = delete;
    ~Rebuildings();

    // One for each reader, its rebuilt characters without their alternatives.
    const std::vector<std::optional<Rebuilding>>& Found() const { return found_; }
    // The rebuilt characters of the reader's rebuilding, which is found, each with its
    // alternatives: weighed only when asked for, as of a line's rebuildings one at most is taken.
    std::vector<RebuiltCharacter> WithAlternatives(std::size_t reader);

private:
    struct Searched;
    std::vector<std::unique_ptr<Searched>> searched_;
    std::vector<std::optional<Rebuilding>> found_;
    std::vector<Searched*> of_; // for each reader, the search of its rebuilding
};

} // namespace quwei::repair
