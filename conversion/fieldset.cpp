// SPDX-License-Identifier: MIT
#include "conversion/fieldset.h"

namespace quwei {

// Keeps field texts in memory, indexed by field, and gathers shown messages in a list, oldest
// first.
std::string FieldTexts::Text(Field field) const { return texts[Index(field)]; }

void FieldTexts::SetText(Field field, std::string_view text) { texts[Index(field)] = text; }

void FieldTexts::ShowMessage(std::string_view text) { messages.emplace_back(text); }

} // namespace quwei
