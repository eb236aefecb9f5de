// SPDX-License-Identifier: MIT
#include "phrases.h"

#include <memory>
#include <stdexcept>

#include "libopencc.h"

namespace quwei::encode {
namespace {

// Converts UTF-8 text through one OpenCC handle, opened by the constructor and closed by the
// destructor. Convert cuts the text at its NULs, passes each run to the library and joins the
// results. Failures become a std::runtime_error that ends with OpenCC's own message.
std::runtime_error OpenCcFailed(const std::string& what)
{
    return std::runtime_error(what + ": " + LibOpenCc::Get().opencc_error());
}

// opencc_open reports failure as -1 cast to the handle type, not as null, so a null test would
// miss it.
const opencc_t kNotOpened = reinterpret_cast<opencc_t>(-1);

} // namespace

Phrases::Phrases(const char* configuration) : opencc_(LibOpenCc::Get().opencc_open(configuration))
{
    // Throwing here keeps the destructor from running, so opencc_close never gets the -1 handle.
    if (opencc_ == kNotOpened)
        throw OpenCcFailed(std::string("cannot open OpenCC's ") + configuration);
}

Phrases::~Phrases() { LibOpenCc::Get().opencc_close(opencc_); }

std::string Phrases::Convert(std::string_view utf8)
{
    // OpenCC takes C strings: a NUL ends its input, so each run between NULs goes on its own.
    std::string converted;
    // The bound is <= so that the step past the end stops the loop: for "ab", NUL, "c" (size 4),
    // start goes 0, 3, 5. Empty text takes one pass and adds nothing.
    for (std::size_t start = 0; start <= utf8.size();) {
        const std::size_t end = std::min(utf8.find('\0', start), utf8.size());
        if (end > start) {
            const std::string run(utf8.substr(start, end - start));
            const LibOpenCc& opencc = LibOpenCc::Get();
            // The result is OpenCC's allocation, so its own free function releases it, also when
            // the append throws.
            const std::unique_ptr<char, void (*)(char*)> text(opencc.opencc_convert_utf8(opencc_, run.c_str(), run.size()),
                                                               opencc.opencc_convert_utf8_free);
            if (!text)
                throw OpenCcFailed("OpenCC could not convert the text");
            converted += text.get();
        }
        if (end < utf8.size())
            converted += '\0';
        start = end + 1;
    }
    return converted;
}

} // namespace quwei::encode
