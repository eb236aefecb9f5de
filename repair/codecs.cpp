// SPDX-License-Identifier: MIT
#include "repair/codecs.h"

#include <algorithm>
#include <array>
#include <climits>

#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include "codepage/codepage.h"

namespace quwei::repair {
namespace {

// A byte that the decoders people use read as another character than ICU does.
struct OtherReading {
    Codec codec;
    char16_t theirs;
    char16_t icus;
};

// Windows, Python and Java read code page 437's E6 as µ MICRO SIGN, ICU as μ GREEK SMALL LETTER MU.
constexpr std::array kOtherReadings{OtherReading{Codec::Cp437, u'\u00B5', u'\u03BC'}};

// The text with each character that another decoder read a byte as turned into ICU's reading of
// it, in `read` where it differs.
std::u16string_view AsIcuReads(Codec codec, std::u16string_view text, std::u16string& read)
{
    for (const OtherReading& other : kOtherReadings) {
        if (other.codec != codec || text.find(other.theirs) == std::u16string_view::npos)
            continue;
        read.assign(text);
        std::ranges::replace(read, other.theirs, other.icus);
        text = read;
    }
    return text;
}

// GBK, Big5, Shift_JIS and EUC-KR read a byte or a pair of bytes a character, and ICU reads each
// by a state of two: a byte alone that is no character starts a pair, which is a character or
// not wherever it stands. So a text reads as its bytes and pairs read alone, and is unreadable
// where one of them is. GB 18030 reads so too but for its sequences of four bytes (see
// StartsFour), UTF-8 has its own reading.
bool ReadsByPairs(Codec codec)
{
    return codec == Codec::Gbk || codec == Codec::Gb18030 || codec == Codec::Big5 || codec == Codec::ShiftJis ||
           codec == Codec::EucKr;
}

// GB 18030's lead byte followed by a digit starts a sequence of four bytes.
bool StartsFour(Codec codec, char second) { return codec == Codec::Gb18030 && second >= '0' && second <= '9'; }

// Strict UTF-8 writes alike in ICU's converter and its string function, which skips the
// converter's set-up: a lone surrogate fails both.
std::optional<std::string> WriteUtf8(std::u16string_view text)
{
    std::string bytes(3 * text.size(), '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(bytes.data(), static_cast<int32_t>(bytes.size()), &length, text.data(),
                static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

constexpr char32_t kNotAsked = 0xFFFFFFFF;
constexpr char32_t kUnreadable = 0xFFFFFFFE;
constexpr char32_t kWide = 0xFFFFFFFD; // more than one UTF-16 unit

} // namespace

Codecs::Codecs()
{
    for (const Codec codec : kCodecs)
        converters_[static_cast<std::size_t>(codec)].emplace(codec);
}

const std::unordered_map<char16_t, std::string>& Codecs::ShiftJisReadOnly()
{
    if (shiftJisReadOnly_)
        return *shiftJisReadOnly_;
    // Found at the first need: the first text written in code page 932 has ICU list all its
    // characters, which a run that searches no line does without.
    std::unordered_map<char16_t, std::string>& readOnly = shiftJisReadOnly_.emplace();
    for (const int lead : {0x87, 0xED, 0xEE}) {
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
            const std::optional<std::u16string> read = Decode(Codec::ShiftJis, pair);
            if (read && read->size() == 1 && Encode(Codec::ShiftJis, *read) != pair)
                readOnly.emplace(read->front(), pair);
        }
    }
    return readOnly;
}

codepage::Converter& Codecs::Converter(Codec codec)
{
    std::optional<codepage::Converter>& converter = converters_[static_cast<std::size_t>(codec)];
    if (!converter)
        converter.emplace(codec);
    return *converter;
}

std::optional<std::string> Codecs::Encode(Codec codec, std::u16string_view text)
{
    if (codec == Codec::Utf8 && text.size() <= INT32_MAX / 3)
        return WriteUtf8(text);
    // Most texts the search tries lack a character of most codecs: a look-up a character finds
    // that sooner than ICU's conversion failing at it.
    codepage::Converter& converter = Converter(codec);
    if (!converter.MayEncode(text))
        return std::nullopt;
    return converter.Encode(text);
}

std::vector<std::string> Codecs::Encodings(Codec codec, std::u16string_view given)
{
    std::vector<std::string> encodings;
    AddEncodings(codec, given, encodings);
    return encodings;
}

void Codecs::AddEncodings(Codec codec, std::u16string_view given, std::vector<std::string>& into)
{
    std::u16string read;
    const std::u16string_view text = AsIcuReads(codec, given, read);
    std::optional<std::string> written = Encode(codec, text);
    if (!written)
        return;
    const auto isReadOnly = [this](char16_t unit) { return ShiftJisReadOnly().contains(unit); };
    if (codec != Codec::ShiftJis || std::ranges::none_of(text, isReadOnly)) {
        into.push_back(std::move(*written));
        return;
    }
    // Each character's choices of bytes, the first few read-only characters with both.
    constexpr std::size_t kMostChoices = 4;
    const std::unordered_map<char16_t, std::string>& readOnlies = ShiftJisReadOnly();
    const std::size_t first = into.size();
    into.emplace_back();
    std::size_t choices = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t length = U16_IS_LEAD(text[i]) && i + 1 < text.size() ? 2 : 1;
        const std::string one = Encode(codec, text.substr(i, length)).value_or("");
        const auto readOnly = readOnlies.find(text[i]);
        const bool both = readOnly != readOnlies.end() && choices++ < kMostChoices;
        const std::size_t count = into.size();
        for (std::size_t k = first; k < count; ++k) {
            if (both)
                into.push_back(into[k] + readOnly->second);
            into[k] += one;
        }
        i += length - 1;
    }
}

std::optional<std::u16string> Codecs::Decode(Codec codec, std::string_view bytes)
{
    // Strict UTF-8 reads alike in ICU's converter and its string function, which skips the
    // converter's set-up and callbacks: most bytes the search reads as UTF-8 fail at once, and
    // into the buffer kept, allocate nothing.
    if (codec == Codec::Utf8)
        return codepage::ReadUtf8(bytes, read_) ? std::optional(read_) : std::nullopt;
    // Most bytes the search reads fail in most codecs, and ICU's conversion costs far more than
    // the look-up of each byte or pair.
    if (ReadsByPairs(codec)) {
        // Read into a buffer kept from call to call: one that fails allocates nothing.
        const Read read = ReadByPairs(codec, bytes, read_);
        if (read != Read::ByIcu)
            return read == Read::Text ? std::optional(read_) : std::nullopt;
    }
    codepage::Converter::Decoding decoding = Converter(codec).Decode(bytes);
    if (decoding.kind != codepage::Converter::Decoding::Kind::Text)
        return std::nullopt;
    return std::move(decoding.text);
}

Codecs::Read Codecs::ReadByPairs(Codec codec, std::string_view bytes, std::u16string& text)
{
    ByteReadings& readings = readings_[static_cast<std::size_t>(codec)];
    if (readings.singles.empty()) {
        readings.singles.assign(0x100, kNotAsked);
        readings.pairs.assign(0x10000, kNotAsked);
    }
    text.resize(bytes.size());
    std::size_t length = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        char32_t c = readings.singles[byte];
        if (c == kNotAsked)
            c = Reading(codec, readings.singles, byte, bytes.substr(i, 1));
        if (c == kUnreadable) {
            if (i + 1 == bytes.size())
                return Read::Unreadable;
            if (StartsFour(codec, bytes[i + 1]))
                return Read::ByIcu;
            const std::size_t pair = std::size_t{byte} << 8 | static_cast<unsigned char>(bytes[i + 1]);
            c = readings.pairs[pair];
            if (c == kNotAsked)
                c = Reading(codec, readings.pairs, pair, bytes.substr(i, 2));
            ++i;
        }
        if (c == kUnreadable)
            return Read::Unreadable;
        if (c == kWide)
            return Read::ByIcu;
        text[length++] = static_cast<char16_t>(c);
        ++i;
    }
    text.resize(length);
    return Read::Text;
}

char32_t Codecs::Reading(Codec codec, std::vector<char32_t>& known, std::size_t index, std::string_view bytes)
{
    if (known[index] == kNotAsked) {
        const codepage::Converter::Decoding decoding = Converter(codec).Decode(bytes);
        known[index] = decoding.kind != codepage::Converter::Decoding::Kind::Text ? kUnreadable
                       : decoding.text.size() == 1                                ? decoding.text.front()
                                                                                  : kWide;
    }
    return known[index];
}

} // namespace quwei::repair
