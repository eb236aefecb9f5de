// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/utf8.h>

// UTF-8 text of any length, read piece by piece and walked with ICU's U8_NEXT.
namespace quwei::codepage {

struct Utf8End {
    enum class Kind {
        Done,       // every byte read formed a character
        Invalid,    // a sequence at `offset` forms no character (or the input ends inside one)
        ReadFailed, // reading failed with `error` (an errno value) after `offset` bytes
    };
    Kind kind;
    std::uint64_t offset; // bytes from the start, counting from 0
    int error = 0;
};

// ICU's U8_NEXT narrows an int inside, which -Wconversion reports where the macro is used.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
// The character at `i`, moving `i` past it; negative when the bytes there form none.
inline UChar32 NextCharacter(const char* text, int32_t& i, int32_t length)
{
    UChar32 c = 0;
    U8_NEXT(text, i, length, c);
    return c;
}
#pragma GCC diagnostic pop

// The characters of `utf8`, U+FFFD for each sequence that forms none.
inline std::u32string Utf32(std::string_view utf8)
{
    std::u32string text;
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        const UChar32 c = NextCharacter(utf8.data(), i, length);
        text.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
    }
    return text;
}

// Reads with `read(char*, size_t)`, which gives the number of bytes read, 0 at the end and -1 on
// failure with errno set, and calls `each(char32_t, std::string_view utf8)` for each character in
// order. Memory stays at one piece, whatever the input's length.
template <typename Read, typename Each>
Utf8End ForEachCharacter(Read&& read, Each&& each)
{
    constexpr std::size_t kPiece = 1 << 16;
    std::vector<char> buffer(kPiece);
    std::size_t kept = 0; // the start of a sequence cut by the end of the last piece
    std::uint64_t base = 0;
    for (;;) {
        const std::ptrdiff_t got = read(buffer.data() + kept, buffer.size() - kept);
        if (got < 0)
            return {Utf8End::Kind::ReadFailed, base + kept, errno};
        const bool atEnd = got == 0;
        const auto length = static_cast<int32_t>(kept + static_cast<std::size_t>(got));
        // Short of the end, a sequence that starts in the last three bytes may go on in the next piece.
        const int32_t stop = atEnd ? length : std::max(0, length - (U8_MAX_LENGTH - 1));
        int32_t i = 0;
        while (i < stop) {
            const int32_t start = i;
            const UChar32 c = NextCharacter(buffer.data(), i, length);
            if (c < 0)
                return {Utf8End::Kind::Invalid, base + static_cast<std::uint64_t>(start)};
            each(static_cast<char32_t>(c),
                 std::string_view(buffer.data() + start, static_cast<std::size_t>(i - start)));
        }
        if (atEnd)
            return {Utf8End::Kind::Done, base + static_cast<std::uint64_t>(length)};
        kept = static_cast<std::size_t>(length - i);
        std::memmove(buffer.data(), buffer.data() + i, kept);
        base += static_cast<std::uint64_t>(i);
    }
}

// The UTF-8 bytes of a scalar value.
inline std::string Utf8(char32_t c)
{
    char utf8[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(utf8, length, static_cast<UChar32>(c));
    return {utf8, static_cast<std::size_t>(length)};
}

// A reader of a text held in memory, for ForEachCharacter.
class TextReader {
public:
    explicit TextReader(std::string_view text) : rest_(text) {}
    std::ptrdiff_t operator()(char* into, std::size_t capacity)
    {
        const std::size_t n = std::min(capacity, rest_.size());
        std::memcpy(into, rest_.data(), n);
        rest_.remove_prefix(n);
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string_view rest_;
};

} // namespace quwei::codepage
