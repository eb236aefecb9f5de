// SPDX-License-Identifier: MIT
#include "codepage/converter.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <vector>

#include <unicode/localpointer.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>
#include <unicode/uset.h>
#include <unicode/utf16.h>

#include "gb18030_2022.h"

namespace quwei::codepage {
namespace {

constexpr UChar kMark = u'\uFFFD';

// What the to-Unicode callback does with a sequence that forms no character.
struct Unreadable {
    bool loneEuro = false;   // GB 18030's 80 reads as the euro sign
    bool substitute = false; // false: the conversion stops at it
    std::uint64_t count = 0; // those substituted
    // Where DecodeEach's marks went and why; when set, each such sequence is marked and noted
    // rather than counted.
    std::vector<std::pair<const UChar*, UConverterCallbackReason>>* noted = nullptr;
};

void OnUnreadable(const void* context, UConverterToUnicodeArgs* args, const char* units, int32_t length,
                  UConverterCallbackReason reason, UErrorCode* status)
{
    if (reason > UCNV_IRREGULAR)
        return;
    auto& unreadable = *static_cast<Unreadable*>(const_cast<void*>(context));
    if (unreadable.loneEuro && length == 1 && units[0] == kLoneEuroByte) {
        *status = U_ZERO_ERROR;
        ucnv_cbToUWriteUChars(args, &kEuro, 1, 0, status);
        return;
    }
    if (unreadable.noted) {
        unreadable.noted->emplace_back(args->target, reason);
        *status = U_ZERO_ERROR;
        ucnv_cbToUWriteUChars(args, &kMark, 1, 0, status);
        return;
    }
    if (!unreadable.substitute)
        return;
    ++unreadable.count;
    UCNV_TO_U_CALLBACK_SUBSTITUTE(nullptr, args, units, length, reason, status);
}

int32_t Length(std::size_t size)
{
    if (size > INT32_MAX / 4)
        throw std::length_error("text too long to convert");
    return static_cast<int32_t>(size);
}

// The text as ICU must be given it to write it as GB 18030-2022 does.
std::u16string ForIcu2022(std::u16string_view text)
{
    std::u16string given(text);
    for (char16_t& unit : given)
        unit = Written2022(unit).value_or(unit);
    return given;
}

// Text ICU read from GB 18030, as GB 18030-2022 reads it.
void CorrectTo2022(std::span<char16_t> text)
{
    for (char16_t& unit : text)
        unit = Read2022(unit).value_or(unit);
}

// Each code point of the BMP that the converter writes, both ways or as a fallback, one bit each,
// and those it skips: ICU writes nothing for a default-ignorable code point it cannot map.
std::vector<std::uint64_t> WrittenSet(const UConverter* converter)
{
    constexpr std::size_t kBmp = 0x10000;
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUSetPointer set(uset_openEmpty());
    ucnv_getUnicodeSet(converter, set.getAlias(), UCNV_ROUNDTRIP_AND_FALLBACK_SET, &status);
    icu::LocalUSetPointer ignorable(uset_openEmpty());
    uset_applyIntPropertyValue(ignorable.getAlias(), UCHAR_DEFAULT_IGNORABLE_CODE_POINT, 1, &status);
    uset_addAll(set.getAlias(), ignorable.getAlias());
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("cannot list the characters of a converter: ") + u_errorName(status));
    std::vector<std::uint64_t> written(kBmp / 64);
    const int32_t ranges = uset_getRangeCount(set.getAlias());
    for (int32_t r = 0; r < ranges; ++r) {
        UChar32 first = 0;
        UChar32 last = 0;
        uset_getItem(set.getAlias(), r, &first, &last, nullptr, 0, &status);
        const std::size_t end = std::min(static_cast<std::size_t>(last) + 1, kBmp);
        for (auto c = static_cast<std::size_t>(first); c < end;) {
            // The bits from c to the end of the range or of c's word, whichever comes first.
            const std::size_t count = std::min(end - c, 64 - c % 64);
            const std::uint64_t bits = count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
            written[c / 64] |= bits << (c % 64);
            c += count;
        }
    }
    return written;
}

// Text with a mark for each sequence that forms no character, and where each unit's bytes start.
struct Marked {
    std::u16string text;
    std::vector<int32_t> offsets;
    std::vector<std::pair<std::size_t, bool>> marks; // each mark's unit; true: well-formed bytes that map to nothing
};

Marked DecodeMarked(UConverter* converter, Unreadable& unreadable, std::string_view bytes)
{
    Marked marked;
    std::vector<std::pair<const UChar*, UConverterCallbackReason>> noted;
    unreadable.noted = &noted;
    const char* source = bytes.data();
    ucnv_reset(converter);
    UErrorCode status = U_BUFFER_OVERFLOW_ERROR;
    while (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        const std::size_t had = marked.text.size();
        marked.text.resize(had + bytes.size() + 16);
        marked.offsets.resize(marked.text.size());
        UChar* target = marked.text.data() + had;
        // ICU counts the offsets of each call from where it starts reading.
        const auto from = static_cast<int32_t>(source - bytes.data());
        ucnv_toUnicode(converter, &target, marked.text.data() + marked.text.size(), &source,
                       bytes.data() + bytes.size(), marked.offsets.data() + had, true, &status);
        const auto written = static_cast<std::size_t>(target - marked.text.data());
        for (std::size_t i = had; i < written && from > 0; ++i)
            marked.offsets[i] = marked.offsets[i] < 0 ? -1 : marked.offsets[i] + from;
        for (const auto& [at, reason] : noted)
            marked.marks.emplace_back(static_cast<std::size_t>(at - marked.text.data()), reason == UCNV_UNASSIGNED);
        noted.clear();
        marked.text.resize(written);
        marked.offsets.resize(written);
    }
    unreadable.noted = nullptr;
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("cannot decode: ") + u_errorName(status));
    return marked;
}

} // namespace

struct Converter::Icu {
    icu::LocalUConverterPointer converter;
    // Each code point of the BMP the converter writes, one bit each: read from ICU at the first
    // MayEncode.
    std::vector<std::uint64_t> writes;
    Unreadable unreadable;
    bool gb18030 = false; // ICU maps its 2005 edition: the converter corrects it to the 2022 edition
    // What Encode and Decode write into, kept from call to call: one that fails allocates nothing.
    std::string encoded;
    std::u16string decoded;

    UConverter* Reset()
    {
        ucnv_reset(converter.getAlias());
        return converter.getAlias();
    }
};

Converter::Converter(Encoding encoding) : Converter(RowOf(encoding).converter, encoding == Encoding::Gb18030) {}

Converter::Converter(const DecoderRow& decoder) : Converter(decoder.converter, false) {}

Converter::Converter(const char* name, bool gb18030) : icu_(std::make_unique<Icu>())
{
    icu_->gb18030 = gb18030;
    icu_->unreadable.loneEuro = gb18030;
    UErrorCode status = U_ZERO_ERROR;
    icu_->converter.adoptInstead(ucnv_open(name, &status));
    ucnv_setFromUCallBack(icu_->converter.getAlias(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setToUCallBack(icu_->converter.getAlias(), OnUnreadable, &icu_->unreadable, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        throw std::runtime_error(std::string("cannot open the ") + name + " converter: " + u_errorName(status));
}

Converter::~Converter() = default;
Converter::Converter(Converter&&) noexcept = default;
Converter& Converter::operator=(Converter&&) noexcept = default;

std::u16string_view Converter::ForIcu(std::u16string_view given, std::u16string& corrected) const
{
    const bool correct = icu_->gb18030 && std::ranges::any_of(given, [](char16_t unit) {
                             return Written2022(unit).has_value();
                         });
    if (!correct)
        return given;
    corrected = ForIcu2022(given);
    return corrected;
}

std::optional<std::string> Converter::Encode(std::u16string_view given)
{
    std::u16string corrected;
    const std::u16string_view text = ForIcu(given, corrected);
    // No encoding of the table needs more than four bytes for a UTF-16 unit.
    std::string& bytes = icu_->encoded;
    bytes.resize(4 * text.size());
    UErrorCode status = U_ZERO_ERROR;
    // ucnv_fromUChars resets the converter's state itself.
    const int32_t written = ucnv_fromUChars(icu_->converter.getAlias(), bytes.data(), Length(bytes.size()), text.data(),
                                            Length(text.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return bytes.substr(0, static_cast<std::size_t>(written));
}

bool Converter::MayEncode(std::u16string_view text)
{
    if (icu_->writes.empty())
        icu_->writes = WrittenSet(icu_->converter.getAlias());
    const std::vector<std::uint64_t>& writes = icu_->writes;
    // A surrogate is half of a character beyond the BMP, which is left to Encode.
    return std::ranges::all_of(text, [&](char16_t unit) {
        return U16_IS_SURROGATE(unit) || (writes[unit / 64u] >> (unit % 64u) & 1u) != 0;
    });
}

std::size_t Converter::Write(std::u16string_view given, std::string& bytes)
{
    std::u16string corrected;
    const std::u16string_view text = ForIcu(given, corrected);
    // Written through a buffer of its own, so that a call that stops early costs only what it wrote.
    char buffer[1 << 14];
    const UChar* source = text.data();
    UConverter* const converter = icu_->Reset();
    UErrorCode status = U_BUFFER_OVERFLOW_ERROR;
    while (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        char* target = buffer;
        ucnv_fromUnicode(converter, &target, buffer + sizeof buffer, &source, text.data() + text.size(), nullptr, true,
                         &status);
        bytes.append(buffer, static_cast<std::size_t>(target - buffer));
    }
    const auto read = static_cast<std::size_t>(source - text.data());
    if (status != U_INVALID_CHAR_FOUND && status != U_ILLEGAL_CHAR_FOUND)
        return read;
    // ICU stops past the character it could not write.
    UChar lacking[U16_MAX_LENGTH];
    int8_t length = U16_MAX_LENGTH;
    UErrorCode lackingStatus = U_ZERO_ERROR;
    ucnv_getInvalidUChars(converter, lacking, &length, &lackingStatus);
    return read - static_cast<std::size_t>(length);
}

Converter::Decoding Converter::Decode(std::string_view bytes)
{
    icu_->unreadable.substitute = false;
    // No encoding of the table gives more than one UTF-16 unit for each byte.
    std::u16string& decoded = icu_->decoded;
    decoded.resize(bytes.size());
    UErrorCode status = U_ZERO_ERROR;
    // ucnv_toUChars resets the converter's state itself.
    const int32_t written = ucnv_toUChars(icu_->converter.getAlias(), decoded.data(), Length(decoded.size()),
                                          bytes.data(), Length(bytes.size()), &status);
    if (status == U_INVALID_CHAR_FOUND)
        return {Decoding::Kind::Unmapped, {}};
    if (U_FAILURE(status))
        return {Decoding::Kind::Malformed, {}};
    std::u16string text = decoded.substr(0, static_cast<std::size_t>(written));
    if (icu_->gb18030)
        CorrectTo2022(text);
    return {Decoding::Kind::Text, std::move(text)};
}

void Converter::DecodeEach(std::span<const std::string_view> sequences, const EachDecoding& then)
{
    // Each sequence is followed by a newline, which ends any sequence of the table's encodings:
    // one alone on its offset shows that the sequence before it read as it would alone.
    std::string joined(std::accumulate(sequences.begin(), sequences.end(), sequences.size(),
                                       [](std::size_t size, std::string_view sequence) { return size + sequence.size(); }),
                       '\n');
    char* next = joined.data();
    for (const std::string_view sequence : sequences) {
        for (const char byte : sequence)
            *next++ = byte;
        ++next;
    }
    Marked marked = DecodeMarked(icu_->converter.getAlias(), icu_->unreadable, joined);
    std::u16string& text = marked.text;
    const std::vector<int32_t>& offsets = marked.offsets;
    auto mark = marked.marks.begin();
    // Passes the marks before the unit, telling whether it is one.
    const auto marksUpTo = [&](std::size_t unit) {
        while (mark != marked.marks.end() && mark->first < unit)
            ++mark;
        return mark != marked.marks.end() && mark->first == unit;
    };
    std::size_t unit = 0;
    int32_t start = 0;
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        const std::string_view sequence = sequences[i];
        const int32_t newline = start + static_cast<int32_t>(sequence.size());
        const std::size_t first = unit;
        while (unit < text.size() && offsets[unit] >= start && offsets[unit] < newline)
            ++unit;
        Decoding::Kind kind = Decoding::Kind::Text;
        if (mark != marked.marks.end() && mark->first < unit)
            kind = mark->second ? Decoding::Kind::Unmapped : Decoding::Kind::Malformed;
        if (unit < text.size() && offsets[unit] == newline && text[unit] == u'\n' && !marksUpTo(unit)) {
            const std::span<char16_t> read = kind == Decoding::Kind::Text ? std::span(text).subspan(first, unit - first)
                                                                          : std::span<char16_t>();
            if (icu_->gb18030)
                CorrectTo2022(read);
            then(i, kind, std::u16string_view(read.data(), read.size()));
            ++unit;
        } else {
            // Should a converter ever read the newline with the bytes before it, they are read alone.
            while (unit < text.size() && offsets[unit] <= newline)
                ++unit;
            marksUpTo(unit);
            const Decoding alone = Decode(sequence);
            then(i, alone.kind, alone.text);
        }
        start = newline + 1;
    }
}

void Converter::Read(std::string_view bytes, bool last, std::u16string& text)
{
    icu_->unreadable.substitute = true;
    const std::size_t start = text.size();
    const char* source = bytes.data();
    const char* const end = bytes.data() + bytes.size();
    for (;;) {
        const std::size_t had = text.size();
        text.resize(had + static_cast<std::size_t>(end - source) + 16);
        UChar* target = text.data() + had;
        UErrorCode status = U_ZERO_ERROR;
        ucnv_toUnicode(icu_->converter.getAlias(), &target, text.data() + text.size(), &source, end, nullptr, last,
                       &status);
        text.resize(static_cast<std::size_t>(target - text.data()));
        if (status != U_BUFFER_OVERFLOW_ERROR)
            break;
    }
    if (icu_->gb18030)
        CorrectTo2022(std::span(text).subspan(start));
}

std::uint64_t Converter::Invalid() const { return icu_->unreadable.count; }

} // namespace quwei::codepage
