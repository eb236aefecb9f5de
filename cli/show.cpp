// SPDX-License-Identifier: MIT
#include "cli/show.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/quwei.h"
#include "codepage/charset.h"
#include "codepage/codepage.h"
#include "codepage/utf8.h"
#include "conversion/fillfields.h"
#include "conversion/grid.h"

namespace quwei::cli {
namespace {

using Json = nlohmann::ordered_json;

// Row or cell, 1 to 94, in two decimal digits.
std::string TwoDigits(int value) { return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)}; }

struct Identity {
    char32_t codePoint;
    std::string_view character; // UTF-8
};

void PrintJson(std::ostream& out, const Json& object)
{
    out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

Json IdentityJson(const Identity& id)
{
    return Json{{"char", id.character}, {"codepoint", CodePointName(id.codePoint)},
                {"utf8", Hex(id.character, " ")}};
}

std::string IdentityLine(const Identity& id)
{
    return Visible(id.codePoint, id.character) + "  " + CodePointName(id.codePoint) + "  UTF-8 " +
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
    const bool assigned = codepage::IsAssigned(cell);
    if (json) {
        Json object = IdentityJson(id);
        object.update(Json{{"gb2312", true},          {"assigned", assigned},
                           {"quwei", quwei},          {"guobiao", guobiao},
                           {"neima", neima},          {"row", field(Field::Edit1)},
                           {"cell", field(Field::Edit2)}, {"decimal", field(Field::Edit7)},
                           {"letters", field(Field::Edit5)}});
        PrintJson(out, object);
        return;
    }
    out << Visible(id.codePoint, id.character) << "  区位码 " << quwei << "  国标码 " << guobiao << "  内码 "
        << neima << "  区位组 " << field(Field::Edit1) << ' ' << field(Field::Edit2) << "  顺序 "
        << field(Field::Edit7) << ' ' << field(Field::Edit5) << "  " << CodePointName(id.codePoint) << "  UTF-8 "
        << Hex(id.character, " ") << (assigned ? "" : "  (a cell GB 2312 leaves empty)") << '\n';
}

// Gives whether the character is ASCII or has a cell of the grid.
bool ShowCharacter(const Identity& id, bool json, std::ostream& out)
{
    const codepage::Placement placement = codepage::PlaceOf(id.codePoint);
    if (placement.cell) {
        PrintCell(*placement.cell, id, json, out);
        return true;
    }
    const bool outside = placement.place == codepage::Place::Outside;
    if (json) {
        Json object = IdentityJson(id);
        object.update(Json{{"gb2312", false}, {"cp936", outside ? Json(nullptr) : Json(Hex(placement.bytes, ""))}});
        PrintJson(out, object);
    } else if (placement.place == codepage::Place::Ascii) {
        out << IdentityLine(id) << "  ASCII, no cell of the grid; one byte " << Hex(placement.bytes, "")
            << " in GB 2312 and code page 936\n";
    } else if (outside) {
        out << IdentityLine(id) << "  not in code page 936\n";
    } else {
        out << IdentityLine(id) << "  not in GB 2312; code page 936 (GBK) bytes " << Hex(placement.bytes, " ")
            << '\n';
    }
    return placement.place == codepage::Place::Ascii;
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

int ShowText(const Input& input, std::string_view name, bool json, std::ostream& out, std::ostream& err)
{
    bool allInGrid = true;
    // Lines go out as each piece is read, so that a pipe sees them at once.
    const auto readAndFlush = [&](char* into, std::size_t capacity) {
        out.flush();
        return input(into, capacity);
    };
    const codepage::Utf8End end = codepage::ForEachCharacter(readAndFlush, [&](char32_t c, std::string_view utf8) {
        allInGrid = ShowCharacter({c, utf8}, json, out) && allInGrid;
    });
    out.flush();
    switch (end.kind) {
    case codepage::Utf8End::Kind::Done:
        break;
    case codepage::Utf8End::Kind::Invalid:
        err << "quwei: " << name << " is not valid UTF-8 at byte " << end.offset + 1 << " (counted from 1)\n";
        return kExitUsage;
    case codepage::Utf8End::Kind::ReadFailed:
        err << "quwei: cannot read " << name << ": " << std::strerror(end.error) << '\n';
        return kExitFailure;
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
    UChar32 codePoint = 0;
    U8_GET_UNSAFE(character.data(), 0, codePoint);
    PrintCell(found, {static_cast<char32_t>(codePoint), character}, json, out);
    return kExitFilled;
}

} // namespace quwei::cli
