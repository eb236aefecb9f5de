// SPDX-License-Identifier: MIT
#include "cli/detect.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/failures.h"
#include "codepage/codepage.h"
#include "codepage/converter.h"
#include "codepage/encodings.h"
#include "repair/detect.h"

namespace quwei::cli {
namespace {

using Json = nlohmann::ordered_json;

// 65536 bytes for each read, which bounds the memory a plain reading takes whatever the size of
// the file.
constexpr std::size_t kPiece = 1 << 16;

// Reads the input, handing each piece on, to its end or until `each` gives false; gives errno
// when a read failed.
template <typename Each>
int ReadAll(const Input& input, Each&& each)
{
    // One buffer serves all the reads, so the view handed on is good only during the call; whoever
    // needs the bytes later has to copy them.
    std::vector<char> piece(kPiece);
    for (;;) {
        const std::ptrdiff_t got = input(piece.data(), piece.size());
        // Returned at once, before another call can change errno.
        if (got < 0)
            return errno;
        // The end of the input and a stop asked for by the callback both give 0: the caller cannot
        // tell them apart here. An empty input never reaches the callback.
        if (got == 0 || !each(std::string_view(piece.data(), static_cast<std::size_t>(got))))
            return 0;
    }
}

// Standard input cannot be read twice: to be decoded, it is kept in a temporary file, unlinked
// at once so that nothing is left behind, whatever its size.
class Spool {
public:
    Spool()
    {
        // TMPDIR unset or empty falls back to /tmp.
        const char* dir = std::getenv("TMPDIR");
        std::string path = std::string(dir && *dir ? dir : "/tmp") + "/quwei-XXXXXX";
        // The call writes the chosen name over the six X, so it needs the string's own mutable
        // characters. The flag keeps the descriptor from programs started by exec.
        fd_ = ::mkostemp(path.data(), O_CLOEXEC);
        // A failure is only noted here; the caller learns of it from Error once the input has been
        // read. On success the name goes away, while the file itself lasts as long as the
        // descriptor is open.
        if (fd_ < 0)
            error_ = errno;
        else
            ::unlink(path.c_str());
    }
    ~Spool()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // Not copyable, since two objects with the same descriptor would both close it.
    Spool(const Spool&) = delete;
    Spool& operator=(const Spool&) = delete;

    void Write(std::string_view bytes)
    {
        // A write may take only part of the bytes, so the rest is offered again, as it is after an
        // interruption by a signal. After the first real error this and all later calls write
        // nothing, which lets the caller check once at the end.
        while (error_ == 0 && !bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            if (written < 0 && errno != EINTR)
                error_ = errno;
            else if (written > 0)
                bytes.remove_prefix(static_cast<std::size_t>(written));
        }
    }
    // errno of the first failure to keep the bytes, or 0.
    int Error() const { return error_; }
    // The bytes kept, from the start.
    Input Reader()
    {
        ::lseek(fd_, 0, SEEK_SET);
        // Reads through the descriptor the spool itself uses: writing must be over by now, and the
        // spool must outlive the reader.
        return DescriptorInput(fd_);
    }

private:
    // Negative until a file is open, which tells the destructor whether there is anything to
    // close.
    int fd_ = -1;
    int error_ = 0;
};

// Takes a fraction of 1, not a percentage: 0.876 gives "87.6 %".
std::string Percent(double share)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", 100 * share);
    return text;
}

std::string Fixed(double value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// The start of a reading's text on one line: a control character as its picture.
std::string Shown(std::u16string preview)
{
    // The pictures start at U+2400 in the order of the control characters, so a newline, 0x0A,
    // becomes U+240A and the preview stays on its line.
    for (char16_t& unit : preview) {
        if (unit < 0x20)
            unit = static_cast<char16_t>(0x2400 + unit);
    }
    return codepage::Utf16ToUtf8(preview);
}

// The readings but the one chosen, best first.
std::vector<const repair::Reading*> RunnersUp(const repair::Detection& detection)
{
    // Pointers into the detection's own readings, which has to stay alive and unchanged while they
    // are used.
    std::vector<const repair::Reading*> others;
    for (const repair::Reading& reading : detection.readings) {
        // Compared with readAs, the encoding the text is decoded in, and not with the encoding
        // reported, which is a separate field.
        if (reading.encoding != detection.readAs)
            others.push_back(&reading);
    }
    return others;
}

// Writes the report on one input: a JSON object on one line, or a line of text with one more for
// each runner-up when those are asked for.
void Print(const std::string& name, const repair::Detection& detection, const DetectChoices& choices, std::ostream& out)
{
    if (choices.json) {
        Json readings = Json::array();
        for (const repair::Reading& reading : detection.readings)
            readings.push_back({{"encoding", codepage::NameOf(reading.encoding)}, {"invalid", reading.invalid}, {"score", reading.score}});
        const Json evidence{{"bom", detection.bom},
                            {"invalid", detection.invalid},
                            {"regions", detection.regions},
                            {"level1_share", detection.level1Share},
                            {"readings", std::move(readings)}};
        Json object{{"file", name},
                    {"encoding", codepage::NameOf(detection.encoding)},
                    {"confidence", detection.confidence},
                    {"evidence", evidence}};
        if (choices.candidates) {
            Json candidates = Json::array();
            for (const repair::Reading* reading : RunnersUp(detection))
                candidates.push_back({{"encoding", codepage::NameOf(reading->encoding)},
                                      {"confidence", reading->confidence},
                                      {"preview", codepage::Utf16ToUtf8(reading->preview)}});
            object["candidates"] = std::move(candidates);
        }
        // The replace handler keeps a file name that is not UTF-8 from throwing; its bad bytes
        // come out as U+FFFD.
        out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
        return;
    }
    out << name << ": " << codepage::TitleOf(detection.encoding) << (detection.bom ? " with BOM" : "")
        << ", confidence " << Fixed(detection.confidence) << "; " << detection.invalid << (detection.invalid == 1 ? " invalid sequence" : " invalid sequences");
    for (const auto& [region, count] : detection.regions)
        out << ", " << region << ' ' << count;
    // A share of zero is left out of the text; the JSON form gives it regardless.
    if (detection.level1Share > 0)
        out << (detection.encoding == codepage::Encoding::Big5 ? "; common share " : "; level 1 share ") << Percent(detection.level1Share);
    out << '\n';
    if (!choices.candidates)
        return;
    for (const repair::Reading* reading : RunnersUp(detection))
        out << "  " << codepage::TitleOf(reading->encoding) << ", confidence " << Fixed(reading->confidence) << ": "
            << Shown(reading->preview) << '\n';
}

// Writes the bytes' text as UTF-8, without the byte order mark.
class Decoder {
public:
    // Decodes in readAs, and looks for a mark to drop only when the detection found one.
    explicit Decoder(const repair::Detection& detection) : converter_(detection.readAs), skipBom_(detection.bom) {}

    void Write(std::string_view bytes, bool last, std::ostream& out)
    {
        // Pieces end at any byte, even within a character, so one converter serves all the calls,
        // and the final call with last set tells it that nothing more follows.
        std::u16string text;
        converter_.Read(bytes, last, text);
        // A short first piece may yield no text yet, so the test waits for the first text there
        // is. After that the flag is off, and a U+FEFF further on is kept as part of the text.
        if (skipBom_ && !text.empty()) {
            if (text.front() == u'\uFEFF')
                text.erase(0, 1);
            skipBom_ = false;
        }
        out << codepage::Utf16ToUtf8(text);
    }

private:
    codepage::Converter converter_;
    bool skipBom_;
};

// Hands on each line of the pieces fed, with its newline; a line longer than kLongestLine in
// parts of about that size, so that memory stays bounded whatever the input.
class Lines {
public:
    template <typename Each>
    void Feed(std::string_view piece, Each&& each)
    {
        while (!piece.empty()) {
            const std::size_t end = piece.find('\n');
            const std::size_t take = end == std::string_view::npos ? piece.size() : end + 1;
            line_.append(piece.substr(0, take));
            piece.remove_prefix(take);
            // The length is tested after a whole piece has been added, so a part can exceed the
            // limit by less than one piece.
            if (end != std::string_view::npos || line_.size() >= kLongestLine)
                Hand(each);
        }
    }
    template <typename Each>
    void Finish(Each&& each)
    {
        // Hands on a last line that has no newline. Text ending in a newline leaves nothing here,
        // so no empty line is made up.
        if (!line_.empty())
            Hand(each);
    }

private:
    static constexpr std::size_t kLongestLine = 1 << 20;
    std::string line_;
    std::uint64_t number_ = 1;

    template <typename Each>
    void Hand(Each&& each)
    {
        // Called only with text in the line, as back() needs. The view is of the buffer cleared
        // just below, so the callback must not keep it.
        each(std::string_view(line_), number_);
        // The number moves on only after a newline, so the parts of an overlong line all carry the
        // same number.
        number_ += line_.back() == '\n';
        line_.clear();
    }
};

bool IsAscii(std::string_view bytes)
{
    // The cast matters where char is signed: there a byte such as 0xB0 is negative and would pass
    // as less than 0x80.
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The encodings a line that is not UTF-8 may be in: those detect considers, but Unicode's.
std::vector<codepage::Encoding> LegacyEncodings()
{
    std::vector<codepage::Encoding> legacy;
    // UTF-8 is told apart before this list is used, and UTF-16 cannot be meant: lines are cut at
    // the single byte 0x0A, which would tear its two-byte units.
    for (const codepage::Encoding encoding : codepage::EncodingsFor<codepage::kDetect>()) {
        if (encoding != codepage::Encoding::Utf8 && encoding != codepage::Encoding::Utf16Le &&
            encoding != codepage::Encoding::Utf16Be)
            legacy.push_back(encoding);
    }
    return legacy;
}

// Below this lead of one reading of a line over the other, the line is too short to judge by
// itself: a rare hanzi.
constexpr double kJudgedMargin = 1;

// What each line of a file holding UTF-8 and one other encoding is in: the lines that are not
// UTF-8 together tell the other one; a line that is UTF-8 and also reads in it is taken as the
// reading that looks more like text, or, too short to tell, as most of the file's lines.
class LineDecoder {
public:
    // The first reading: each line is told apart and the other encoding judged.
    void Survey(std::string_view line)
    {
        // An ASCII line is valid UTF-8 whatever the rest of the file is in, so it says nothing
        // about either side and is counted for neither.
        if (IsAscii(line))
            return;
        if (codepage::Utf8ToUtf16(line)) {
            // Counted for the vote in Decode on lines too short to judge.
            ++utf8Lines_;
        } else {
            ++otherLines_;
            // The lines that fail as UTF-8 all feed one detector, so even short ones add up to
            // enough text to judge by.
            legacy_.Feed(line);
        }
    }
    // Whether the lines that are not UTF-8 read cleanly in one encoding: the others do.
    bool Judge()
    {
        // With no such line there is nothing to judge, and the converter stays unset, which Decode
        // takes to mean that UTF-8 is the one reading.
        if (otherLines_ == 0)
            return true;
        // Ends the survey: it comes after the last line has been surveyed and before the first
        // call of Decode.
        judged_ = legacy_.Finish();
        converter_.emplace(judged_.readAs);
        return judged_.invalid == 0;
    }
    const repair::Detection& Judged() const { return judged_; }
    bool AnyOther() const { return otherLines_ > 0; }

    // The second reading: writes the line as UTF-8 and notes what it was read as, line by line
    // for `json`.
    void Decode(std::string_view line, std::uint64_t number, bool json, std::ostream& out)
    {
        // Copied through without a note, so an ASCII line appears neither in the JSON lines nor in
        // the ranges of the report.
        if (IsAscii(line)) {
            out << line;
            return;
        }
        // Both readings are tried, because bytes in the other encoding can happen to be valid
        // UTF-8 too.
        std::optional<std::u16string> utf8 = codepage::Utf8ToUtf16(line);
        std::optional<std::u16string> other;
        if (converter_) {
            codepage::Converter::Decoding decoding = converter_->Decode(line);
            if (decoding.kind == codepage::Converter::Decoding::Kind::Text)
                other = std::move(decoding.text);
        }
        // These values stand when the line reads in one way only: the line itself then decides.
        bool byLine = true;
        bool asOther = !utf8;
        if (utf8 && other) {
            // The lower cost looks more like text, so a positive lead speaks for the other
            // encoding. A lead of 2.5 takes the other reading and -2.5 keeps UTF-8, both judged by
            // line; 0.4 is below the margin, so the file's line counts decide, and a tie there
            // keeps UTF-8.
            const double lead = repair::TextCost(*utf8) - repair::TextCost(*other);
            byLine = std::abs(lead) >= kJudgedMargin;
            asOther = byLine ? lead > 0 : otherLines_ > utf8Lines_;
        }
        // A line taken as UTF-8 goes out as its original bytes, not converted there and back.
        out << (asOther ? codepage::Utf16ToUtf8(other.value_or(u"")) : std::string(line));
        if (json)
            lines_.push_back({{"line", number},
                              {"encoding", codepage::NameOf(asOther ? judged_.encoding : codepage::Encoding::Utf8)},
                              {"judged", byLine ? "line" : "file"}});
        if (!asOther)
            return;
        // Neighbouring lines grow the last range, others start a new one: 3, 4 and 7 become 3-4
        // and 7. This relies on the lines coming in rising order.
        if (!ranges_.empty() && ranges_.back().second + 1 == number)
            ranges_.back().second = number;
        else
            ranges_.emplace_back(number, number);
    }

    // Goes to the error stream, JSON included, because standard output carries the decoded text.
    void Report(std::string_view shown, const std::string& name, bool json, std::ostream& err) const
    {
        if (json) {
            // When every line was UTF-8 no other encoding was judged, so the encoding is null and
            // the confidence 1.
            const Json object{{"file", name},
                              {"encoding", AnyOther() ? Json(codepage::NameOf(judged_.encoding)) : Json()},
                              {"confidence", AnyOther() ? judged_.confidence : 1.0},
                              {"lines", lines_}};
            err << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
            return;
        }
        // Also the case for a file wholly in ASCII.
        if (ranges_.empty()) {
            err << "quwei: " << shown << ": every line UTF-8\n";
            return;
        }
        err << "quwei: " << shown << ": " << (ranges_.size() == 1 && ranges_[0].first == ranges_[0].second ? "line " : "lines ");
        for (std::size_t i = 0; i < ranges_.size(); ++i) {
            err << (i == 0 ? "" : ", ") << ranges_[i].first;
            if (ranges_[i].second != ranges_[i].first)
                err << '-' << ranges_[i].second;
        }
        err << " from " << codepage::TitleOf(judged_.encoding) << ", confidence " << Fixed(judged_.confidence)
            << "; the others UTF-8\n";
    }

private:
    repair::Detector legacy_{LegacyEncodings()};
    repair::Detection judged_;
    std::optional<codepage::Converter> converter_;
    std::uint64_t utf8Lines_ = 0;
    std::uint64_t otherLines_ = 0;
    // First and last line of each run read in the other encoding, both included.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges_;
    // Starts as an array, so that a file with nothing to note gives [] and not null.
    Json lines_ = Json::array();
};

} // namespace

int Detect(std::span<const std::string> files, const DetectChoices& choices, const Input& standardInput,
           std::ostream& out, std::ostream& err)
{
    // Static, since the span below only refers to it.
    static const std::vector<std::string> kStandardInput{"-"};
    const std::span<const std::string> names = files.empty() ? std::span(kStandardInput) : files;
    // Failures do not stop the loop; the last one sets the code that is returned.
    int code = kExitFilled;
    for (const std::string& name : names) {
        const std::string_view shown = InputName(name);
        // Optional, so that the same variable can be opened anew for the second reading.
        std::optional<FileInput> source(std::in_place, name, standardInput);
        if (!source->Opened()) {
            code = CannotRead(err, shown, errno);
            continue;
        }
        std::optional<Spool> spool;
        // Only standard input is spooled; a named file is simply opened again.
        if (choices.decode && name == "-")
            spool.emplace();
        // Made anew for each input, so that nothing learnt from one file colours the next.
        repair::Detector detector;
        LineDecoder lineDecoder;
        Lines lines;
        const auto survey = [&](std::string_view line, std::uint64_t) { lineDecoder.Survey(line); };
        // Text to be decoded is read to its end, so that nothing is written unless all of it reads cleanly.
        const int error = ReadAll(source->Read(), [&](std::string_view piece) {
            // Only one of the two judges is fed: the line decoder for --per-line, the plain
            // detector otherwise.
            if (choices.perLine)
                lines.Feed(piece, survey);
            else
                detector.Feed(piece);
            if (spool)
                spool->Write(piece);
            // Without decoding, reading stops as soon as the detector is settled, which spares the
            // rest of a large file.
            return choices.decode || !detector.Settled();
        });
        if (error != 0) {
            code = CannotRead(err, shown, error);
            continue;
        }
        // Checked before the spool is read back: with no file open, or only some of the bytes
        // kept, there would be no full text to decode.
        if (spool && spool->Error() != 0) {
            err << "quwei: cannot keep " << shown << " to decode it: " << std::strerror(spool->Error()) << '\n';
            code = kExitFailure;
            continue;
        }
        // The first reading has used up the source, so it is opened again to start from the first
        // byte.
        if (!spool)
            source.emplace(name, standardInput);
        const Input again = spool ? spool->Reader() : source->Read();
        if (choices.perLine) {
            // The last line may lack its newline and is still waiting; it has to be surveyed
            // before the judgement.
            lines.Finish(survey);
            if (!lineDecoder.Judge()) {
                const repair::Detection& judged = lineDecoder.Judged();
                err << "quwei: " << shown << ": the lines that are not UTF-8 read cleanly in no encoding: as "
                    << codepage::TitleOf(judged.encoding) << " they have " << judged.invalid << " invalid sequences\n";
                code = kExitUsage;
                continue;
            }
            // A new splitter, so that the numbers start at 1 again and match those of the survey.
            Lines decoded;
            const auto decode = [&](std::string_view line, std::uint64_t number) {
                lineDecoder.Decode(line, number, choices.json, out);
            };
            const int failed = ReadAll(again, [&](std::string_view piece) {
                decoded.Feed(piece, decode);
                return true;
            });
            decoded.Finish(decode);
            // The second reading can fail although the first did not. Text already written stays
            // written, and the report still follows for the lines that were decoded.
            if (failed != 0)
                code = CannotRead(err, shown, failed);
            lineDecoder.Report(shown, name, choices.json, err);
            continue;
        }
        const repair::Detection detection = detector.Finish();
        if (!choices.decode) {
            Print(name, detection, choices, out);
            continue;
        }
        // Refused before the first byte is written, so this input adds nothing to the output.
        if (detection.invalid > 0) {
            err << "quwei: " << shown << " reads cleanly in no encoding: as "
                << codepage::TitleOf(detection.encoding) << " it has " << detection.invalid
                << " invalid sequences\n";
            code = kExitUsage;
            continue;
        }
        // Told on the error stream, which keeps standard output to the text alone.
        err << "quwei: " << shown << ": " << codepage::TitleOf(detection.encoding)
            << (detection.bom ? " with BOM" : "") << ", confidence " << Fixed(detection.confidence) << '\n';
        Decoder decoder(detection);
        const int failed = ReadAll(again, [&](std::string_view piece) {
            decoder.Write(piece, false, out);
            return true;
        });
        // Ends the text even when the input was empty or the reading failed, so that the converter
        // can deal with bytes still pending.
        decoder.Write({}, true, out);
        if (failed != 0)
            code = CannotRead(err, shown, failed);
    }
    out.flush();
    return code;
}

namespace {

// The choices as parsed; their json field is set only when the command runs, as that option
// belongs to the call.
struct DetectOptions {
    std::vector<std::string> files;
    DetectChoices choices;
};

Action AddDetect(Options& add)
{
    // Outlives this function through the action, since the flags are bound to its fields and
    // filled in later.
    const auto options = std::make_shared<DetectOptions>();
    add.Add("FILE", options->files, "the files to tell; none or -, standard input");
    add.Flag("--decode", options->choices.decode, "write each file's text as UTF-8 instead");
    add.Flag("--per-line", options->choices.perLine,
             "with --decode: keep the lines in UTF-8 and read the others in the one encoding they are in");
    add.Flag("--candidates", options->choices.candidates,
             "name the runner-up readings too, with their confidence and the start of their text");
    return {[options](const Call& call) {
                // The per-line branch of Detect writes decoded text and has no plain report, so
                // the flag alone would turn a question about the encoding into a conversion.
                if (options->choices.perLine && !options->choices.decode) {
                    call.err << "quwei: --per-line needs --decode\n";
                    return kExitUsage;
                }
                // A copy, so that running the command leaves the parsed options as they were.
                DetectChoices choices = options->choices;
                choices.json = call.json;
                return Detect(options->files, choices, call.standardInput, call.out, call.err);
            },
            {}};
}

} // namespace

const Command kDetectCommand{"detect",
                             "which encoding each file's bytes, or standard input's, are in: UTF-8, UTF-16, GB "
                             "2312, GBK, GB 18030, Big5, Shift_JIS or EUC-KR",
                             &AddDetect};

} // namespace quwei::cli
