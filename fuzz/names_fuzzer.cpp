// SPDX-License-Identifier: MIT
// The archive-names reader on any bytes: libarchive's reading of them as an archive, the zip
// directory read beside it, and the judging of the names found. Every entry gets one verdict,
// each name judged is valid UTF-8, and so is each name as a line shows it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "names/archive.h"
#include "names/judge.h"

namespace {

using namespace quwei;
using fuzz::Require;

void JudgeAll(const std::vector<names::StoredName>& stored)
{
    const names::Verdict verdict = names::Judge(stored);
    Require(verdict.names.size() == stored.size() && verdict.readIn.size() == stored.size(),
            "a name has no verdict");
    for (std::size_t i = 0; i < stored.size(); ++i) {
        Require(!verdict.names[i] || fuzz::IsUtf8(*verdict.names[i]), "a name judged is ill-formed UTF-8");
        Require(verdict.names[i].has_value() == verdict.readIn[i].has_value(), "a name read in no encoding");
        Require(fuzz::IsUtf8(names::Escaped(stored[i].bytes)), "a name as shown is ill-formed UTF-8");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<names::StoredName> stored;
    try {
        for (const names::ArchiveEntry& entry : names::ListNames(names::ArchiveReader::OpenMemory(bytes)))
            stored.push_back(entry.name);
    } catch (const names::ArchiveError&) {
        // Not an archive: its lines are judged as the names of one.
        std::size_t start = 0;
        while (start <= bytes.size()) {
            const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
            stored.push_back({std::string(bytes.substr(start, end - start)), false});
            start = end + 1;
        }
    }
    JudgeAll(stored);
    return 0;
}
