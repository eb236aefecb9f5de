// SPDX-License-Identifier: MIT
#include "cli/show.h"

#include <algorithm>
#include <array>
#include <memory>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/description.h"
#include "cli/command.h"
#include "cli/failures.h"
#include "codepage/charset.h"
#include "codepage/codepage.h"
#include "codepage/encodings.h"
#include "codepage/utf8.h"
#include "conversion/grid.h"
#include "conversion/runtime.h"
#include "dictionary/lookup.h"

namespace quwei::cli {
namespace {

using Json = nlohmann::ordered_json;

using character::Description;

// What the line says of a character without a cell of the grid.
std::string Uncelled(const Description& d)
{
    // Called when `d.cell` is empty. The two cell places are named to keep the switch complete,
    // and GbkOnly shares their way out to the last return.
    switch (d.placement.place) {
    case codepage::Place::Ascii:
        return "ASCII, no cell of the grid; one byte " + Hex(d.placement.bytes, "") + " in GB 2312 and code page 936";
    case codepage::Place::Outside:
        return "not in code page 936";
    case codepage::Place::GbkOnly:
    case codepage::Place::AssignedCell:
    case codepage::Place::EmptyCell:
        break;
    }
    return "not in GB 2312; code page 936 (GBK) bytes " + Hex(d.placement.bytes, " ");
}

const char* const kEmptyCell = "(a cell GB 2312 leaves empty)";

// What the line tells of Unihan after the codes: the first reading, and after a look-up by
// telegraph code the codes, which say in which code book the character has it.
enum class Tail { Reading, ReadingAndTelegraph };

std::string TailText(const Description& d, Tail tail)
{
    // The text brings its own two leading blanks, so a character without a reading adds nothing
    // and leaves no gap on the line.
    std::string text = d.facts.pinyin.empty() ? std::string() : "  拼音 " + d.facts.pinyin.front();
    if (tail == Tail::ReadingAndTelegraph)
        text += "  电码 " + character::TelegraphText(d.facts);
    return text;
}

void PrintLine(const Description& d, Tail tail, std::ostream& out)
{
    out << Visible(d.c, d.utf8) << "  ";
    if (const std::optional<character::CellCodes>& cell = d.cell) {
        // A cell that GB 2312 leaves empty still has all its codes; the note behind the UTF-8
        // bytes is what tells it apart from an assigned one.
        out << "区位码 " << cell->quwei << "  国标码 " << cell->guobiao << "  内码 " << cell->neima << "  区位组 "
            << cell->row << ' ' << cell->cell << "  顺序 " << cell->decimal << ' ' << cell->letters << "  "
            << d.CodePoint() << "  UTF-8 " << Hex(d.utf8, " ") << (cell->assigned ? "" : "  ")
            << (cell->assigned ? "" : kEmptyCell) << TailText(d, tail) << '\n';
        return;
    }
    out << d.CodePoint() << "  UTF-8 " << Hex(d.utf8, " ") << "  " << Uncelled(d) << TailText(d, tail) << '\n';
}

std::string VariantsText(const std::vector<char32_t>& characters)
{
    std::vector<std::string> texts;
    // A variant without a cell is listed too, with a note in place of its 区位码, so the list does
    // not depend on what GB 2312 holds.
    for (const character::Variant& variant : character::VariantsOf(characters))
        texts.push_back(variant.utf8 + (variant.quwei ? " (区位码 " + *variant.quwei + ")" : " (not in GB 2312)"));
    return character::Listed(texts);
}

// The rows of what Unihan says, each only where it says something.
void PrintFacts(const dictionary::Facts& facts, std::ostream& out)
{
    // Drops a row whose value is empty. A missing number therefore has to arrive as an empty
    // string, as `strokes` does below, and not as "0".
    const auto row = [&](const char* label, const std::string& value) {
        if (!value.empty())
            out << "  " << label << value << '\n';
    };
    row("拼音      ", character::PinyinText(facts));
    row("粤拼      ", character::Listed(facts.jyutping));
    row("部首      ", character::RadicalsText(facts));
    row("笔画      ", facts.strokes ? std::to_string(*facts.strokes) : "");
    row("仓颉      ", facts.cangjie);
    row("四角号码  ", facts.fourCorner);
    row("电码      ", character::TelegraphText(facts));
    row("规范字表  ", character::TghText(facts));
    row("释义      ", facts.definition);
    row("繁体      ", VariantsText(facts.traditional));
    row("简体      ", VariantsText(facts.simplified));
}

void PrintAll(const Description& d, std::ostream& out)
{
    // The labels are padded to one display width; a CJK character takes two columns.
    const character::OtherCodes other = character::OtherCodesOf(d.c);
    // Unlike the row of PrintFacts, this one prints whatever it is given, so a missing code needs
    // words of its own, as Big5 has below.
    const auto row = [&](const char* label, const std::string& value) { out << "  " << label << value << '\n'; };
    out << Visible(d.c, d.utf8) << "  " << d.CodePoint() << "  " << other.name << '\n';
    if (const std::optional<character::CellCodes>& cell = d.cell) {
        row("区位码    ", cell->quwei);
        row("国标码    ", cell->guobiao);
        row("内码      ", cell->neima);
        row("区位组    ", cell->row + ' ' + cell->cell);
        row("顺序      ", cell->decimal + ' ' + cell->letters);
        if (!cell->assigned)
            row("          ", kEmptyCell);
    } else {
        row("GB 2312   ", Uncelled(d));
    }
    row("UTF-8     ", Hex(d.utf8, " "));
    row("UTF-16    ", other.utf16);
    row("GB 18030  ", other.gb18030);
    row("Big5      ", other.big5.value_or("none (not in code page 950)"));
    row("C         ", CEscape(d.c));
    row("HTML      ", HtmlEscape(d.c));
    row("URL       ", UrlEscape(d.utf8));
    PrintFacts(d.facts, out);
}

// null says that there is no value, where an empty string could be taken for one.
Json OrNull(const std::string& text) { return text.empty() ? Json(nullptr) : Json(text); }

Json VariantsJson(const std::vector<char32_t>& characters)
{
    Json variants = Json::array();
    for (const character::Variant& variant : character::VariantsOf(characters))
        variants.push_back({{"char", variant.utf8}, {"quwei", variant.quwei ? Json(*variant.quwei) : Json(nullptr)}});
    return variants;
}

// The keys are the same for every character: a missing single value is null and a missing list is
// [], so a program reading the output need not test whether a key is there.
Json FactsJson(const dictionary::Facts& facts)
{
    Json radical(nullptr);
    // front() needs a list that is not empty. Only the first radical goes into the object; the
    // text form hands all the facts to RadicalsText instead.
    if (!facts.radicals.empty()) {
        const dictionary::RadicalStrokes& main = facts.radicals.front();
        radical = Json{{"number", main.Number()}, {"char", codepage::Utf8(main.ideograph)}, {"strokes", main.residual}};
    }
    const Json tgh = facts.tgh ? Json{{"level", character::LevelText(*facts.tgh)}, {"number", facts.tgh->number}}
                               : Json(nullptr);
    return Json{{"pinyin", facts.pinyin},
                {"jyutping", facts.jyutping},
                {"radical", radical},
                {"strokes", facts.strokes ? Json(*facts.strokes) : Json(nullptr)},
                {"cangjie", OrNull(facts.cangjie)},
                {"four_corner", OrNull(facts.fourCorner)},
                {"telegraph", {{"mainland", OrNull(facts.telegraph.mainland)}, {"taiwan", OrNull(facts.telegraph.taiwan)}}},
                {"tgh", tgh},
                {"definition", OrNull(facts.definition)},
                {"traditional", VariantsJson(facts.traditional)},
                {"simplified", VariantsJson(facts.simplified)}};
}

void PrintJson(const Description& d, std::ostream& out)
{
    const character::OtherCodes other = character::OtherCodesOf(d.c);
    // ordered_json keeps the order of insertion, so the keys print in the order written here, and
    // what update() adds comes behind them.
    Json object{{"char", d.utf8},          {"codepoint", d.CodePoint()},
                {"utf8", Hex(d.utf8, " ")}, {"utf16", other.utf16},
                {"gb18030", other.gb18030}, {"big5", other.big5 ? Json(*other.big5) : Json(nullptr)},
                {"name", other.name},       {"c_escape", CEscape(d.c)},
                {"html", HtmlEscape(d.c)}, {"url", UrlEscape(d.utf8)}};
    if (const std::optional<character::CellCodes>& cell = d.cell) {
        // The keys from here on depend on `gb2312`: with a cell its codes follow, without one
        // there is `cp936` alone, which is null for a character outside the code page. A reader
        // has to look at `gb2312` before asking for `quwei`.
        object.update(Json{{"gb2312", true},          {"assigned", cell->assigned}, {"quwei", cell->quwei},
                           {"guobiao", cell->guobiao}, {"neima", cell->neima},       {"row", cell->row},
                           {"cell", cell->cell},       {"decimal", cell->decimal},   {"letters", cell->letters}});
    } else {
        const bool outside = d.placement.place == codepage::Place::Outside;
        object.update(Json{{"gb2312", false}, {"cp936", outside ? Json(nullptr) : Json(Hex(d.placement.bytes, ""))}});
    }
    object.update(FactsJson(d.facts));
    out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// Prints every code of the character; gives whether it is ASCII or has a cell of the grid.
bool ShowCharacter(char32_t c, std::string_view utf8, ShowForm form, Tail tail, std::ostream& out)
{
    const Description d = character::Describe(c, utf8);
    switch (form) {
    case ShowForm::Line:
        PrintLine(d, tail, out);
        break;
    case ShowForm::All:
        PrintAll(d, out);
        break;
    case ShowForm::Json:
        PrintJson(d, out);
        break;
    }
    // A cell that GB 2312 leaves empty counts as well, since `d.cell` is set for it. ShowText
    // turns a false into kExitNoCell, while ShowFound and ShowCode do not look at the result.
    return d.cell || d.placement.place == codepage::Place::Ascii;
}

// ---- Look-ups

// The character a code names, or the line that says why there is none.
struct Lookup {
    // ShowCode maps these onto exit codes: Found to kExitFilled, Malformed to kExitUsage and
    // NoCharacter to kExitNoCell.
    enum class Kind { Found, Malformed, NoCharacter } kind;
    char32_t c = 0;
    // Set for NoCharacter alone, and worded to follow the value: ShowCode prints "quwei: ", the
    // value as typed, a blank and then this text.
    std::string why;
};

Lookup Found(char32_t c) { return {Lookup::Kind::Found, c, {}}; }
// Has no text of its own, because the message for a malformed code is put together from FormOf.
const Lookup kMalformed{Lookup::Kind::Malformed, 0, {}};

struct NotationForm {
    const char* option;
    const char* form;
};

// Each `form` finishes a sentence that begins with the option and "takes", in ShowCode and in
// CellLookup, hence no capital and no full stop. Utf8 is answered behind the switch, so each path
// returns a value.
NotationForm FormOf(Notation notation)
{
    switch (notation) {
    case Notation::Quwei:
        return {"--quwei", "four decimal digits, row and cell from 01 to 94, as 1601"};
    case Notation::Guobiao:
        return {"--guobiao", "four hexadecimal digits, two bytes from 21 to 7E, as 3021"};
    case Notation::Neima:
        return {"--neima", "four hexadecimal digits, two bytes from A1 to FE, as B0A1"};
    case Notation::Gb18030:
        return {"--gb18030", "the 1, 2 or 4 bytes of one GB 18030 character in hexadecimal, as 9439FC36"};
    case Notation::Big5:
        return {"--big5", "the 1 or 2 bytes of one Big5 character in hexadecimal, as B0DA"};
    case Notation::CodePoint:
        return {"--codepoint", "a code point up to U+10FFFF, not a surrogate, as U+554A, 554A, \\u554A or &#x554A;"};
    case Notation::Utf8:
        break;
    }
    return {"--utf8", "the 1 to 4 bytes of one UTF-8 character in hexadecimal, with or without blanks, as E5958A"};
}

std::optional<std::uint32_t> ReadNumber(std::string_view digits, int base)
{
    std::uint32_t number = 0;
    const char* const last = digits.data() + digits.size();
    // from_chars skips no blanks and takes neither a sign nor "0x", and a value too large for 32
    // bits gives an error. It stops quietly at the first character that is no digit, so `end` has
    // to be compared with `last`: "16x1" would otherwise read as 16.
    const auto [end, error] = std::from_chars(digits.data(), last, number, base);
    if (digits.empty() || error != std::errc{} || end != last)
        return std::nullopt;
    return number;
}

// Hexadecimal bytes, two digits each, `blanks` allowed between them.
std::optional<std::string> ReadBytes(std::string_view value, bool blanks)
{
    std::string digits(value);
    // Blanks go before the digits are paired, so "E5 95 8A" and "E5958A" read the same. Where they
    // are not allowed, a blank stays in and makes ReadNumber fail.
    if (blanks)
        std::erase_if(digits, [](char c) { return c == ' ' || c == '\t'; });
    // An odd count would leave half a byte over, and a value with no digits names no character.
    if (digits.empty() || digits.size() % 2 != 0)
        return std::nullopt;
    std::string bytes;
    for (std::size_t i = 0; i < digits.size(); i += 2) {
        const std::optional<std::uint32_t> byte = ReadNumber(std::string_view(digits).substr(i, 2), 16);
        if (!byte)
            return std::nullopt;
        // Two hexadecimal digits give at most FF, so the value fits one byte.
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}

// The character of a cell named by four digits, two for the row and two for the cell, each
// `offset` above 1 to 94.
Lookup CellLookup(std::string_view value, int base, int offset, const NotationForm& form)
{
    // The length is tested first, so leading zeros count: "0101" is row 1, cell 1, while "101" is
    // malformed.
    const std::optional<std::uint32_t> number = value.size() == 4 ? ReadNumber(value, base) : std::nullopt;
    if (!number)
        return kMalformed;
    // Two digits make a pair, so dividing by the base squared splits the number. "1601" in base 10
    // gives 1601 / 100 = 16 and 1601 % 100 = 1. "B0A1" in base 16 gives B0 and A1, and taking A0
    // from each leads to the same row 16 and cell 1.
    const auto perPair = static_cast<std::uint32_t>(base * base);
    // Made signed before the offset is taken away, so that a byte below the offset comes out
    // negative and fails the range test rather than wrapping round to a large number.
    const int row = static_cast<int>(*number / perPair) - offset;
    const int cell = static_cast<int>(*number % perPair) - offset;
    // Four good digits outside the grid are no usage error: "9501" is well formed but names row
    // 95, so it gives NoCharacter and kExitNoCell.
    if (row < 1 || row > kGridSide || cell < 1 || cell > kGridSide)
        return {Lookup::Kind::NoCharacter, 0,
                std::string("names no cell of the grid: ") + form.option + " takes " + form.form};
    // Whatever notation named the cell, it is turned into its 内码 bytes and decoded by code page
    // 936, so the three cell notations give the same character for the same cell. Cells are not
    // tested for being assigned here.
    const std::string character = codepage::FromCp936(
        BytesOf({static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(cell)}, kEucOffset));
    UChar32 c = 0;
    // This macro checks no bounds, so the decoded text has to hold at least one whole UTF-8
    // character.
    U8_GET_UNSAFE(character.data(), 0, c);
    return Found(static_cast<char32_t>(c));
}

// A scalar value that Unicode assigns.
Lookup ScalarLookup(std::uint32_t value)
{
    // Numbers past the end of Unicode and surrogates are no scalar values, so they count as
    // malformed and lead to kExitUsage. A scalar value without a character is well formed and
    // leads to kExitNoCell.
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return kMalformed;
    if (!codepage::IsAssignedInUnicode(value))
        return {Lookup::Kind::NoCharacter, 0, "is a code point to which Unicode assigns no character"};
    return Found(value);
}

Lookup CodePointLookup(std::string_view value)
{
    // At most one prefix comes off, because of the break. "&#x554A;" loses "&#x" and then has to
    // end in ';', which leaves "554A". A value with none of the prefixes goes on whole, as bare
    // digits.
    for (const char* prefix : {"U+", "u+", "\\u", "\\U", "&#x", "&#X"}) {
        if (value.starts_with(prefix)) {
            value.remove_prefix(std::strlen(prefix));
            if (prefix[0] == '&') {
                if (!value.ends_with(';'))
                    return kMalformed;
                value.remove_suffix(1);
            }
            break;
        }
    }
    // Eight digits are enough for the long form \U0000554A; more are refused even when they are
    // leading zeros. A prefix with nothing behind it leaves an empty value, which ReadNumber
    // refuses.
    const std::optional<std::uint32_t> number = value.size() <= 8 ? ReadNumber(value, 16) : std::nullopt;
    return number ? ScalarLookup(*number) : kMalformed;
}

Lookup Utf8Lookup(std::string_view value)
{
    const std::optional<std::string> bytes = ReadBytes(value, true);
    // No UTF-8 character is longer than four bytes, so more cannot be one character.
    if (!bytes || bytes->size() > 4)
        return kMalformed;
    std::u32string characters;
    const codepage::Utf8End end =
        codepage::ForEachCharacter(codepage::TextReader(*bytes), [&](char32_t c, std::string_view) { characters += c; });
    // The bytes have to decode to the end and give exactly one character. "E5958A" gives U+554A;
    // "4142" is good UTF-8 but holds two characters, so it is malformed here.
    if (end.kind != codepage::Utf8End::Kind::Done || characters.size() != 1)
        return kMalformed;
    return ScalarLookup(characters.front());
}

Lookup EncodingLookup(codepage::Encoding encoding, std::string_view value)
{
    const std::optional<std::string> bytes = ReadBytes(value, false);
    // Bad hexadecimal becomes length 0, which fits neither encoding, so one test covers both
    // errors.
    const std::size_t length = bytes ? bytes->size() : 0;
    const bool lengthFits = encoding == codepage::Encoding::Gb18030 ? (length == 1 || length == 2 || length == 4)
                                                                     : (length == 1 || length == 2);
    if (!lengthFits)
        return kMalformed;
    // The length test does not prove the bytes good; that is left to the decoder. 9439FC36 has
    // four bytes and is U+1F600 in GB 18030.
    const codepage::Decoded decoded = codepage::DecodeOne(encoding, *bytes);
    switch (decoded.kind) {
    case codepage::Decoded::Kind::Character:
        return ScalarLookup(decoded.c);
    // Well-formed bytes with no character behind them differ from broken ones: they end in
    // kExitNoCell and a message naming the encoding, not in a usage error.
    case codepage::Decoded::Kind::Unmapped:
        return {Lookup::Kind::NoCharacter, 0, std::string("maps to no character in ") + codepage::TitleOf(encoding)};
    case codepage::Decoded::Kind::Malformed:
        break;
    }
    return kMalformed;
}

Lookup LookUp(Notation notation, std::string_view value)
{
    // The three cell notations differ only in base and offset, so they share CellLookup. The
    // offset is 0 for 区位码, whose digits are the row and the cell themselves.
    switch (notation) {
    case Notation::Quwei:
        return CellLookup(value, 10, 0, FormOf(notation));
    case Notation::Guobiao:
        return CellLookup(value, 16, kGuobiaoOffset, FormOf(notation));
    case Notation::Neima:
        return CellLookup(value, 16, kEucOffset, FormOf(notation));
    case Notation::Gb18030:
        return EncodingLookup(codepage::Encoding::Gb18030, value);
    case Notation::Big5:
        return EncodingLookup(codepage::Encoding::Big5, value);
    case Notation::CodePoint:
        return CodePointLookup(value);
    case Notation::Utf8:
        break;
    }
    return Utf8Lookup(value);
}

// The query of the search's values; false, with the line that says why on `err`, for a malformed one.
bool ReadSearch(const Search& search, dictionary::Query& query, std::ostream& err)
{
    // The condition reads the value into the query and tests it at once: an empty result means
    // malformed. An option not given skips the reading and leaves its part of the query unset. The
    // first malformed value ends the check, so one message is printed.
    if (search.pinyin && !(query.syllable = dictionary::ReadSyllable(*search.pinyin))) {
        err << "quwei: --pinyin takes one syllable with a tone mark (zhōng), a tone number (zhong1; 5 or 0 for "
               "the neutral tone) or no tone (zhong); ü as ü, v or u:\n";
        return false;
    }
    if (search.radical && !(query.radical = dictionary::ReadRadical(*search.radical))) {
        err << "quwei: --radical takes a radical's number from 1 to 214, with ' for its simplified form (120'), "
               "the radical (⼝) or the ideograph it stands for (口)\n";
        return false;
    }
    if (search.strokes && !(query.strokes = dictionary::ReadStrokes(*search.strokes))) {
        err << "quwei: --strokes takes a number of strokes from 0 to 99\n";
        return false;
    }
    if (search.telegraph && !(query.telegraph = dictionary::ReadTelegraph(*search.telegraph))) {
        err << "quwei: --telegraph takes a telegraph code (中文电码) of four digits, as 1728\n";
        return false;
    }
    return true;
}

std::string SearchText(const Search& search)
{
    std::string text;
    // The order is fixed and not that of the command line: a search by strokes 8 and pinyin zhong1
    // reads "--pinyin zhong1 --strokes 8".
    for (const auto& [option, value] : {std::pair{"--pinyin", search.pinyin}, std::pair{"--radical", search.radical},
                                        std::pair{"--strokes", search.strokes}, std::pair{"--telegraph", search.telegraph}}) {
        if (!value)
            continue;
        if (!text.empty())
            text += ' ';
        text.append(option).append(1, ' ').append(*value);
    }
    return text;
}

} // namespace

int ShowFound(const Search& search, codepage::Charset charset, ShowForm form, std::ostream& out, std::ostream& err)
{
    dictionary::Query query;
    // ReadSearch has already printed the reason.
    if (!ReadSearch(search, query, err))
        return kExitUsage;
    const std::vector<codepage::GridCharacter> found = character::Select(dictionary::Selection(query), charset);
    if (found.empty()) {
        err << "quwei: no character of " << codepage::TitleOf(charset)
            << " matches " << SearchText(search) << '\n';
        return kExitNoCell;
    }
    // The result of ShowCharacter is left aside: a match counts as success even when the charset
    // is cp936 and the character has no cell of the grid.
    for (const codepage::GridCharacter& character : found)
        ShowCharacter(character.c, character.utf8, form, search.telegraph ? Tail::ReadingAndTelegraph : Tail::Reading,
                      out);
    return kExitFilled;
}

int ShowText(const Input& input, std::string_view name, ShowForm form, std::ostream& out, std::ostream& err)
{
    // Stays true for an empty input, which therefore ends in kExitFilled.
    bool allInGrid = true;
    // Lines go out as each piece is read, so that a pipe sees them at once.
    const auto readAndFlush = [&](char* into, std::size_t capacity) {
        // The flush comes before the read, which may wait for more input; what is known so far
        // would otherwise sit in the stream meanwhile.
        out.flush();
        return input(into, capacity);
    };
    const codepage::Utf8End end = codepage::ForEachCharacter(readAndFlush, [&](char32_t c, std::string_view utf8) {
        // ShowCharacter has to stand to the left of &&. The other way round, the first character
        // outside the grid would keep all later ones from being printed.
        allInGrid = ShowCharacter(c, utf8, form, Tail::Reading, out) && allInGrid;
    });
    // The characters before an error go out ahead of the message about it.
    out.flush();
    switch (end.kind) {
    case codepage::Utf8End::Kind::Done:
        break;
    case codepage::Utf8End::Kind::Invalid:
        return NotValidUtf8(err, name, end.offset);
    case codepage::Utf8End::Kind::ReadFailed:
        return CannotRead(err, name, end.error);
    }
    return allInGrid ? kExitFilled : kExitNoCell;
}

// A code that names no character is still well formed: "9501" passes for --quwei although it lies
// outside the grid.
bool IsWellFormed(Notation notation, std::string_view value) { return LookUp(notation, value).kind != Lookup::Kind::Malformed; }

// Nothing is printed on `out` unless the look-up finds a character. Once it has, the code is
// kExitFilled even if that character has no cell of the grid, since the caller asked about a code
// and got its answer.
int ShowCode(Notation notation, std::string_view value, ShowForm form, std::ostream& out, std::ostream& err)
{
    const NotationForm notationForm = FormOf(notation);
    const Lookup lookup = LookUp(notation, value);
    switch (lookup.kind) {
    case Lookup::Kind::Found:
        break;
    case Lookup::Kind::Malformed:
        err << "quwei: " << notationForm.option << " takes " << notationForm.form << '\n';
        return kExitUsage;
    case Lookup::Kind::NoCharacter:
        err << "quwei: " << value << ' ' << lookup.why << '\n';
        return kExitNoCell;
    }
    ShowCharacter(lookup.c, codepage::Utf8(lookup.c), form, Tail::Reading, out);
    return kExitFilled;
}

namespace {

struct CodeOption {
    const char* name;
    Notation notation;
    const char* help;
};

// The place in this table is the key that ties an option together: ShowOptions keeps its value and
// its parser option under the same index. A new notation needs an entry here and a case in both
// FormOf and LookUp.
constexpr std::array<CodeOption, 7> kCodeOptions{{
    {"--quwei", Notation::Quwei, "区位码 in four decimal digits, as 1601"},
    {"--guobiao", Notation::Guobiao, "国标码 in four hexadecimal digits, as 3021"},
    {"--neima", Notation::Neima, "内码 in four hexadecimal digits, as B0A1"},
    {"--gb18030", Notation::Gb18030, "GB 18030-2022 bytes in hexadecimal, as 9439FC36"},
    {"--big5", Notation::Big5, "code page 950 (Big5) bytes in hexadecimal, as B0DA"},
    {"--codepoint", Notation::CodePoint, "a code point, as U+554A, 554A, \\u554A or &#x554A;"},
    {"--utf8", Notation::Utf8, "UTF-8 bytes in hexadecimal, with or without blanks, as E5958A"},
}};

// "one of TEXT, --quwei, ..., --utf8": what show takes, said once.
std::string ShowTakes()
{
    std::string takes = "one of TEXT";
    for (const CodeOption& option : kCodeOptions)
        takes += std::string(", ") + option.name;
    return takes;
}

// `quwei show --quwei 16 01`: a code written as two words, or a code and a TEXT together.
int MisplacedOperands(const CodeOption& option, const std::string& code, const std::vector<std::string>& texts,
                      std::ostream& err)
{
    // Joins the code and the texts without blanks to see whether they were one code. "16" and "01"
    // give "1601", which is well formed, so the message asks for one word. "1601" and "啊" do not,
    // so the message tells the two uses apart.
    const std::string whole = code + Joined(texts, "");
    if (IsWellFormed(option.notation, whole)) {
        err << "quwei: " << option.name << " takes its code as one word: write quwei show " << option.name << ' '
            << whole << '\n';
    } else {
        err << "quwei: " << option.name << ' ' << code << " and TEXT " << Joined(texts, " ")
            << " were both given: write quwei show " << option.name << ' ' << code << " and quwei show "
            << Joined(texts, " ") << " apart\n";
    }
    return kExitUsage;
}

// Each TEXT in turn, `-` standard input; what goes wrong first decides the exit code, and a
// usage error, invalid UTF-8 or a failed read ends the run.
int ShowTexts(const std::vector<std::string>& texts, const Input& standardInput, ShowForm form, std::ostream& out,
              std::ostream& err)
{
    if (texts.empty())
        return ShowText(standardInput, kStandardInputName, form, out, err);
    int code = kExitFilled;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // A TEXT is numbered from 1, and only when there are several, so that an error message can
        // say which one it means.
        const std::string name = texts.size() == 1 ? "TEXT" : "TEXT " + std::to_string(i + 1);
        const int shown = texts[i] == "-" ? ShowText(standardInput, kStandardInputName, form, out, err)
                                          : ShowText(codepage::TextReader(texts[i]), name, form, out, err);
        // kExitUsage alone ends the run. A character outside the grid does not keep the remaining
        // TEXTs from being shown.
        if (shown == kExitUsage)
            return shown;
        // The first code other than kExitFilled stays: results of 0, 3 and 0 give 3.
        if (code == kExitFilled)
            code = shown;
    }
    return code;
}

const char* const kLookUps = "--pinyin, --radical, --strokes and --telegraph";

// What show's options are given, as the parser leaves them.
struct ShowOptions {
    std::vector<std::string> texts;
    bool all = false;
    std::array<std::string, kCodeOptions.size()> codes;
    // Asked through Given whether the option was on the command line; an empty string in `codes`
    // could not tell an empty value from none.
    std::array<CLI::Option*, kCodeOptions.size()> codeOptions{};
    Search search;
    codepage::Charset charset = codepage::Charset::Gb2312;
    // Needed because `charset` has a default: its value alone does not show whether --charset was
    // given.
    CLI::Option* charsetOption = nullptr;
};

int RunShow(const ShowOptions& options, const Call& call)
{
    // --json wins over --all when both are given.
    const ShowForm form = call.json ? ShowForm::Json : options.all ? ShowForm::All : ShowForm::Line;
    // Filled in the order of kCodeOptions, not of the command line, so the message about two codes
    // names the pair in table order.
    std::vector<std::size_t> given;
    for (std::size_t i = 0; i < kCodeOptions.size(); ++i) {
        if (Given(options.codeOptions[i]))
            given.push_back(i);
    }
    const Search& search = options.search;
    const bool searching = search.pinyin || search.radical || search.strokes || search.telegraph;
    // The checks build on one another. Past this one a search stands alone, past the next
    // --charset comes only with a search, and the code further down can then treat codes and TEXTs
    // without thinking of either.
    if (searching && (!given.empty() || !options.texts.empty())) {
        call.err << "quwei: show takes TEXT, one code or a look-up by " << kLookUps << ", not two of them\n";
        return kExitUsage;
    }
    if (Given(options.charsetOption) && !searching) {
        call.err << "quwei: --charset chooses where " << kLookUps << " look: give one of them\n";
        return kExitUsage;
    }
    if (searching)
        return ShowFound(search, options.charset, form, call.out, call.err);
    // No code and no search leaves the TEXTs, or standard input when there are none.
    if (given.empty())
        return ShowTexts(options.texts, call.standardInput, form, call.out, call.err);
    if (given.size() > 1) {
        call.err << "quwei: " << kCodeOptions[given[0]].name << " and " << kCodeOptions[given[1]].name
                 << " were both given: show takes one code, or TEXT\n";
        return kExitUsage;
    }
    // Exactly one code is left here: none and several have both returned above.
    const std::size_t i = given.front();
    if (!options.texts.empty())
        return MisplacedOperands(kCodeOptions[i], options.codes[i], options.texts, call.err);
    return ShowCode(kCodeOptions[i].notation, options.codes[i], form, call.out, call.err);
}

Action AddShow(Options& add)
{
    // Shared, because the action runs after AddShow has returned. The lambda holds a copy of the
    // pointer, which keeps alive the fields the parser was told to fill.
    const auto options = std::make_shared<ShowOptions>();
    add.Footer("Takes " + ShowTakes() + ".");
    add.Flag("--all", options->all, "every code of each character, labelled, a block each");
    add.Add("TEXT", options->texts, "the characters to show, each TEXT in turn; none or -, standard input");
    // Each option gets the slot of its own index for its value, the link that RunShow relies on to
    // find the notation again.
    for (std::size_t i = 0; i < kCodeOptions.size(); ++i)
        options->codeOptions[i] = add.Add(kCodeOptions[i].name, options->codes[i], kCodeOptions[i].help, "CODE");
    Search& search = options->search;
    add.Add("--pinyin", search.pinyin,
            "the characters with this reading: zhōng, zhong1 or zhong for any tone; ü as ü, v or u:", "SYLLABLE");
    add.Add("--radical", search.radical,
            "the characters under this radical: its number (30, 120' for a simplified form), ⼝ or 口", "RADICAL");
    add.Add("--strokes", search.strokes, "the characters of this many strokes; with --radical, beyond it", "N");
    add.Add("--telegraph", search.telegraph,
            "the characters of this telegraph code (中文电码), the mainland's or Taiwan's, as 1728", "CODE");
    options->charsetOption = add.Charset(options->charset, std::string("where ") + kLookUps +
                                                               " look: gb2312 (the default) in 区位码 order, or cp936 in "
                                                               "byte order");
    return {[options](const Call& call) { return RunShow(*options, call); }, {}};
}

} // namespace

const Command kShowCommand{"show",
                           "each character of TEXT, or of standard input, with its 区位码, 国标码, 内码 and every "
                           "other code; or the character of a code",
                           &AddShow};

} // namespace quwei::cli
