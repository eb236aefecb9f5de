// SPDX-License-Identifier: MIT
#include "chart.h"

#include <array>
#include <memory>
#include <ostream>
#include <string>

#include "character/codes.h"
#include "character/description.h"
#include "cli/failures.h"
#include "cli/text.h"
#include "codepage/charset.h"
#include "codepage/codepage.h"
#include "conversion/grid.h"
#include "conversion/regions.h"
#include "conversion/runtime.h"
#include "whole_file.h"

namespace quwei::cli {
namespace {

// How the chart shows a region of the grid, in the order of the legend.
struct Legend {
    // Indexes the counts of WriteChart and, through KeyOf, names the cells' data-region attribute,
    // so one value ties a colour, a legend line and the cells together.
    Region region;
    // Written into the page as it stands, so it must hold no HTML markup.
    const char* label;
    // A CSS colour, used both for the cells' background and for the legend's square.
    const char* colour;
};

// The order here is that of the legend alone; counts are looked up by the region's value. A region
// without an entry would still appear in the tables, but with no colour and no legend line.
constexpr std::array<Legend, 5> kLegend{{
    {Region::Gb2312Symbols, "符号 symbols (rows 1–9)", "#dbeafe"},
    {Region::Gb2312Level1, "一级汉字 level 1 hanzi (rows 16–55)", "#dcfce7"},
    {Region::Gb2312Level2, "二级汉字 level 2 hanzi (rows 56–87)", "#fef3c7"},
    {Region::GbkAddition, "GBK 在空位中的补充 GBK additions in empty cells", "#fce7f3"},
    {Region::PrivateUse, "空位，私用区 empty, private use", "#f3f4f6"},
}};

// A cell's place in the grid does not settle its region: whether its character is private use
// counts too. The qualified name is needed because this function hides the one in quwei from
// ordinary lookup.
Region RegionOf(Cell cell, char32_t c) { return quwei::RegionOf(PartOf(cell), codepage::IsPrivateUse(c)); }

// Ends inside the open style element, so that WriteChart can add a background rule for each region
// before kPrint closes it. The selector private-use must match what KeyOf gives for that region,
// or its paler text is lost.
const char* const kHead = R"(<!DOCTYPE html>
<html lang="zh-CN">
<head>
<meta charset="utf-8">
<title>GB 2312 区位码表 · code chart</title>
<style>
body { font-family: "WenQuanYi Micro Hei", "Noto Sans CJK SC", sans-serif; margin: 16px; color: #111; }
h1 { font-size: 20px; margin: 0 0 8px; }
.legend { display: flex; flex-wrap: wrap; gap: 6px 16px; margin: 0 0 16px; padding: 0; list-style: none; font-size: 13px; }
.legend li::before { content: ""; display: inline-block; width: 14px; height: 14px; margin-right: 6px;
  vertical-align: -2px; border: 1px solid #9ca3af; background: var(--colour); }
table.qu { border-collapse: collapse; margin: 0 16px 16px 0; display: inline-table; vertical-align: top;
  break-inside: avoid; page-break-inside: avoid; }
table.qu caption, table.qu thead th { font-size: 13px; font-weight: bold; text-align: left; padding: 2px 0; }
table.qu th.units { font-weight: normal; color: #6b7280; text-align: center; font-size: 10px; }
table.qu th.tens { font-weight: normal; color: #6b7280; font-size: 10px; padding-right: 3px; text-align: right; }
td { width: 26px; height: 26px; padding: 0; border: 1px solid #d1d5db; text-align: center; font-size: 18px; }
td.none { border-color: transparent; }
td[data-region="private-use"] { color: #c4c8cf; }
)";

// Browsers may drop backgrounds when printing, which would lose the regions, hence the exact
// colour adjustment. Ten cells of 6.5 mm make 65 mm, so two tables fit side by side in the 186 mm
// that the margins leave of A4's 210.
const char* const kPrint = R"(@page { size: A4; margin: 12mm; }
@media print {
  body { margin: 0; }
  table.qu { margin: 0 6mm 5mm 0; }
  table.qu thead { display: table-header-group; }
  td { width: 6.5mm; height: 6.5mm; font-size: 12pt; }
  * { -webkit-print-color-adjust: exact; print-color-adjust: exact; }
}
</style>
</head>
<body>
<h1>GB 2312 区位码表 · code chart</h1>
)";

// Text for an attribute's value in double quotes.
std::string Escaped(std::string_view text)
{
    // Goes byte by byte, which leaves UTF-8 whole: the bytes of a character beyond ASCII are all
    // 0x80 or above and match no case. Each input byte is looked at once, so the & of an added
    // entity is not escaped again: a<b becomes a&lt;b.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// What the title adds of Unihan: the first reading and the definition.
std::string FactsText(const dictionary::Facts& facts)
{
    // Each part brings its own leading separator, so the caller appends the result directly; with
    // neither reading nor definition it is empty and the title ends at the code point.
    std::string text;
    if (!facts.pinyin.empty())
        text += " · " + facts.pinyin.front();
    if (!facts.definition.empty())
        text += " · " + Escaped(facts.definition);
    return text;
}

// Writes one row as a table of its own. The characters must be the whole grid in sequence order,
// since a cell's character is found by its sequence number.
void WriteRow(std::ostream& out, int row, const std::vector<codepage::GridCharacter>& characters)
{
    // The first byte of the internal code is the row plus the offset, the same for the whole row:
    // row 16 gives B0xx.
    out << "<table class=\"qu\" id=\"qu" << TwoDecimalDigits(row) << "\">\n<thead><tr><th colspan=\"11\">第 "
        << TwoDecimalDigits(row) << " 区 · row " << row << " · 内码 " << IntToHex(static_cast<std::uint32_t>(row + kEucOffset), 2)
        << "xx</th></tr>\n<tr><th></th>";
    for (int units = 0; units < 10; ++units)
        out << "<th class=\"units\">" << units << "</th>";
    out << "</tr></thead>\n<tbody>\n";
    // The usual layout of a 区位码 chart: 位 tens down, units across; 位 00 and 95 to 99 stay blank.
    for (int tens = 0; tens < 10; ++tens) {
        out << "<tr><th class=\"tens\">" << tens << "</th>";
        for (int units = 0; units < 10; ++units) {
            // Ten by ten places hold the 94 cells and six blanks: tens 1 and units 0 is cell 10,
            // while tens 9 and units 5 gives 95 and is left blank.
            const int column = tens * 10 + units;
            if (column < 1 || column > kGridSide) {
                out << "<td class=\"none\"></td>";
                continue;
            }
            // Row and column are at most 94 here, so the narrowing loses nothing.
            const Cell cell{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
            // Rows follow one another in the sequence: row 16, cell 01 is 15 * 94 + 0 = 1410.
            const auto n = static_cast<std::size_t>(SequenceOf(cell));
            const char32_t c = characters[n].c;
            const std::string quwei = TwoDecimalDigits(row) + TwoDecimalDigits(column);
            const std::string neima = Hex(BytesOf(cell, kEucOffset), "");
            // No cell of the grid holds one of HTML's own characters (& < > "): they are ASCII.
            out << "<td data-quwei=\"" << quwei << "\" data-region=\"" << KeyOf(RegionOf(cell, c)) << "\" title=\"区位码 "
                << quwei << " · 内码 " << neima << " · " << CodePointName(c)
                << FactsText(character::Describe(c, characters[n].utf8).facts) << "\">" << characters[n].utf8
                << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</tbody>\n</table>\n";
}

} // namespace

void WriteChart(std::ostream& out)
{
    // Fetched once and shared by the counting and all the tables.
    const std::vector<codepage::GridCharacter> characters = codepage::GridCharacters();
    // The order of the next writes matters: the head leaves the style sheet open, the region rules
    // go into it, and kPrint closes it and opens the body.
    out << kHead;
    for (const Legend& legend : kLegend)
        out << "td[data-region=\"" << KeyOf(legend.region) << "\"] { background: " << legend.colour << "; }\n";
    out << kPrint << "<ul class=\"legend\">\n";
    // The legend stands above the tables but shows totals, so the whole grid is counted before any
    // table is written.
    std::array<int, kRegionCount> counts{};
    // The index is the sequence number, from which CellOf gives the cell back.
    for (std::size_t n = 0; n < characters.size(); ++n)
        ++counts[static_cast<std::size_t>(RegionOf(CellOf(static_cast<std::int32_t>(n)), characters[n].c))];
    for (const Legend& legend : kLegend)
        out << "<li style=\"--colour: " << legend.colour << "\">" << legend.label << " · "
            << counts[static_cast<std::size_t>(legend.region)] << "</li>\n";
    out << "</ul>\n";
    for (int row = 1; row <= kGridSide; ++row)
        WriteRow(out, row, characters);
    out << "</body>\n</html>\n";
}

namespace {

// The chart goes to `file` whole or not at all.
int WriteChartTo(const std::string& file, std::ostream& out, std::ostream& err)
{
    // Gives an exit code, so that writing to the stream and writing to a file end the same way.
    const auto write = [](std::ostream& page) {
        WriteChart(page);
        return kExitFilled;
    };
    // Without the option the name stays empty, which means standard output just as - does.
    if (file.empty() || file == "-")
        return write(out);
    return WriteWhole(file, write, err);
}

Action AddChart(Options& add)
{
    // The parser fills the name after this function has returned, and the action reads it later
    // still; the shared pointer held by the action keeps it alive until then.
    const auto file = std::make_shared<std::string>();
    add.Add("-o,--output", *file, "write the page to FILE instead of standard output", "FILE");
    return {[file](const Call& call) { return WriteChartTo(*file, call.out, call.err); }, {}};
}

} // namespace

// A constant at namespace scope is private to its source file unless declared extern first, which
// the header does.
const Command kChartCommand{"chart",
                            "the whole 94 x 94 grid as one self-contained HTML page, to look at in a browser and "
                            "to print on A4",
                            &AddChart};

} // namespace quwei::cli
