// SPDX-License-Identifier: MIT
// `show`'s code operands (--quwei, --guobiao, --neima, --gb18030, --big5, --codepoint, --utf8):
// a value is refused exactly when it is malformed, with one line; a character found is shown, and
// each of its codes, as shown, finds it again (or, in GB 18030, the character it moved to).
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "cli/quwei.h"
#include "cli/show.h"
#include "fuzz_support.h"

namespace {

using namespace quwei;
using cli::Notation;
using fuzz::Require;

struct Key {
    Notation notation;
    const char* json; // the key of show --json that gives the code
};

constexpr std::array<Key, 7> kKeys{{
    {Notation::Quwei, "quwei"},
    {Notation::Guobiao, "guobiao"},
    {Notation::Neima, "neima"},
    {Notation::Gb18030, "gb18030"},
    {Notation::Big5, "big5"},
    {Notation::CodePoint, "codepoint"},
    {Notation::Utf8, "utf8"},
}};

constexpr std::array kForms{cli::ShowForm::Line, cli::ShowForm::All, cli::ShowForm::Json};

struct Shown {
    int code;
    std::string out;
    std::string err;
};

Shown Show(Notation notation, std::string_view value, cli::ShowForm form)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::ShowCode(notation, value, form, out, err);
    return {code, out.str(), err.str()};
}

// The code as show --json gives it, typed back as an operand: the byte notations without blanks.
std::string Operand(const Key& key, const std::string& shown)
{
    std::string operand = shown;
    if (key.notation == Notation::Gb18030 || key.notation == Notation::Big5)
        std::erase(operand, ' ');
    return operand;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const Key& key = kKeys[data[0] % kKeys.size()];
    const cli::ShowForm form = kForms[data[0] / kKeys.size() % kForms.size()];
    const std::string_view value(reinterpret_cast<const char*>(data) + 1, size - 1);

    const Shown shown = Show(key.notation, value, form);
    Require(shown.code == cli::kExitFilled || shown.code == cli::kExitUsage || shown.code == cli::kExitNoCell,
            "an exit code show does not give");
    Require(cli::IsWellFormed(key.notation, value) == (shown.code != cli::kExitUsage),
            "IsWellFormed and show disagree");
    if (shown.code != cli::kExitFilled) {
        Require(shown.out.empty(), "a refused code printed a character");
        Require(!shown.err.empty() && shown.err.find('\n') == shown.err.size() - 1, "not one line on refusal");
        return 0;
    }
    Require(fuzz::IsUtf8(shown.out), "show wrote ill-formed UTF-8");

    const Shown json = form == cli::ShowForm::Json ? shown : Show(key.notation, value, cli::ShowForm::Json);
    const nlohmann::json object = nlohmann::json::parse(json.out);
    for (const Key& other : kKeys) {
        const auto code = object.find(other.json);
        if (code == object.end() || code->is_null())
            continue;
        const Shown again = Show(other.notation, Operand(other, code->get<std::string>()), cli::ShowForm::Json);
        Require(again.code == cli::kExitFilled, "a code shown is refused");
        if (again.out == json.out)
            continue;
        // GB 18030-2022 writes the private-use points it moved as their two bytes, which read as the
        // characters they moved to: those bytes must then be that character's code too.
        Require(other.notation == Notation::Gb18030 && nlohmann::json::parse(again.out)[other.json] == *code,
                "a code shown does not find its character");
    }
    return 0;
}
