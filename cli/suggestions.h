// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/description.h"

// The forms a message suggests writing instead of a character that a set lacks.
namespace quwei::cli {

// "; GB 2312 has 号 (区位码 2637), ...": each form with its 区位码 where it has one; empty for none.
inline std::string SuggestionText(std::string_view set, const std::vector<character::Variant>& forms)
{
    std::string text;
    for (const character::Variant& form : forms) {
        text += (text.empty() ? "; " + std::string(set) + " has " : ", ") + form.utf8;
        if (form.quwei)
            text += " (区位码 " + *form.quwei + ")";
    }
    return text;
}

// [{"char": "号", "quwei": "2637"}], the 区位码 null where there is none.
inline nlohmann::ordered_json SuggestionsJson(const std::vector<character::Variant>& forms)
{
    nlohmann::ordered_json suggestions = nlohmann::ordered_json::array();
    for (const character::Variant& form : forms)
        suggestions.push_back({{"char", form.utf8}, {"quwei", form.quwei ? nlohmann::ordered_json(*form.quwei) : nullptr}});
    return suggestions;
}

} // namespace quwei::cli
