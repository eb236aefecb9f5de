// SPDX-License-Identifier: MIT
#pragma once

#include "cli/command.h"

// `quwei encode`: UTF-8 text written in another encoding, each character the encoding lacks
// replaced or lost as asked, and every replacement and loss reported where it stands.
namespace quwei::cli {

extern const Command kEncodeCommand;

} // namespace quwei::cli
