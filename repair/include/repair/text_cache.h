// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What the text read so far tells of the text to come: a file keeps to its subject, and the words
// its earlier lines use (认证, 文件 in a program's messages) are likelier in its later ones than
// jieba's counts of general text make them. The pairs of hanzi of the last kCacheWindow hanzi
// read with certainty, mixed into the model's cost of a hanzi after another.
namespace quwei::repair {

// How many of the latest hanzi, and the breaks between their runs, are remembered: a catalogue of
// a program's messages or a chapter of a document, so that the cache follows a file's subject as
// it changes and stays bounded (under a megabyte).
inline constexpr std::size_t kCacheWindow = 1 << 14;
// The cache's share of the likelihood of a hanzi at most, the rest the static model's: small, as a
// cache model's weight is (a tenth to a fifth), for what it has seen is thousands of hanzi against
// jieba's millions; enough that a word the file has used outweighs a commoner one it has not.
inline constexpr double kCacheWeight = 0.2;
// The hanzi seen at which the cache takes half of kCacheWeight: a cache of a few lines knows
// little of a file's subject, and would make whatever they held far likelier than it is. A
// quarter of the window: a file's subject shows in a few pages.
inline constexpr double kCacheTrust = kCacheWindow / 4.0;
// How much of the lines passed over as right is kept until a line needs the cache, the rest
// forgotten: more than the window's hanzi of Chinese text, so that clean text is passed over
// at the speed of reading it and only a file with a line to rebuild pays for counting it.
inline constexpr std::size_t kPendingBytes = 1 << 18;

class TextCache {
public:
    // Remembers the hanzi of a line of `utf8`, read with certainty; a character other than a hanzi
    // of the Basic Multilingual Plane parts the hanzi about it, as does the end of the line. The
    // line is kept as it is, up to kPendingBytes of them, until Fold counts them.
    void Learn(std::string_view utf8);
    // Counts the lines kept: what Mixed reads of them.
    void Fold();
    void Forget();

    // The cost of the hanzi `c` after `previous`, whose static cost is `cost`: the likelihoods
    // mixed, the cache's share growing with what it has seen, as far as Learn and Fold have
    // counted it. `cost` as it is while the cache holds nothing.
    double Mixed(char32_t previous, char32_t c, double cost) const;

private:
    static constexpr char16_t kBreak = 0; // between hanzi that do not stand together
    std::string pending_;                 // the lines Learn kept, each ended by a newline
    std::vector<char16_t> window_;        // the latest hanzi and breaks, oldest at `oldest_` once full
    std::size_t oldest_ = 0;
    std::uint64_t hanzi_ = 0; // of the window
    // By code point, made at the first hanzi learned: of each hanzi, of the pairs it starts, and of
    // the hanzi seen after it.
    std::vector<std::uint16_t> counts_;
    std::vector<std::uint16_t> pairsFrom_;
    std::vector<std::uint16_t> followers_;
    std::unordered_map<std::uint32_t, std::uint32_t> pairs_; // by first << 16 | second
    double share_ = 0;      // of the likelihood, as kCacheTrust sets it for the hanzi seen
    double unseenCost_ = 0; // what a hanzi the cache gives no likelihood costs more: the share it takes

    void Count(std::u32string_view text);
    void Add(char16_t c);
    void Evict(char16_t c, char16_t next);
    // Counts the pair once more, or once less.
    void Pair(char16_t first, char16_t second, bool add);
    char16_t Latest() const;
    // The cache's likelihood of `c` after `previous`, 0 where it has seen no hanzi after `previous`:
    // the pairs interpolated with the hanzi alone as Witten and Bell weigh them, by how many
    // hanzi it has seen after `previous`.
    double Likelihood(char32_t previous, char32_t c) const;
};

} // namespace quwei::repair
