// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <span>
#include <string>

#include "conversion/fieldset.h"

namespace quwei::testing_support {

// What is wrong with fields that a conversion says it filled: the sources must be as they
// were and every other field must describe one and the same cell, in its written form.
std::optional<std::string> FaultInFilledFields(const FieldTexts& before, const FieldTexts& after,
                                               std::span<const Field> sources);

// What is wrong after one run of a conversion whose outcome is not known: either at most one
// message was shown and nothing was written, or no message was shown and the fields were filled.
std::optional<std::string> FaultAfterConversion(const FieldTexts& before, const FieldTexts& after,
                                                std::span<const Field> sources);

} // namespace quwei::testing_support
