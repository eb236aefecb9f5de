// SPDX-License-Identifier: MIT
#include "cli/encode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "character/description.h"
#include "cli/failures.h"
#include "cli/text.h"
#include "codepage/encodings.h"
#include "codepage/utf8.h"
#include "codepage/writer.h"
#include "encode/encoder.h"
#include "suggestions.h"
#include "whole_file.h"

namespace quwei::cli {
namespace {

using Json = nlohmann::ordered_json;
using encode::Change;

// Rewrites UTF-8 text from files or standard input in a chosen encoding and reports each
// replacement or loss on standard error. AddEncode binds the options, RunEncode settles the target
// and the output, and EncodeFiles runs one Encoder over the inputs in order. The encoder hands
// bytes to the output and events to Reporter, which later reads its totals from that same encoder.
// The table of words is indexed by Change, and its keys serve both as JSON values and as the
// choices of --missing, so renaming a key changes both.
struct ChangeWords {
    const char* key;  // in JSON, and the value of --missing that makes it
    const char* text; // after the character in a report
    const char* count; // in the summary
};

// In the order of encode::Change.
constexpr std::array<ChangeWords, encode::kChangeCount> kChangeWords{{
    {"opencc", "converted by OpenCC to", "by OpenCC"},
    {"simplified", "simplified to", "simplified"},
    {"folded", "folded to", "folded"},
    {"question", "lost, written as", "as ?"},
    {"ncr", "lost, written as", "as references"},
    {"skip", "lost, dropped", "dropped"},
    {"error", "", ""},
}};

// The index is not checked, so a new Change needs its row at the same position in the table.
const ChangeWords& WordsOf(Change change) { return kChangeWords[static_cast<std::size_t>(change)]; }

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The encodings encode writes, as --to names them: every row of the table Chinese text is written in.
std::vector<std::string> TargetNames()
{
    std::vector<std::string> names;
    for (const codepage::EncodingRow& row : codepage::kEncodings) {
        if (row.writesChinese)
            names.push_back(Lower(row.name));
    }
    return names;
}

// The name must be one that TargetNames gives, in lower case: the search result is dereferenced
// without a test for the end. Choice stores the name as it was listed there.
codepage::Encoding TargetNamed(const std::string& name)
{
    return std::ranges::find_if(codepage::kEncodings, [&](const codepage::EncodingRow& row) {
               return Lower(row.name) == name;
           })->encoding;
}

std::vector<std::string> MissingNames()
{
    std::vector<std::string> names;
    // Only the fates of a character that nothing could replace are listed; the OpenCC, simplified
    // and folded changes have options of their own.
    for (const Change change : {Change::Refused, Change::Question, Change::Reference, Change::Dropped})
        names.push_back(WordsOf(change).key);
    return names;
}

encode::Missing MissingNamed(const std::string& name)
{
    if (name == WordsOf(Change::Question).key)
        return encode::Missing::Question;
    if (name == WordsOf(Change::Reference).key)
        return encode::Missing::Ncr;
    if (name == WordsOf(Change::Dropped).key)
        return encode::Missing::Skip;
    // Reached for "error", the default, and for any name not matched above.
    return encode::Missing::Error;
}

// Text as a report shows it: each character visible, then their code points.
std::string Shown(std::string_view utf8)
{
    std::string visible;
    std::string codePoints;
    codepage::ForEachCharacter(codepage::TextReader(utf8), [&](char32_t c, std::string_view character) {
        visible += Visible(c, character);
        // The space goes before each name, so the list can follow the visible text with no further
        // separator.
        codePoints.append(1, ' ').append(CodePointName(c));
    });
    return visible + codePoints;
}

std::string CodePoints(std::string_view utf8)
{
    std::vector<std::string> names;
    codepage::ForEachCharacter(codepage::TextReader(utf8),
                               [&](char32_t c, std::string_view) { names.push_back(CodePointName(c)); });
    return Joined(names, " ");
}

// Looks at the first character alone; Line uses it to find the simplified forms of a refused
// character.
char32_t FirstCharacter(std::string_view utf8)
{
    int32_t i = 0;
    return static_cast<char32_t>(codepage::NextCharacter(utf8.data(), i, static_cast<int32_t>(utf8.size())));
}

// Prints each replacement and loss as it is made, and the summary.
class Reporter {
public:
    Reporter(encode::Encoder& encoder, codepage::Encoding target, bool json, std::ostream& err)
        : encoder_(encoder), target_(target), json_(json), err_(err)
    {
    }

    void Report(std::string_view file, const encode::Event& event)
    {
        pending_ += Line(file, event);
        // Tested after the line is added, so the buffer can pass 65536 bytes by part of one line,
        // but a line is never split between two writes.
        if (pending_.size() >= kPending)
            Flush();
    }

    // Standard error is written unbuffered: the reports go to it a block at a time.
    void Flush()
    {
        err_ << pending_;
        pending_.clear();
    }

    // Covers all inputs, since the totals come from the encoder and not from the reports. It
    // writes straight to err_, so Flush must come first or the last reports would follow the
    // summary.
    void Summary()
    {
        const auto& changes = encoder_.Changes();
        if (json_) {
            Json counts;
            // Stops before the last row, "error": a refusal ends the run before any summary.
            // Changes that never happened are still written, as 0.
            for (std::size_t k = 0; k + 1 < encode::kChangeCount; ++k)
                counts[kChangeWords[k].key] = changes[k];
            err_ << Json{{"characters", encoder_.Characters()},
                         {"encoding", codepage::NameOf(target_)},
                         {"changes", counts}}
                        .dump()
                 << '\n';
            return;
        }
        const std::uint64_t characters = encoder_.Characters();
        err_ << "quwei: " << characters << (characters == 1 ? " character" : " characters") << " read, written as "
             << codepage::TitleOf(target_);
        // Counted gives an empty string for a side with no changes, and the punctuation below
        // depends on that. With both sides the line ends like "; 3 replaced (1 by OpenCC, 2
        // simplified), 1 lost (1 as ?)", with losses alone like "; 1 lost (1 as ?)".
        const std::string replaced = Counted(changes, false);
        const std::string lost = Counted(changes, true);
        if (replaced.empty() && lost.empty())
            err_ << "; none replaced or lost";
        if (!replaced.empty())
            err_ << "; " << replaced << (lost.empty() ? "" : ",");
        if (!lost.empty())
            err_ << (replaced.empty() ? "; " : " ") << lost;
        err_ << '\n';
    }

private:
    static constexpr std::size_t kPending = 1 << 16;

    // Gives the finished line with its newline, so Report can append lines to one another as they
    // are.
    std::string Line(std::string_view file, const encode::Event& event)
    {
        // Simplified forms are looked up only for a refusal, where they become suggestions; any
        // other event gets an empty list.
        const std::vector<character::Variant> forms =
            event.change == Change::Refused
                ? character::VariantsOf(encoder_.SimplifiedForms(FirstCharacter(event.from)))
                : std::vector<character::Variant>();
        if (json_) {
            Json object{{"file", file},           {"line", event.at.line},
                        {"column", event.at.column}, {"change", WordsOf(event.change).key},
                        {"from", event.from},      {"codepoints", CodePoints(event.from)},
                        {"to", event.change == Change::Refused ? Json(nullptr) : Json(event.to)}};
            if (event.change == Change::Refused)
                object["suggestions"] = SuggestionsJson(forms);
            // A file name need not be valid UTF-8, and dump would throw on such bytes by default;
            // the replace handler writes U+FFFD for them instead. The indent of -1 keeps the
            // object on one line.
            return object.dump(-1, ' ', false, Json::error_handler_t::replace) + '\n';
        }
        const std::string at = std::string(file) + ':' + std::to_string(event.at.line) + ':' +
                               std::to_string(event.at.column) + ": " + Shown(event.from);
        if (event.change == Change::Refused)
            return "quwei: " + at + ": " + codepage::TitleOf(target_) + " lacks it" +
                   SuggestionText(codepage::TitleOf(target_), forms) + '\n';
        std::string line = at + ' ' + WordsOf(event.change).text;
        // A question mark or reference is shown as written, without code points. A dropped
        // character matches neither branch, so its line ends after "lost, dropped".
        if (event.change == Change::Question || event.change == Change::Reference)
            line += ' ' + event.to;
        else if (!encode::IsLoss(event.change))
            line += ' ' + Shown(event.to);
        return line + '\n';
    }

    // "3 replaced (1 by OpenCC, 2 simplified)": the changes of one side that were made.
    static std::string Counted(const std::array<std::uint64_t, encode::kChangeCount>& changes, bool losses)
    {
        std::uint64_t total = 0;
        std::vector<std::string> parts;
        for (std::size_t k = 0; k + 1 < encode::kChangeCount; ++k) {
            // Skips the other side and the zero counts: 2 questions and 1 drop give "3 lost (2 as
            // ?, 1 dropped)".
            if (encode::IsLoss(static_cast<Change>(k)) != losses || changes[k] == 0)
                continue;
            total += changes[k];
            parts.push_back(std::to_string(changes[k]) + " " + kChangeWords[k].count);
        }
        if (total == 0)
            return {};
        return std::to_string(total) + (losses ? " lost (" : " replaced (") + Joined(parts, ", ") + ")";
    }

    // Held by reference, like err_, so both must outlive the reporter.
    encode::Encoder& encoder_;
    codepage::Encoding target_;
    bool json_;
    std::ostream& err_;
    std::string pending_;
};

// Filled in by the parser through the references AddEncode binds, then only read. An empty output
// or "-" means standard output, and no files means standard input.
struct EncodeOptions {
    std::string to;
    std::vector<std::string> files;
    std::string output;
    bool bom = false;
    bool simplify = false;
    bool opencc = false;
    bool fold = false;
    // Taken from the table, so the default stays one of the names MissingNames offers.
    std::string missing = WordsOf(Change::Refused).key;
};

// Writes the files, or standard input, one after another to `out`: gives the exit code.
int EncodeFiles(const EncodeOptions& options, codepage::Encoding target, const Call& call, std::ostream& out)
{
    // One encoder serves all the files, so its counts run on from one to the next.
    encode::Encoder encoder(target, {options.simplify, options.opencc, options.fold, MissingNamed(options.missing)});
    Reporter reporter(encoder, target, call.json, call.err);
    // Written once, ahead of the first file, so that joined texts get no mark in the middle.
    if (options.bom)
        out << codepage::ByteOrderMark(target);
    // Both arms of the choice below are const vectors, so the loop refers to one of them without a
    // copy.
    static const std::vector<std::string> kStandardInput{"-"};
    for (const std::string& name : options.files.empty() ? kStandardInput : options.files) {
        const bool isStandardInput = name == "-";
        // A descriptor of -1 marks standard input, which is neither examined nor closed here.
        const int fd = isStandardInput ? -1 : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
        if (!isStandardInput && fd < 0)
            return CannotRead(call.err, name, errno);
        const Input input = isStandardInput ? call.standardInput : DescriptorInput(fd);
        struct stat status {};
        // False for pipes, for a failed fstat and for standard input, even when that is redirected
        // from a file.
        const bool regularFile = fd >= 0 && ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
        const encode::End end = encoder.Encode(
            input, [&](std::string_view bytes) { out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())); },
            [&](const encode::Event& event) { reporter.Report(name, event); }, regularFile);
        // Must precede the switch, so that the reports of this file appear before a failure
        // message or the summary.
        reporter.Flush();
        // Closed before the switch because several of its cases return. The read error is kept in
        // end, so close cannot overwrite it.
        if (fd >= 0)
            ::close(fd);
        // Anything but Done ends the run: later files are not opened and no summary is printed.
        switch (end.kind) {
        case encode::End::Kind::Done:
            break;
        case encode::End::Kind::Refused:
            // No message is added here, since Line has already worded the refusal.
            return kExitRejected;
        case encode::End::Kind::Invalid:
            return NotValidUtf8(call.err, InputName(name), end.offset);
        case encode::End::Kind::ReadFailed:
            return CannotRead(call.err, InputName(name), end.error);
        }
    }
    out.flush();
    reporter.Summary();
    return kExitFilled;
}

int RunEncode(const EncodeOptions& options, const Call& call)
{
    const codepage::Encoding target = TargetNamed(options.to);
    // Tested before any output is opened, so this usage error leaves the output file untouched.
    if (options.opencc && !encode::PhraseConfiguration(target)) {
        call.err << "quwei: --opencc converts text only for GB 2312, GBK, GB 18030 and Big5, not "
                 << codepage::TitleOf(target) << '\n';
        return kExitUsage;
    }
    // Taking the stream as a parameter lets the same run serve standard output and a named file.
    const auto write = [&](std::ostream& out) { return EncodeFiles(options, target, call, out); };
    if (options.output.empty() || options.output == "-")
        return write(call.out);
    return WriteWhole(options.output, write, call.err);
}

Action AddEncode(Options& add)
{
    // Shared because parsing fills the options after this function has returned; the copy captured
    // by the action keeps them alive until it runs.
    const auto options = std::make_shared<EncodeOptions>();
    Require(add.Choice("--to", options->to, TargetNames(), "the encoding to write", "ENC"));
    add.Add("FILE", options->files, "the UTF-8 texts to write, one after another; none or -, standard input");
    add.Add("-o,--output", options->output, "write to FILE, whole or not at all, instead of standard output", "FILE");
    add.Flag("--bom", options->bom, "start with a byte order mark where the encoding has one (UTF-8, UTF-16)");
    add.Flag("--simplify", options->simplify,
             "write a character the encoding lacks as its simplified form, where the encoding has one");
    add.Flag("--opencc", options->opencc,
             "convert whole phrases first with OpenCC: to simplified for the GB sets, to traditional for Big5");
    add.Flag("--fold", options->fold,
             "write a sign the encoding lacks as the stand-in a person would choose: ￥ for ¥, - for –");
    add.Choice("--missing", options->missing, MissingNames(),
               "what to do with any other character the encoding lacks: error (the default) stops at it, question "
               "writes ?, ncr writes &#x865F;, skip drops it",
               "POLICY");
    add.Footer("Every replacement and loss is reported on standard error, with its line and column (counted in "
               "characters from 1), and counted at the end; --json reports them as JSON, one object a line.");
    return {[options](const Call& call) { return RunEncode(*options, call); }, {}};
}

} // namespace

const Command kEncodeCommand{"encode",
                             "the UTF-8 text of the files, or of standard input, written in GB 2312, GBK, GB "
                             "18030, Big5 or another encoding, with what to write for the characters it lacks",
                             &AddEncode};

} // namespace quwei::cli
