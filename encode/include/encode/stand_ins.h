// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// The stand-ins a person writes for a sign the target encoding lacks, each with why it is the one
// to choose. A sign may have more than one: the first the target holds is taken.
namespace quwei::encode {

struct StandIn {
    char32_t c;
    std::string_view written; // UTF-8
    std::string_view reason;
};

inline constexpr std::array<StandIn, 25> kStandIns{{
    {U'\u00A5', "\uFFE5",
     "the yen and yuan sign: the Chinese sets have only its full-width form, and GB 18030's four bytes for it "
     "print as \"0 6\" on a GBK printer"},
    {U'\u00A2', "\uFFE0", "the cent sign: the Chinese sets have only its full-width form"},
    {U'\u00A3', "\uFFE1", "the pound sign: the Chinese sets have only its full-width form"},
    {U'\u00AC', "\uFFE2", "the not sign: its full-width form, where the set has one"},
    {U'\u00A6', "\uFFE4", "the broken bar: its full-width form, where the set has one"},
    {U'\u20AC', "EUR", "the euro sign, which GB 2312 lacks: its currency code says the same in ASCII"},
    {U'\u00A0', " ", "the no-break space only forbids a line break: a plain space reads the same"},
    {U'\u2002', " ", "the en space: a plain space"},
    {U'\u2003', "\u3000", "the em space is as wide as a hanzi: the ideographic space"},
    {U'\u2009', " ", "the thin space: a plain space"},
    {U'\u202F', " ", "the narrow no-break space: a plain space"},
    {U'\u2010', "-", "the hyphen: ASCII's hyphen-minus, as typewriters wrote it"},
    {U'\u2011', "-", "the no-break hyphen: ASCII's hyphen-minus"},
    {U'\u2012', "-", "the figure dash: ASCII's hyphen-minus"},
    {U'\u2013', "-", "the en dash, which GB 2312 lacks: ASCII's hyphen-minus, as typewriters wrote it"},
    {U'\u2015', "\u2014", "the horizontal bar: the dash at A1AA, which some tables read as U+2015"},
    {U'\u30FB', "\u00B7", "the katakana middle dot: the middle dot at A1A4, which some tables read as U+30FB"},
    {U'\u2027', "\u00B7", "the hyphenation point, Big5's middle dot: the middle dot of the GB sets"},
    {U'\u2022', "\u00B7", "the bullet, which the Chinese sets lack: the middle dot"},
    {U'\u301C', "\uFF5E", "the wave dash of Japanese text: the full-width tilde of the Chinese sets"},
    {U'\u2E3A', "\u2014\u2014", "the two-em dash: two em dashes, as Chinese text writes its dash"},
    {U'\u22EF', "\u2026", "the midline ellipsis, which the GB sets lack: the ellipsis"},
    {U'\u2122', "TM", "the trade mark sign: its letters in ASCII"},
    {U'\u00A9', "(C)", "the copyright sign: the letter in brackets, as ASCII text writes it"},
    {U'\u00AE', "(R)", "the registered sign: the letter in brackets, as ASCII text writes it"},
}};

// Every row is filled: an array longer than its rows would hold empty ones.
static_assert(std::ranges::none_of(kStandIns, [](const StandIn& standIn) { return standIn.reason.empty(); }));

} // namespace quwei::encode
