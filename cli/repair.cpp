// SPDX-License-Identifier: MIT
#include "cli/repair.h"

#include <cerrno>
#include <cstdint>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/failures.h"
#include "codepage/utf8.h"
#include "codepage/codepage.h"
#include "codepage/encodings.h"
#include "repair/repair.h"
#include "repair/signs.h"

namespace quwei::cli {
namespace {

using Json = nlohmann::ordered_json;

// A longer line is judged in pieces of about this size, cut between characters.
constexpr std::size_t kLongestLine = 1 << 20;
// The most one read may bring, so ForEach keeps this much room free behind the unfinished line.
// Sixteen full reads of 65536 bytes make up kLongestLine.
constexpr std::size_t kPiece = 1 << 16;
constexpr std::size_t kShownCharacters = 8;

// The views point into the buffer of Lines::ForEach and hold only until it calls `moving()`. For
// "ab\r\n" at the start of the input, text is "ab", end is "\r\n" and offset is 0.
struct Line {
    std::string_view text; // without its end
    std::string_view end;  // "\n", "\r\n" or nothing, right after the text
    std::uint64_t offset;  // of its first byte in the input
};

// The lines left as they were, written in one piece while they stand together in the input:
// most lines of most files are, and a write of each costs more than the line.
class AsGiven {
public:
    explicit AsGiven(std::ostream& out) : out_(out) {}
    AsGiven(const AsGiven&) = delete;
    AsGiven& operator=(const AsGiven&) = delete;

    // Joins the line to the run when its text starts right where the run ends in memory, so the
    // run stays one view and no byte is copied. The neighbours "ab\n" and "cd\n" become
    // "ab\ncd\n", written by one call.
    void Add(const Line& line)
    {
        const std::size_t length = line.text.size() + line.end.size();
        // A line that does not follow on starts a new run, so the old one goes out first to keep
        // the input's order.
        if (run_.data() + run_.size() != line.text.data())
            Write();
        run_ = run_.empty() ? std::string_view(line.text.data(), length)
                            : std::string_view(run_.data(), run_.size() + length);
    }
    // Writes the lines added so far, before the bytes they are read from move.
    void Write()
    {
        if (!run_.empty())
            out_.write(run_.data(), static_cast<std::streamsize>(run_.size()));
        // Forgetting the run matters as much as writing it: a stale view would be written twice,
        // or could seem to join on to a line of the next read.
        run_ = {};
    }

private:
    std::ostream& out_;
    std::string_view run_;
};

// Splits the input on '\n' alone, holding at most one line (or piece of a line) at a time.
class Lines {
public:
    explicit Lines(const Input& input) : input_(input) {}

    // Calls `each(const Line&)` for every line until it returns false, and `moving()` before the
    // bytes of the lines handed on move or go; gives errno when a read failed.
    template <typename Each, typename Moving>
    int ForEach(Each&& each, Moving&& moving)
    {
        // Each read lands straight after the unfinished line, the first `held` bytes of `buffer`.
        std::string buffer(kPiece, '\0');
        std::size_t held = 0;
        // Where in the input the first byte of `buffer` stands. Adding a line's index in the
        // buffer gives Line::offset.
        std::uint64_t offset = 0;
        for (;;) {
            // Growing may move the bytes, which harms no view: `moving()` has been called since
            // the last lines were handed on.
            if (buffer.size() - held < kPiece)
                buffer.resize(held + kPiece);
            const std::ptrdiff_t got = input_(buffer.data() + held, kPiece);
            if (got < 0) {
                // Saved first, because the write that `moving()` leads to may set errno itself.
                const int error = errno;
                moving();
                return error;
            }
            if (got == 0)
                break;
            held += static_cast<std::size_t>(got);
            const std::string_view read(buffer.data(), held);
            std::size_t start = 0;
            // With "ab\ncd\ne" in the buffer, the lines at 0 and 3 are handed on and `start` ends
            // at 6, where the "e" waits for the next read.
            for (std::size_t end = read.find('\n'); end != std::string::npos; end = read.find('\n', start)) {
                if (!each(Split(read.substr(start, end + 1 - start), offset + start))) {
                    // The buffer dies with this function, so lines still waiting as views have to
                    // go out before the return. A stop that `each` asked for is no read failure,
                    // hence the 0.
                    moving();
                    return 0;
                }
                start = end + 1;
            }
            start = CutLongLine(read, start, offset, each);
            // Has to come before the move below, which overwrites the bytes that the lines handed
            // on point at.
            moving();
            if (start == std::string::npos)
                return 0;
            // The two ranges may overlap, so this is a move and not a copy. `offset` grows by what
            // is dropped, which keeps offset plus index equal to the place in the input.
            std::char_traits<char>::move(buffer.data(), buffer.data() + start, held - start);
            held -= start;
            offset += start;
        }
        // A last line without '\n' gets an empty end. An input that is empty or closes with '\n'
        // leaves nothing held, so no extra empty line is made up.
        if (held > 0)
            each(Line{std::string_view(buffer.data(), held), {}, offset});
        moving();
        return 0;
    }

private:
    const Input& input_;

    static Line Split(std::string_view withEnd, std::uint64_t offset)
    {
        // `withEnd` has to close with '\n', as ForEach cuts it, so the end is at least one byte. A
        // '\r' anywhere but right before that '\n' stays in the text.
        const std::size_t endLength = withEnd.ends_with("\r\n") ? 2 : 1;
        return {withEnd.substr(0, withEnd.size() - endLength), withEnd.substr(withEnd.size() - endLength), offset};
    }

    // Hands on the head of an unfinished line that has grown past kLongestLine, cut before a
    // character's first byte; gives where the rest starts, or npos when `each` asked to stop.
    template <typename Each>
    static std::size_t CutLongLine(std::string_view buffer, std::size_t start, std::uint64_t offset, Each& each)
    {
        if (buffer.size() - start < kLongestLine)
            return start;
        // Before the last character, which may go on in the next piece; bytes that start none are
        // handed on whole, to be found ill-formed.
        std::size_t cut = buffer.size();
        // Steps back to the nearest byte that is no trail byte. If the buffer ends in E5 95, the
        // second step finds E5 and both bytes wait for the next read. A closing '\r' waits too, so
        // a "\r\n" split between two reads is still seen as one end.
        for (std::size_t back = 1; back <= U8_MAX_LENGTH && buffer.size() - back > start; ++back) {
            if (!U8_IS_TRAIL(static_cast<unsigned char>(buffer[buffer.size() - back]))) {
                cut = buffer.size() - back;
                break;
            }
        }
        const std::string_view head = buffer.substr(start, cut - start);
        // The piece has an empty end, so pieces written one after another join up with no line
        // break between them.
        return each(Line{head, {}, offset + start}) ? cut : std::string::npos;
    }
};

// Where in `text` the first ill-formed sequence starts.
std::size_t InvalidAt(std::string_view text)
{
    // The cast fits: ForEach hands on less than kLongestLine plus kPiece bytes at a time, far
    // below the limit of int32_t.
    const auto length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        // Kept because NextCharacter moves `i` on, while the answer is where the sequence begins.
        // For "ab" followed by the byte FF, the third round starts at 2 and 2 is returned.
        const int32_t start = i;
        if (codepage::NextCharacter(text.data(), i, length) < 0)
            return static_cast<std::size_t>(start);
    }
    return text.size();
}

Json ChainJson(const std::vector<repair::Step>& chain)
{
    // An explicit array, so that an empty chain comes out as [] and not as null.
    Json steps = Json::array();
    for (const repair::Step& step : chain)
        steps.push_back({{"bytes", codepage::NameOf(step.bytes)}, {"read_as", codepage::NameOf(step.readAs)}});
    return steps;
}

Json RebuiltJson(const std::vector<repair::RebuiltCharacter>& rebuilt)
{
    Json characters = Json::array();
    for (const repair::RebuiltCharacter& character : rebuilt) {
        Json alternatives = Json::array();
        for (const char32_t c : character.alternatives)
            alternatives.push_back(codepage::Utf8(c));
        characters.push_back({{"column", character.column},
                              {"char", codepage::Utf8(character.c)},
                              {"alternatives", std::move(alternatives)}});
    }
    return characters;
}

Json LineJson(const repair::LineRepair& line)
{
    std::size_t lost = 0;
    Json losses = Json::array();
    for (const repair::Loss& loss : line.lost) {
        // `lost` is the sum over `losses`: two losses of 2 and 1 characters give 3.
        lost += loss.count;
        losses.push_back({{"kind", repair::LossKey(loss.kind)}, {"column", loss.column}, {"count", loss.count}});
    }
    Json alternatives = Json::array();
    for (const repair::Candidate& candidate : line.alternatives)
        alternatives.push_back({{"text", codepage::Utf16ToUtf8(candidate.text)},
                                {"chain", ChainJson(candidate.chain)},
                                {"score", candidate.score}});
    return {{"text", codepage::Utf16ToUtf8(line.chosen.text)},
            {"chain", ChainJson(line.chosen.chain)},
            {"score", line.chosen.score},
            {"lost", lost},
            {"losses", std::move(losses)},
            {"rebuilt", RebuiltJson(line.rebuilt)},
            {"alternatives", std::move(alternatives)}};
}

std::string Characters(std::size_t count) { return std::to_string(count) + (count == 1 ? " character" : " characters"); }

std::string Score(double score)
{
    std::ostringstream text;
    // The stream's default format keeps six significant digits and drops trailing zeros: 2.5 stays
    // "2.5", where std::to_string would give "2.500000".
    text << score;
    return text.str();
}

// The first characters of the text, and "…" when there are more.
std::u16string Head(const std::u16string& text)
{
    std::size_t end = 0;
    // A lead surrogate takes the next unit along, so a pair is not cut in half, and the bounds
    // test keeps a lead at the very end from stepping past the text. Ten letters give eight and
    // "…"; eight letters give all eight without it.
    for (std::size_t count = 0; end < text.size() && count < kShownCharacters; ++count)
        end += U16_IS_LEAD(text[end]) && end + 1 < text.size() ? 2 : 1;
    return text.substr(0, end) + (end < text.size() ? u"…" : u"");
}

void ExplainShare(std::string_view name, std::uint64_t count, double weight, std::ostream& out)
{
    // A count of 0 adds nothing to the score and gets no row. A count of 3 at weight 2.5 shows as
    // "3 × 2.5 = 7.5".
    if (count > 0)
        out << "    " << name << ": " << count << " × " << Score(weight) << " = "
            << Score(static_cast<double>(count) * weight) << '\n';
}

// What the reading's score is made of: each sign it shows, and the steps of its chain that read as UTF-8.
void ExplainScore(const repair::Candidate& candidate, std::ostream& out)
{
    for (const repair::SignRow& row : repair::kSigns)
        ExplainShare(row.name, candidate.signs[row.sign], row.weight, out);
    ExplainShare("read-as-utf8", candidate.readsAsUtf8, repair::kReadAsUtf8, out);
}

void Explain(std::uint64_t number, const repair::LineRepair& line, repair::Codecs& codecs, std::ostream& out)
{
    const repair::Candidate& chosen = line.chosen;
    out << "line " << number << ": "
        << (chosen.chain.empty() ? std::string("looks right as it is") : repair::ChainName(chosen.chain)) << '\n';
    // path[i] is the text before step i and path[i + 1] the text after it, so `path` needs one
    // entry more than the chain: two steps take three texts.
    for (std::size_t i = 0; i < chosen.chain.size(); ++i) {
        const repair::Step& step = chosen.chain[i];
        const std::u16string head = Head(chosen.path[i]);
        // The "…" only marks what Head left out, so it comes off before encoding; its bytes would
        // otherwise stand among those of the line.
        const std::u16string shown = head.ends_with(u"…") ? head.substr(0, head.size() - 1) : head;
        out << "  " << codepage::Utf16ToUtf8(head) << " in " << codepage::TitleOf(step.bytes) << ": "
            << Hex(codecs.Encode(step.bytes, shown).value_or(""), " ") << '\n'
            << "  read as " << codepage::TitleOf(step.readAs) << ": " << codepage::Utf16ToUtf8(Head(chosen.path[i + 1]))
            << '\n';
    }
    if (line.changed)
        out << "  repaired: " << codepage::Utf16ToUtf8(chosen.text) << '\n';
    for (const repair::RebuiltCharacter& character : line.rebuilt)
        out << "  rebuilt: " << codepage::Utf8(character.c) << " at column " << character.column << ", runner-up "
            << (character.alternatives.empty() ? std::string("none") : codepage::Utf8(character.alternatives.front()))
            << '\n';
    for (const repair::Loss& loss : line.lost)
        out << "  lost: " << Characters(loss.count) << " at column " << loss.column << ", "
            << repair::LossDescription(loss.kind) << '\n';
    out << "  score " << Score(chosen.score) << '\n';
    ExplainScore(chosen, out);
    if (line.alternatives.empty()) {
        out << "  runner-up: none\n";
        return;
    }
    const repair::Candidate& runnerUp = line.alternatives.front();
    out << "  runner-up: " << codepage::Utf16ToUtf8(Head(runnerUp.text)) << " ("
        << (runnerUp.chain.empty() ? std::string("as it is") : repair::ChainName(runnerUp.chain)) << "), score "
        << Score(runnerUp.score) << " against " << Score(chosen.score) << '\n';
    ExplainScore(runnerUp, out);
}

// What the lines showed, for the one line on standard error.
class Tally {
public:
    void Add(const repair::LineRepair& line)
    {
        ++lines_;
        // A loss makes a line count as repaired even when its text stays the same, so that Repair
        // gives kExitFilled for it. lines_ is always repaired_ plus unchanged_.
        if (line.changed || !line.lost.empty())
            ++repaired_;
        else
            ++unchanged_;
        if (!line.chosen.chain.empty())
            Count(chains_, repair::ChainName(line.chosen.chain), 1);
        for (const repair::Loss& loss : line.lost)
            Count(losses_, repair::LossDescription(loss.kind), loss.count);
        rebuilt_ += line.rebuilt.size();
    }
    void AddUnchanged()
    {
        ++lines_;
        ++unchanged_;
    }
    bool Repaired() const { return repaired_ > 0; }

    void Print(std::ostream& err) const
    {
        std::string summary;
        // With two lines under a chain A and one left alone, the summary reads "A (2 lines); 1
        // line as it was". For a single line the count is dropped and "A" remains.
        for (const auto& [chain, lines] : chains_)
            summary += (summary.empty() ? "" : "; ") + chain + (lines_ == 1 ? "" : " (" + Lines(lines) + ")");
        // Without a chain, either nothing was repaired, which includes an input with no lines at
        // all, or some line changed or had losses with no decoding to undo. What was rebuilt or
        // lost is added behind in either case.
        if (chains_.empty())
            summary = !Repaired() ? (lines_ == 1 ? "the text already looks right" : "every line already looks right")
                                  : "no wrong decoding to undo";
        else if (lines_ > 1 && unchanged_ > 0)
            summary += "; " + Lines(unchanged_) + (unchanged_ == 1 ? " as it was" : " as they were");
        if (rebuilt_ > 0)
            summary += "; " + Characters(rebuilt_) + " rebuilt";
        for (const auto& [description, count] : losses_)
            summary += "; " + Characters(count) + " " + description;
        err << "quwei: " << summary << '\n';
    }

private:
    using Counts = std::vector<std::pair<std::string, std::uint64_t>>;
    // Lists of pairs, not maps, so that Print names chains and losses in the order they first
    // turned up.
    Counts chains_;
    Counts losses_;
    std::uint64_t lines_ = 0;
    std::uint64_t repaired_ = 0;
    std::uint64_t unchanged_ = 0;
    std::uint64_t rebuilt_ = 0;

    static void Count(Counts& counts, const std::string& key, std::uint64_t by)
    {
        const auto found = std::ranges::find(counts, key, &Counts::value_type::first);
        if (found == counts.end())
            counts.emplace_back(key, by);
        else
            found->second += by;
    }
    // Inside Tally this name hides the class Lines.
    static std::string Lines(std::uint64_t count) { return std::to_string(count) + (count == 1 ? " line" : " lines"); }
};

} // namespace

namespace {

// Repairs one input's lines onto `out`, counting them in `tally`; gives the code of a failure to
// read it, or nothing.
std::optional<int> RepairInput(const Input& input, std::string_view name, std::string_view shownName, RepairForm form,
                               repair::Repairer& repairer, Tally& tally, std::ostream& out, std::ostream& err)
{
    // Shown by the Explain form alone. There `signs` is always empty, so no line takes the early
    // way out and the numbers have no gaps.
    std::uint64_t number = 0;
    std::optional<std::uint64_t> invalidAt;
    // One repairer serves all the inputs, so it is told where a new text begins, before the first
    // line of it.
    repairer.StartText();
    AsGiven asGiven(out);
    const auto each = [&](const Line& line) {
        // The other forms print a full result for each line, so the short way is open to Text
        // alone. A line without a score, or whose score does not look right, goes on to Repair.
        const std::optional<repair::Score> signs =
            form == RepairForm::Text ? repair::ScoreUnlessLoss(line.text) : std::nullopt;
        if (signs && repair::LooksRight(*signs)) {
            // The repairer hears of the lines it need not repair too, in their place among the
            // others.
            repairer.PassOver(line.text);
            tally.AddUnchanged();
            asGiven.Add(line);
            return true;
        }
        const std::optional<std::u16string> utf16 = codepage::Utf8ToUtf16(line.text);
        if (!utf16) {
            // InvalidAt counts within the line: a bad byte at 5 in a line at offset 100 is
            // reported as 105. Returning false makes ForEach stop and give 0, so `invalidAt` is
            // the one sign of this failure.
            invalidAt = line.offset + InvalidAt(line.text);
            return false;
        }
        const repair::LineRepair repaired = repairer.Repair(*utf16, signs);
        tally.Add(repaired);
        ++number;
        switch (form) {
        case RepairForm::Text:
            if (!repaired.changed) {
                asGiven.Add(line);
                break;
            }
            // The lines still waiting stand before this one in the input, so they have to go out
            // first.
            asGiven.Write();
            out << codepage::Utf16ToUtf8(repaired.chosen.text) << line.end;
            break;
        case RepairForm::Json:
            // Compact output keeps an object on one line. For ill-formed UTF-8 the replace handler
            // puts U+FFFD, where the default of dump would throw.
            out << LineJson(repaired).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
            break;
        case RepairForm::Explain:
            out << name << (name.empty() ? "" : ": ");
            Explain(number, repaired, repairer.Converters(), out);
            break;
        }
        return true;
    };
    const int readError = Lines(input).ForEach(each, [&] { asGiven.Write(); });
    // What was repaired before a failure goes out ahead of the message about it.
    out.flush();
    if (invalidAt)
        return NotValidUtf8(err, shownName, *invalidAt);
    if (readError != 0)
        return CannotRead(err, shownName, readError);
    return std::nullopt;
}

} // namespace

int Repair(std::span<const std::string> files, RepairForm form, repair::Guess guess, const Input& standardInput,
           std::ostream& out, std::ostream& err)
{
    // Gives the span something to point at when no file is named, so that standard input takes the
    // same way through the loop as a file called "-".
    static const std::vector<std::string> kStandardInput{"-"};
    const std::span<const std::string> names = files.empty() ? std::span(kStandardInput) : files;
    // Plain text shows no rebuilt character's alternatives.
    repair::Repairer repairer(guess,
                              form == RepairForm::Text ? repair::Alternatives::Left : repair::Alternatives::Given);
    Tally tally;
    // The code of an input that could not be repaired, which the others do not change.
    std::optional<int> code;
    for (const std::string& name : names) {
        const FileInput file(name, standardInput);
        // A failing input does not end the loop; the inputs after it are still repaired. The name
        // is handed on only when there are several, and Explain then puts it before each line's
        // block.
        const std::optional<int> failed =
            file.Opened() ? RepairInput(file.Read(), names.size() > 1 ? name : "", InputName(name), form, repairer,
                                        tally, out, err)
                          : CannotRead(err, InputName(name), errno);
        code = failed ? failed : code;
    }
    if (code)
        return *code;
    // Reached only when no input failed. The tally covers all of them, so one repaired line in one
    // file is enough for kExitFilled.
    tally.Print(err);
    return tally.Repaired() ? kExitFilled : kExitLooksRight;
}

namespace {

struct RepairOptions {
    std::vector<std::string> files;
    bool explain = false;
    bool noRebuild = false;
};

Action AddRepair(Options& add)
{
    // Shared, because the action runs after AddRepair has returned; the lambda's copy of the
    // pointer keeps the options alive until then.
    const auto options = std::make_shared<RepairOptions>();
    add.Add("FILE", options->files, "the garbled UTF-8 texts; none or -, standard input");
    add.Flag("--explain", options->explain,
             "for each line the chain, the bytes at each step, and the signs that score the reading taken and "
             "the runner-up");
    add.Flag("--no-rebuild", options->noRebuild,
             "keeps U+FFFD for each character whose bytes a decoder lost, rather than rebuilding it");
    return {[options](const Call& call) {
                // --json wins over --explain when both are given.
                const RepairForm form = call.json ? RepairForm::Json
                                        : options->explain ? RepairForm::Explain
                                                           : RepairForm::Text;
                const repair::Guess guess = options->noRebuild ? repair::Guess::Mark : repair::Guess::Rebuild;
                return Repair(options->files, form, guess, call.standardInput, call.out, call.err);
            },
            {}};
}

} // namespace

// In the example the UTF-8 bytes of 你好, E4 BD A0 E5 A5 BD, were read in pairs as GBK: E4BD is 浣,
// A0E5 is 犲 and A5BD is ソ. Undoing it encodes the text as GBK again and reads those bytes as
// UTF-8.
const Command kRepairCommand{"repair",
                             "undoes the wrong decodings that garbled the files, or standard input, line by line "
                             "(乱码 such as 浣犲ソ for 你好)",
                             &AddRepair};

} // namespace quwei::cli
