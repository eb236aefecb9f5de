// SPDX-License-Identifier: MIT
#include "cli/check.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/description.h"
#include "cli/failures.h"
#include "codepage/utf8.h"
#include "suggestions.h"

namespace quwei::cli {
namespace {

using Json = nlohmann::ordered_json;

// Where a character stands. Line and column start at 1, and the column counts characters, not
// bytes: in a啊b the b is at column 3.
struct Position {
    std::size_t file; // index into the names
    std::uint64_t line;
    std::uint64_t column;
};

// One distinct character the set does not hold, with its first place and its occurrences over all
// the inputs.
struct Lacking {
    char32_t c;
    std::string utf8;
    Position first;
    std::uint64_t count;
};

// The characters the set lacks, in the order first seen.
class Findings {
public:
    void Add(char32_t c, std::string_view utf8, const Position& at)
    {
        // The size before the append is the index the new entry will get. For a character already
        // known, try_emplace leaves the map alone and gives the index stored earlier.
        const auto [found, isNew] = index_.try_emplace(c, list_.size());
        // Only the first sighting stores a position; later ones leave it as it is. The count
        // starts at 0 because the line below counts the first sighting like the rest: seen three
        // times, a character ends at 3.
        if (isNew)
            list_.push_back({c, std::string(utf8), at, 0});
        ++list_[found->second].count;
    }
    const std::vector<Lacking>& List() const { return list_; }

private:
    // Holds indexes and not pointers, since the list moves its entries when it grows.
    std::unordered_map<char32_t, std::size_t> index_;
    std::vector<Lacking> list_;
};

// The key is the fixed word for JSON, the text the wording for people.
struct Reason {
    const char* key;
    std::string text;
};

// Expects a character that GB 2312 lacks; the place in code page 936 then decides the reason.
Reason ReasonFor(char32_t c)
{
    const codepage::Placement placement = codepage::PlaceOf(c);
    // Built ahead of the switch because three of the reasons end with it.
    const std::string bytes = "code page 936 bytes " + Hex(placement.bytes, " ");
    switch (placement.place) {
    case codepage::Place::Outside:
        return {"outside-cp936", "outside code page 936"};
    case codepage::Place::GbkOnly:
        return {"gbk-only", "a GBK-only character, " + bytes};
    // An empty cell needs a further question, whether its character is private use or a GBK
    // addition, so this case leaves the switch for the tests below.
    case codepage::Place::EmptyCell:
        break;
    case codepage::Place::Ascii:
    case codepage::Place::AssignedCell:
        return {"held", "in GB 2312"}; // not reached: GB 2312 holds these
    }
    if (codepage::IsPrivateUse(c))
        return {"empty-cell-private-use", "a cell GB 2312 leaves empty, private use, " + bytes};
    return {"empty-cell-gbk", "a cell GB 2312 leaves empty, filled by GBK, " + bytes};
}

// Writes one finding as one line, either a JSON object or text starting with file:line:column.
void Print(const Lacking& lacking, const std::string& file, bool json, std::ostream& out)
{
    const Reason reason = ReasonFor(lacking.c);
    const std::vector<character::Variant> forms = character::Gb2312Forms(lacking.c);
    if (json) {
        const Json object{{"file", file},
                          {"line", lacking.first.line},
                          {"column", lacking.first.column},
                          {"char", lacking.utf8},
                          {"codepoint", CodePointName(lacking.c)},
                          {"count", lacking.count},
                          {"reason", reason.key},
                          {"suggestions", SuggestionsJson(forms)}};
        // Compact output keeps each object on one line. The replace handler puts U+FFFD for bytes
        // that are not UTF-8, as a file name may have, where the default handler would throw.
        out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        return;
    }
    out << file << ':' << lacking.first.line << ':' << lacking.first.column << ": "
        << Visible(lacking.c, lacking.utf8) << ' ' << CodePointName(lacking.c) << ", "
        << (lacking.count == 1 ? std::string("once") : std::to_string(lacking.count) + " times") << ": "
        << reason.text << SuggestionText(codepage::TitleOf(codepage::Charset::Gb2312), forms) << '\n';
}

} // namespace

int Check(std::span<const std::string> files, codepage::Charset charset, bool json, const Input& standardInput,
          std::ostream& out, std::ostream& err)
{
    // A span owns nothing, so the default list is static and outlives the view of it.
    static const std::vector<std::string> kStandardInput{"-"};
    const std::span<const std::string> names = files.empty() ? std::span(kStandardInput) : files;
    // Built once, since every character of every input is looked up in it.
    const codepage::Repertoire repertoire(charset);
    // Shared by all the inputs: a character found in two files is printed once, at its place in
    // the earlier one, with both counts added.
    Findings findings;
    std::uint64_t characters = 0;
    // The code of an input that could not be checked, which the others do not change.
    std::optional<int> code;
    std::size_t unchecked = 0;

    for (std::size_t f = 0; f < names.size(); ++f) {
        const std::string& name = names[f];
        const FileInput file(name, standardInput);
        // An input that cannot be opened does not stop the run; the next ones are still checked.
        if (!file.Opened()) {
            code = CannotRead(err, name, errno);
            ++unchecked;
            continue;
        }
        Position at{f, 1, 1};
        // The position is captured by reference and moved on only after the character has been
        // looked up, so a finding gets the place of the character itself and not of the one after
        // it.
        const codepage::Utf8End end = codepage::ForEachCharacter(file.Read(), [&](char32_t c, std::string_view utf8) {
            ++characters;
            if (!repertoire.Holds(c))
                findings.Add(c, utf8, at);
            // The newline counts as the last character of its line; what follows it starts at
            // column 1 of the next.
            if (c == U'\n') {
                ++at.line;
                at.column = 1;
            } else {
                ++at.column;
            }
        });
        // What was read before the bad bytes or the failed read stays counted, and its findings
        // are still printed. A later failure replaces the code of an earlier one.
        if (end.kind == codepage::Utf8End::Kind::Invalid)
            code = NotValidUtf8(err, InputName(name), end.offset);
        else if (end.kind == codepage::Utf8End::Kind::ReadFailed)
            code = CannotRead(err, InputName(name), end.error);
        unchecked += end.kind == codepage::Utf8End::Kind::Done ? 0 : 1;
    }

    // Sums the counts while printing: two characters found 3 times and 2 times give 2 distinct, 5
    // in all.
    std::uint64_t occurrences = 0;
    for (const Lacking& lacking : findings.List()) {
        Print(lacking, names[lacking.first.file], json, out);
        occurrences += lacking.count;
    }
    // Flushed before the summary goes to the other stream, so that the findings come first when
    // both end in one place.
    out.flush();
    err << "quwei: " << characters << (characters == 1 ? " character" : " characters") << " checked; ";
    // What could not be read is not said to be held.
    if (findings.List().empty())
        err << codepage::TitleOf(charset) << " holds every one" << (unchecked > 0 ? " read" : "");
    else
        err << findings.List().size() << " distinct not in " << codepage::TitleOf(charset) << ", " << occurrences
            << " in all";
    if (unchecked > 0)
        err << "; " << unchecked << (unchecked == 1 ? " input" : " inputs") << " not read through";
    err << '\n';
    // An input not read through outranks the findings: the code for lacking characters is given
    // only when all the inputs were read to their end.
    if (code)
        return *code;
    return findings.List().empty() ? kExitFilled : kExitNoCell;
}

namespace {

// The defaults hold unless the parser overwrites them: no files means standard input, and the set
// is GB 2312.
struct CheckOptions {
    std::vector<std::string> files;
    codepage::Charset charset = codepage::Charset::Gb2312;
};

Action AddCheck(Options& add)
{
    // Shared with the action, because the parser writes to it after this function has returned.
    const auto options = std::make_shared<CheckOptions>();
    add.Add("FILE", options->files, "the UTF-8 texts to check; none or -, standard input");
    add.Charset(options->charset, "the character set to check against: gb2312 (the default) or cp936");
    return {[options](const Call& call) {
                return Check(options->files, options->charset, call.json, call.standardInput, call.out, call.err);
            },
            {}};
}

} // namespace

const Command kCheckCommand{"check",
                            "each distinct character of the files, or of standard input, that GB 2312 lacks, at "
                            "its first place, with its count and why",
                            &AddCheck};

} // namespace quwei::cli
