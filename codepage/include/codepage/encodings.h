// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The encodings a Chinese-text user meets, one row each: every command that names, reads or
// writes one of them takes it from this table.
namespace quwei::codepage {

enum class Encoding : std::uint8_t {
    Utf8,
    Gbk,     // code page 936
    Gb18030, // as its 2022 edition maps it
    Gb2312,  // named where GB 18030's reading needs nothing beyond it
    Big5,    // code page 950
    Utf16Le,
    Utf16Be,
    ShiftJis, // code page 932
    EucKr,    // code page 949
    Latin1,
    Windows1252,
    Windows1250,
    Windows1251,
    Cp437, // DOS: the first code page of the PC
    Cp850, // DOS: Western Europe
    Cp866, // DOS: Cyrillic
};

// The commands that consider an encoding, as bits of EncodingRow::uses.
enum Use : std::uint8_t {
    kRepair = 1, // repair's chains: text may have been read as it
    kDetect = 2, // detect's candidates: a file's bytes are read in it
    kNames = 4,  // names: the file names of an archive or a folder may be stored in it
    // names: a tool may have read stored names as it and written what it read in UTF-8
    kNamesMisreadAs = 8,
};

struct EncodingRow {
    Encoding encoding;
    const char* name;      // as scripts and JSON name it: "GBK"
    const char* title;     // as people name it: "code page 936 (GBK)"
    const char* converter; // ICU's
    bool writesChinese;     // Chinese text is written in it: a garbling may start from its bytes
    std::uint8_t uses;
};

// In the order a reading is preferred when two look equally right.
inline constexpr std::array<EncodingRow, 16> kEncodings{{
    {Encoding::Utf8, "UTF-8", "UTF-8", "UTF-8", true, kRepair | kDetect | kNames},
    {Encoding::Gbk, "GBK", "code page 936 (GBK)", "windows-936", true, kRepair | kNames},
    {Encoding::Gb18030, "GB18030", "GB 18030", "gb18030", true, kRepair | kDetect | kNames},
    {Encoding::Gb2312, "GB2312", "GB 2312", "GB2312", true, 0},
    {Encoding::Big5, "Big5", "code page 950 (Big5)", "windows-950", true, kRepair | kDetect | kNames},
    {Encoding::Utf16Le, "UTF-16LE", "UTF-16LE", "UTF-16LE", true, kDetect},
    {Encoding::Utf16Be, "UTF-16BE", "UTF-16BE", "UTF-16BE", true, kDetect},
    {Encoding::ShiftJis, "Shift_JIS", "code page 932 (Shift_JIS)", "windows-932", true, kRepair | kDetect | kNames},
    {Encoding::EucKr, "EUC-KR", "code page 949 (EUC-KR)", "windows-949", true, kRepair | kDetect | kNames},
    {Encoding::Latin1, "ISO-8859-1", "ISO-8859-1", "ISO-8859-1", false, kRepair},
    {Encoding::Windows1252, "windows-1252", "Windows-1252", "windows-1252", false, kRepair | kNamesMisreadAs},
    // The code pages zip tools on Linux read GBK file names as.
    {Encoding::Windows1250, "windows-1250", "Windows-1250", "windows-1250", false, kRepair},
    {Encoding::Windows1251, "windows-1251", "Windows-1251", "windows-1251", false, kRepair},
    {Encoding::Cp437, "CP437", "code page 437", "ibm-437", false, kRepair | kNamesMisreadAs},
    {Encoding::Cp850, "CP850", "code page 850", "ibm-850", false, kRepair | kNamesMisreadAs},
    {Encoding::Cp866, "CP866", "code page 866", "ibm-866", false, kRepair | kNamesMisreadAs},
}};

// Each encoding's row is where its value points.
static_assert([] {
    for (std::size_t i = 0; i < kEncodings.size(); ++i) {
        if (static_cast<std::size_t>(kEncodings[i].encoding) != i)
            return false;
    }
    return true;
}());

constexpr const EncodingRow& RowOf(Encoding encoding) { return kEncodings[static_cast<std::size_t>(encoding)]; }
constexpr const char* NameOf(Encoding encoding) { return RowOf(encoding).name; }
constexpr const char* TitleOf(Encoding encoding) { return RowOf(encoding).title; }

constexpr bool Considers(const EncodingRow& row, Use use, bool chineseOnly)
{
    return (row.uses & use) != 0 && (row.writesChinese || !chineseOnly);
}

// The encodings a command considers, in the table's order; only those Chinese text is written in
// when `chineseOnly`.
template <Use use, bool chineseOnly = false>
constexpr auto EncodingsFor()
{
    constexpr auto kCount = static_cast<std::size_t>(
        std::ranges::count_if(kEncodings, [](const EncodingRow& row) { return Considers(row, use, chineseOnly); }));
    std::array<Encoding, kCount> encodings{};
    std::size_t next = 0;
    for (const EncodingRow& row : kEncodings) {
        if (Considers(row, use, chineseOnly))
            encodings[next++] = row.encoding;
    }
    return encodings;
}

// The programs that read text in an encoding and go on past what they cannot read.
enum class Decoder : std::uint8_t {
    TextDecoder,   // Node's and the browsers', by the WHATWG labels
    Java,          // new String(bytes, charset), OpenJDK 17
    PythonReplace, // bytes.decode(codec, 'replace')
    IcuSubstitute, // uconv --from-callback substitute
    IconvDrop,     // glibc's iconv -c
};

// How far a mark reaches when a lead stands before a byte from 80 up that cannot be its trail.
enum class BadTrail : std::uint8_t {
    Kept,           // the lead alone is marked: the byte is read again
    TakenIfNoStart, // ICU's: the byte is marked with the lead when the converter starts nothing with it
    TakenIfUnread,  // Java's: the byte is marked with the lead when the program reads nothing from it,
                    // alone or as a lead; so too after a pair it cannot map
};

// Byte sequences, one byte or lead << 8 | trail, from `first` to `last`, that a program reads
// otherwise than its converter: as `c`, or as kUnmapped or kMalformed.
struct OwnReading {
    static constexpr char32_t kUnmapped = 0xFFFFFFFE;  // a sequence it maps to no character
    static constexpr char32_t kMalformed = 0xFFFFFFFD; // no sequence: a lead, or a pair it takes apart
    std::uint16_t first;
    std::uint16_t last;
    char32_t c;
    bool operator==(const OwnReading&) const = default;
};

// What one program makes of bytes of one encoding, as measured: the converter of ICU that maps
// what it reads as it does, and what it puts in place of the rest.
struct DecoderRow {
    Decoder decoder;
    Encoding encoding;
    const char* program;   // as people name it: "Node's TextDecoder"
    const char* converter; // ICU's
    bool marksLoss;        // a U+FFFD for each sequence it cannot read; false: it leaves nothing
    bool pairPerMark;      // a well-formed pair it cannot map is one mark; false: the lead is, and the trail is read again
    bool asciiTrailKept;   // a lead before an ASCII byte that cannot be its trail is marked alone
    bool userDefinedAsPrivateUse; // the user-defined areas read as private use; false: as pairs it cannot map
    bool extraSingles;     // lone bytes the converter maps outside the encoding's letters (80 as €, C1
                           // controls, private use) read so; false: each is marked
    BadTrail badTrail;
    char16_t loneByteMark; // for one byte it cannot read: U+FFFD, or U+001A where ICU's converter has
                           // a substitute of one byte; a pair's mark is U+FFFD
    std::span<const OwnReading> ownReadings;
};

// What programs read otherwise than the converters of their rows, as running them on every lone
// byte and every pair showed.
inline constexpr OwnReading kJavaGbk[]{{0xA2E3, 0xA2E3, U'\u20AC'}, {0xA892, 0xA892, U'\u2641'}};
// Java's Big5 of the pairs UTF-8's bytes can form; its kana of C6A1-C7FC are not here.
inline constexpr OwnReading kJavaBig5[]{
    {0xA145, 0xA145, U'\u2022'}, {0xA14E, 0xA14E, U'\uFF64'}, {0xA15A, 0xA15A, U'\uFF3F'},
    {0xA1C2, 0xA1C2, U'\u203E'}, {0xA1C3, 0xA1C3, OwnReading::kUnmapped}, {0xA1C5, 0xA1C5, OwnReading::kUnmapped},
    {0xA1E3, 0xA1E3, U'\u223C'}, {0xA1F2, 0xA1F2, U'\u2641'}, {0xA1F3, 0xA1F3, U'\u2609'},
    {0xA1FE, 0xA1FE, U'\u2571'}, {0xA240, 0xA240, U'\u2572'}, {0xA241, 0xA241, U'\uFF0F'},
    {0xA242, 0xA242, U'\uFF3C'}, {0xA244, 0xA244, U'\u00A5'}, {0xA246, 0xA246, U'\u00A2'},
    {0xA247, 0xA247, U'\u00A3'}, {0xA3E1, 0xA3E1, OwnReading::kUnmapped}, {0xF9D6, 0xF9FE, OwnReading::kUnmapped},
};
// Python's Big5 of the pairs UTF-8's bytes can form, as running it on each showed: signs as Big5's
// older mapping has them, before code page 950 changed them, and no euro sign. Its kana of
// C6A1-C7FC are not here.
inline constexpr OwnReading kPythonBig5[]{
    {0xA145, 0xA145, U'\u2022'}, {0xA14E, 0xA14E, U'\uFF64'}, {0xA1C2, 0xA1C2, U'\u203E'},
    {0xA1E3, 0xA1E3, U'\u223C'}, {0xA1F2, 0xA1F2, U'\u2641'}, {0xA1F3, 0xA1F3, U'\u2609'},
    {0xA241, 0xA241, U'\uFF0F'}, {0xA242, 0xA242, U'\uFF3C'}, {0xA244, 0xA244, U'\u00A5'},
    {0xA246, 0xA246, U'\u00A2'}, {0xA247, 0xA247, U'\u00A3'}, {0xA3E1, 0xA3E1, OwnReading::kUnmapped},
};
// JIS X 0208 alone: none of the NEC and IBM rows.
inline constexpr OwnReading kJavaShiftJis[]{
    {0x8191, 0x8191, U'\u00A2'}, {0x8192, 0x8192, U'\u00A3'}, {0x81CA, 0x81CA, U'\u00AC'},
    {0x8540, 0x87FF, OwnReading::kUnmapped}, {0xED40, 0xEEFF, OwnReading::kUnmapped},
    {0xFA40, 0xFCFF, OwnReading::kUnmapped},
};
inline constexpr OwnReading kPythonShiftJis[]{
    {0x815C, 0x815C, U'\u2015'}, {0x8191, 0x8191, U'\u00A2'}, {0x8192, 0x8192, U'\u00A3'},
    {0x81CA, 0x81CA, U'\u00AC'}, {0x8540, 0x87FF, OwnReading::kUnmapped}, {0xED40, 0xEEFF, OwnReading::kUnmapped},
    {0xFA40, 0xFCFF, OwnReading::kUnmapped},
};
// ICU's code pages of Shift_JIS swap three controls, Node's own ICU's too.
inline constexpr OwnReading kIcuShiftJis[]{{0x1A, 0x1A, U'\x1C'}, {0x1C, 0x1C, U'\x7F'}, {0x7F, 0x7F, U'\x1A'}};
// JIS X 0201's yen sign and overline for 5C and 7E; leads only where JIS X 0208 has rows.
inline constexpr OwnReading kIconvShiftJis[]{
    {0x5C, 0x5C, U'\u00A5'}, {0x7E, 0x7E, U'\u203E'}, {0x815C, 0x815C, U'\u2015'}, {0x8191, 0x8191, U'\u00A2'},
    {0x8192, 0x8192, U'\u00A3'}, {0x81CA, 0x81CA, U'\u00AC'}, {0x8540, 0x85FF, OwnReading::kUnmapped},
    {0x8640, 0x86FF, OwnReading::kUnmapped}, {0x8740, 0x87FF, OwnReading::kUnmapped},
    {0x8840, 0x889E, OwnReading::kUnmapped}, {0xEB00, 0xFCFF, OwnReading::kMalformed},
};
// Leads from A1 to F9 only, with trails from 40 to 7E and from A1 to FE: a byte from 80 to A0
// after a lead is no trail.
inline constexpr auto kIconvBig5 = [] {
    constexpr std::size_t kFirstLead = 0xA1;
    constexpr std::size_t kLastLead = 0xF9;
    std::array<OwnReading, 3 + kLastLead - kFirstLead + 1> own{{{0xFF, 0xFF, OwnReading::kUnmapped},
                                                                {0x8100, 0xA0FF, OwnReading::kMalformed},
                                                                {0xFA00, 0xFEFF, OwnReading::kMalformed}}};
    for (std::size_t lead = kFirstLead; lead <= kLastLead; ++lead)
        own[3 + lead - kFirstLead] = {static_cast<std::uint16_t>(lead << 8 | 0x80),
                                      static_cast<std::uint16_t>(lead << 8 | 0xA0), OwnReading::kMalformed};
    return own;
}();
// KS X 1001's euro and registered signs of 1998, and Java's circled hangul ieung u of 2002.
inline constexpr OwnReading kJavaEucKr[]{
    {0xA2E6, 0xA2E6, U'\u20AC'}, {0xA2E7, 0xA2E7, U'\u00AE'}, {0xA2E8, 0xA2E8, U'\u327E'}};
// A4D4 starts the eight bytes of a hangul syllable made up of its letters, never a pair.
inline constexpr OwnReading kPythonEucKr[]{
    {0xA2E6, 0xA2E6, U'\u20AC'}, {0xA2E7, 0xA2E7, U'\u00AE'}, {0xA4D4, 0xA4D4, OwnReading::kUnmapped}};

// Each row as measured on the corpus: read with it, the program's garbling of every line comes
// out alike (the lossy corpus test). Java's and Python's Big5 read the ETEN kana as no row does.
inline constexpr std::array<DecoderRow, 19> kDecoders{{
    {Decoder::TextDecoder, Encoding::Gbk, "Node's TextDecoder", "windows-936-2000", true, true, true, true, true,
     BadTrail::TakenIfNoStart, u'\uFFFD', {}},
    {Decoder::Java, Encoding::Gbk, "Java", "windows-936-2000", true, false, true, true, false, BadTrail::TakenIfUnread,
     u'\uFFFD', kJavaGbk},
    {Decoder::PythonReplace, Encoding::Gbk, "Python with errors='replace'", "windows-936-2000", true, false, true,
     false, false, BadTrail::Kept, u'\uFFFD', {}},
    {Decoder::IcuSubstitute, Encoding::Gbk, "ICU with substitution", "windows-936-2000", true, true, true, true, true,
     BadTrail::TakenIfNoStart, u'\uFFFD', {}},
    {Decoder::IconvDrop, Encoding::Gbk, "iconv -c", "windows-936-2000", false, true, true, false, true, BadTrail::Kept,
     u'\uFFFD', {}},
    {Decoder::TextDecoder, Encoding::Big5, "Node's TextDecoder", "windows-950-2000", true, true, true, true, true,
     BadTrail::TakenIfNoStart, u'\uFFFD', {}},
    {Decoder::Java, Encoding::Big5, "Java", "windows-950-2000", true, false, true, false, false,
     BadTrail::TakenIfUnread, u'\uFFFD', kJavaBig5},
    {Decoder::PythonReplace, Encoding::Big5, "Python with errors='replace'", "windows-950-2000", true, false, true,
     false, false, BadTrail::Kept, u'\uFFFD', kPythonBig5},
    {Decoder::IcuSubstitute, Encoding::Big5, "ICU with substitution", "windows-950-2000", true, true, true, true, true,
     BadTrail::TakenIfNoStart, u'\uFFFD', {}},
    {Decoder::IconvDrop, Encoding::Big5, "iconv -c", "windows-950-2000", false, true, true, true, true,
     BadTrail::Kept, u'\uFFFD', kIconvBig5},
    {Decoder::TextDecoder, Encoding::ShiftJis, "Node's TextDecoder", "windows-932", true, true, true, true, false,
     BadTrail::TakenIfNoStart, u'\uFFFD', kIcuShiftJis},
    {Decoder::Java, Encoding::ShiftJis, "Java", "ibm-943_P130-1999", true, false, true, false, false,
     BadTrail::TakenIfUnread, u'\uFFFD', kJavaShiftJis},
    {Decoder::PythonReplace, Encoding::ShiftJis, "Python with errors='replace'", "ibm-943_P130-1999", true, false,
     true, false, false, BadTrail::Kept, u'\uFFFD', kPythonShiftJis},
    {Decoder::IcuSubstitute, Encoding::ShiftJis, "ICU with substitution", "ibm-943_P15A-2003", true, true, true, true,
     true, BadTrail::TakenIfNoStart, u'\x1A', kIcuShiftJis},
    {Decoder::IconvDrop, Encoding::ShiftJis, "iconv -c", "ibm-943_P130-1999", false, true, true, true, true,
     BadTrail::Kept, u'\uFFFD', kIconvShiftJis},
    {Decoder::TextDecoder, Encoding::EucKr, "Node's TextDecoder", "ibm-970_P110_P110-2006_U2", true, true, true, true,
     true, BadTrail::TakenIfNoStart, u'\uFFFD', {}},
    {Decoder::Java, Encoding::EucKr, "Java", "ibm-970_P110_P110-2006_U2", true, false, true, false, false,
     BadTrail::TakenIfUnread, u'\uFFFD', kJavaEucKr},
    {Decoder::PythonReplace, Encoding::EucKr, "Python with errors='replace'", "ibm-970_P110_P110-2006_U2", true, false,
     true, false, false, BadTrail::Kept, u'\uFFFD', kPythonEucKr},
    {Decoder::IcuSubstitute, Encoding::EucKr, "ICU with substitution", "ibm-970_P110_P110-2006_U2", true, true, true,
     true, true, BadTrail::TakenIfNoStart, u'\x1A', {}},
}};

// The bytes of a scalar value in the encoding; nothing when the encoding lacks it.
std::optional<std::string> Encode(Encoding encoding, char32_t c);

struct Decoded {
    enum class Kind {
        Character, // the bytes are exactly one character: `c`
        Malformed, // they are no sequence of the encoding, or more or less than one
        Unmapped,  // one well-formed sequence that the encoding maps to no character
    };
    Kind kind;
    char32_t c = 0;
};

// The one character that the bytes form in the encoding.
Decoded DecodeOne(Encoding encoding, std::string_view bytes);

// The UTF-16 code units of a scalar value: one, or a surrogate pair.
std::u16string Utf16(char32_t c);

// The character's name in Unicode, as CJK UNIFIED IDEOGRAPH-554A; for one without a name, such
// as a control character, ICU's label of it, as <control-000A>.
std::string UnicodeName(char32_t c);

// The columns a terminal gives UTF-8 text: two for each wide or full-width character (East Asian
// Width W or F), one for any other character and for each byte that forms none.
std::size_t DisplayWidth(std::string_view utf8);

// Whether Unicode assigns the code point (private use counts; noncharacters and unassigned do not).
bool IsAssignedInUnicode(char32_t c);

} // namespace quwei::codepage
