// SPDX-License-Identifier: MIT
#include "cli/show.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/gb2312.h"
#include "cli/quwei.h"
#include "codepage/codepage.h"
#include "conversion/fillfields.h"
#include "conversion/grid.h"
#include "conversion/runtime.h"

namespace quwei::cli {
namespace {

using Json = nlohmann::ordered_json;

std::string Hex(std::string_view bytes, const char* separator)
{
    std::string text;
    for (char byte : bytes) {
        if (!text.empty())
            text += separator;
        text += IntToHex(static_cast<unsigned char>(byte), 2);
    }
    return text;
}

// Row or cell, 1 to 94, in two decimal digits.
std::string TwoDigits(int value) { return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}; }

// The length of the UTF-8 sequence that starts with `lead`, in valid text.
std::size_t SequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

char32_t CodePoint(std::string_view sequence)
{
    static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t value = static_cast<unsigned char>(sequence[0]) & kLeadMask[sequence.size()];
    for (std::size_t i = 1; i < sequence.size(); ++i)
        value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3F);
    return value;
}

std::string CodePointName(char32_t value)
{
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(value));
    return name;
}

// What a terminal line may show of the character: control characters show as nothing.
std::string Printable(std::string_view character, char32_t value)
{
    return value < 0x20 || (value >= 0x7F && value < 0xA0) ? std::string() : std::string(character);
}

bool IsGridByte(unsigned char byte) { return byte > kEucOffset && byte <= kEucOffset + kGridSide; }

struct Identity {
    std::string character; // UTF-8
    char32_t codePoint;
};

Json IdentityJson(const Identity& id)
{
    return Json{{"char", id.character}, {"codepoint", CodePointName(id.codePoint)},
                {"utf8", Hex(id.character, " ")}};
}

std::string IdentityLine(const Identity& id)
{
    return Printable(id.character, id.codePoint) + "  " + CodePointName(id.codePoint) + "  UTF-8 " +
           Hex(id.character, " ");
}

void PrintCell(Cell cell, const Identity& id, bool json, std::ostream& out)
{
    FieldTexts fields;
    FillFields(fields, (cell.row - 1) * kGridSide + (cell.cell - 1), cell, {});
    const auto field = [&](Field f) { return fields.texts[Index(f)]; };
    const std::string quwei = TwoDigits(cell.row) + TwoDigits(cell.cell);
    const std::string guobiao = Hex(std::string{static_cast<char>(cell.row + 0x20), static_cast<char>(cell.cell + 0x20)}, "");
    const std::string neima = field(Field::Edit4) + field(Field::Edit3);
    const bool assigned = IsAssigned(cell);
    if (json) {
        Json object = IdentityJson(id);
        object.update(Json{{"gb2312", true},          {"assigned", assigned},
                           {"quwei", quwei},          {"guobiao", guobiao},
                           {"neima", neima},          {"row", field(Field::Edit1)},
                           {"cell", field(Field::Edit2)}, {"decimal", field(Field::Edit7)},
                           {"letters", field(Field::Edit5)}});
        out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        return;
    }
    out << Printable(id.character, id.codePoint) << "  区位码 " << quwei << "  国标码 " << guobiao << "  内码 "
        << neima << "  区位组 " << field(Field::Edit1) << ' ' << field(Field::Edit2) << "  顺序 "
        << field(Field::Edit7) << ' ' << field(Field::Edit5) << "  " << CodePointName(id.codePoint) << "  UTF-8 "
        << Hex(id.character, " ") << (assigned ? "" : "  (a cell GB 2312 leaves empty)") << '\n';
}

// Gives whether the character is in GB 2312.
bool ShowCharacter(std::string_view character, bool json, std::ostream& out)
{
    const Identity id{std::string(character), CodePoint(character)};
    const std::string bytes = codepage::ToCp936(character).value_or("?");
    const bool inCodePage = bytes != "?" || id.codePoint == U'?';
    if (bytes.size() == 2 && IsGridByte(static_cast<unsigned char>(bytes[0])) &&
        IsGridByte(static_cast<unsigned char>(bytes[1]))) {
        PrintCell({static_cast<std::uint8_t>(static_cast<unsigned char>(bytes[0]) - kEucOffset),
                   static_cast<std::uint8_t>(static_cast<unsigned char>(bytes[1]) - kEucOffset)},
                  id, json, out);
        return true;
    }
    if (json) {
        Json object = IdentityJson(id);
        object.update(Json{{"gb2312", false}, {"cp936", inCodePage ? Json(Hex(bytes, "")) : Json(nullptr)}});
        out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    } else if (inCodePage) {
        out << IdentityLine(id) << "  not in GB 2312; code page 936 (GBK) bytes " << Hex(bytes, " ") << '\n';
    } else {
        out << IdentityLine(id) << "  not in code page 936\n";
    }
    return false;
}

// Two numbers of two digits each, as in 1601 or B0A1.
std::optional<std::pair<int, int>> ReadPairs(std::string_view value, int base)
{
    unsigned number = 0;
    const char* const last = value.data() + value.size();
    const auto [end, error] = std::from_chars(value.data(), last, number, base);
    if (value.size() != 4 || error != std::errc{} || end != last)
        return std::nullopt;
    const unsigned perPair = static_cast<unsigned>(base * base);
    return std::pair{static_cast<int>(number / perPair), static_cast<int>(number % perPair)};
}

struct NotationForm {
    const char* option;
    int base;
    int offset; // what the notation adds to row and cell
    const char* form;
};

NotationForm FormOf(Notation notation)
{
    switch (notation) {
    case Notation::Quwei:
        return {"--quwei", 10, 0, "four decimal digits, row and cell from 01 to 94, as 1601"};
    case Notation::Guobiao:
        return {"--guobiao", 16, 0x20, "four hexadecimal digits, two bytes from 21 to 7E, as 3021"};
    case Notation::Neima:
        break;
    }
    return {"--neima", 16, kEucOffset, "four hexadecimal digits, two bytes from A1 to FE, as B0A1"};
}

} // namespace

int ShowText(std::string_view utf8, bool json, std::ostream& out)
{
    bool allInGrid = true;
    while (!utf8.empty()) {
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(utf8[0])), utf8.size());
        allInGrid = ShowCharacter(utf8.substr(0, length), json, out) && allInGrid;
        utf8.remove_prefix(length);
    }
    return allInGrid ? kExitFilled : kExitNoCell;
}

int ShowCode(Notation notation, std::string_view value, bool json, std::ostream& out, std::ostream& err)
{
    const NotationForm form = FormOf(notation);
    const std::optional<std::pair<int, int>> pair = ReadPairs(value, form.base);
    if (!pair) {
        err << "quwei: " << form.option << " takes " << form.form << '\n';
        return kExitUsage;
    }
    const int row = pair->first - form.offset;
    const int cell = pair->second - form.offset;
    if (row < 1 || row > kGridSide || cell < 1 || cell > kGridSide) {
        err << "quwei: " << value << " names no cell of the grid: " << form.option << " takes " << form.form
            << '\n';
        return kExitNoCell;
    }
    const Cell found{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(cell)};
    const std::string character = codepage::FromCp936(
        std::string{static_cast<char>(row + kEucOffset), static_cast<char>(cell + kEucOffset)});
    PrintCell(found, {character, CodePoint(character)}, json, out);
    return kExitFilled;
}

} // namespace quwei::cli
