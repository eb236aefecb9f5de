// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "encode/encoder.h"

// OpenCC's conversion of whole phrases, behind its C interface.
namespace quwei::encode {

class Phrases {
public:
    // Throws std::runtime_error when OpenCC cannot open the configuration.
    explicit Phrases(const char* configuration);
    ~Phrases();
    Phrases(const Phrases&) = delete;
    Phrases& operator=(const Phrases&) = delete;

    // The UTF-8 text converted. Throws std::runtime_error when OpenCC fails.
    std::string Convert(std::string_view utf8);

private:
    void* opencc_;
};

} // namespace quwei::encode
