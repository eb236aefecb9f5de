// SPDX-License-Identifier: MIT
#include "encode/encoder.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <unicode/utf16.h>

#include "character/codes.h"
#include "codepage/codepage.h"
#include "codepage/utf8.h"
#include "dictionary/dictionary.h"
#include "encode/stand_ins.h"
#include "phrases.h"

namespace quwei::encode {
namespace {

// Text is read and written in pieces of about this size, whatever its length.
constexpr std::size_t kPiece = 1 << 16;

constexpr char16_t kByteOrderMark = u'\uFEFF';

bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Where the bytes read so far may be cut, short of the end: before a character the last bytes
// only start; for `atLines`, after the last newline, or nowhere until the buffer is full.
std::size_t CutPoint(std::string_view bytes, bool atLines)
{
    if (atLines) {
        const std::size_t newline = bytes.rfind('\n');
        if (newline != std::string_view::npos)
            return newline + 1;
        if (bytes.size() < kPiece)
            return 0;
    }
    std::size_t start = bytes.size();
    while (start > 0 && bytes.size() - start < U8_MAX_LENGTH - 1 && IsContinuation(bytes[start - 1]))
        --start;
    if (start == 0)
        return bytes.size();
    const auto lead = static_cast<unsigned char>(bytes[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return start - 1 + length > bytes.size() ? start - 1 : bytes.size();
}

// The offset of the first byte that starts no character.
std::size_t FirstInvalid(std::string_view utf8)
{
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        if (codepage::NextCharacter(utf8.data(), i, length) < 0)
            return static_cast<std::size_t>(start);
    }
    return utf8.size();
}

// The positions of a text's units, asked for in order, from the position of its first.
class Tracker {
public:
    Tracker(std::u16string_view text, Position start) : text_(text), at_(start) {}

    Position At(std::size_t index)
    {
        // Counted a span at a time, which the compiler can vectorise: a text is tracked to its end.
        const std::u16string_view span = text_.substr(next_, index - next_);
        const std::size_t newline = span.rfind(u'\n');
        const std::u16string_view lastLine = newline == std::u16string_view::npos ? span : span.substr(newline + 1);
        if (newline != std::u16string_view::npos) {
            at_.line += static_cast<std::uint64_t>(std::ranges::count(span, u'\n'));
            at_.column = 1;
        }
        at_.column += Characters(lastLine);
        characters_ += Characters(span);
        next_ = index;
        return at_;
    }
    std::uint64_t Characters() const { return characters_; }

private:
    static std::uint64_t Characters(std::u16string_view units)
    {
        return units.size() - static_cast<std::uint64_t>(std::ranges::count_if(units, [](char16_t unit) {
                   return U16_IS_TRAIL(unit);
               }));
    }

    std::u16string_view text_;
    Position at_;
    std::size_t next_ = 0;
    std::uint64_t characters_ = 0;
};

std::u32string CodePoints(std::string_view utf8)
{
    std::u32string characters;
    const auto length = static_cast<int32_t>(utf8.size());
    for (int32_t i = 0; i < length;)
        characters += static_cast<char32_t>(codepage::NextCharacter(utf8.data(), i, length));
    return characters;
}

std::string Utf8Of(std::u32string_view characters)
{
    std::string utf8;
    for (const char32_t c : characters)
        utf8 += codepage::Utf8(c);
    return utf8;
}

// Where a line that OpenCC converted differs from what it was: every character that changed
// when the two are as long, else the one span between what they start and end alike with.
struct Difference {
    std::size_t at; // characters from the line's start
    std::u32string from;
    std::u32string to;
};

std::vector<Difference> Differences(std::u32string_view line, std::u32string_view converted)
{
    std::vector<Difference> differences;
    if (line.size() == converted.size()) {
        for (std::size_t k = 0; k < line.size(); ++k) {
            if (line[k] != converted[k])
                differences.push_back({k, {line[k]}, {converted[k]}});
        }
        return differences;
    }
    const std::size_t shorter = std::min(line.size(), converted.size());
    std::size_t prefix = 0;
    while (prefix < shorter && line[prefix] == converted[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && line[line.size() - 1 - suffix] == converted[converted.size() - 1 - suffix])
        ++suffix;
    differences.push_back({prefix, std::u32string(line.substr(prefix, line.size() - prefix - suffix)),
                           std::u32string(converted.substr(prefix, converted.size() - prefix - suffix))});
    return differences;
}

// The column in the line of the converted line's character `k`: after a span of another length,
// the characters keep their own; inside it, they take its start.
std::uint64_t LineColumn(std::size_t k, std::size_t lineLength, std::size_t convertedLength, const Difference& span)
{
    if (k < span.at)
        return k;
    if (k >= span.at + span.to.size())
        return k + lineLength - convertedLength;
    return span.at;
}

// A piece of a text as read: its bytes, cut where CutPoint allows, and their text.
struct Item {
    std::string utf8;
    std::optional<std::u16string> text; // nothing when the bytes are not UTF-8
    std::uint64_t base = 0;             // the offset of the piece in the text
    bool atEnd = false;
    int readError = 0;                  // an errno value when reading failed
    std::exception_ptr failure;         // what reading ahead threw

    bool Last() const { return atEnd || readError != 0 || !text || failure; }
};

class PieceReader {
public:
    PieceReader(const Read& read, bool atLines) : read_(read), atLines_(atLines), buffer_(kPiece) {}

    Item Next()
    {
        const std::ptrdiff_t got = read_(buffer_.data() + kept_, buffer_.size() - kept_);
        if (got < 0) {
            Item failed;
            failed.base = base_ + kept_;
            failed.readError = errno != 0 ? errno : EIO;
            return failed;
        }
        Item item;
        item.atEnd = got == 0;
        const std::string_view held(buffer_.data(), kept_ + static_cast<std::size_t>(got));
        const std::size_t cut = item.atEnd ? held.size() : CutPoint(held, atLines_);
        item.utf8 = held.substr(0, cut);
        item.text = codepage::Utf8ToUtf16(item.utf8);
        item.base = base_;
        kept_ = held.size() - cut;
        std::memmove(buffer_.data(), buffer_.data() + cut, kept_);
        base_ += cut;
        return item;
    }

private:
    const Read& read_;
    bool atLines_;
    std::vector<char> buffer_;
    std::size_t kept_ = 0; // bytes read but not yet in a piece
    std::uint64_t base_ = 0;
};

// Reads and decodes the pieces on a thread of its own, at most two ahead of the writing: the two
// halves of the work then share the processors. Only for inputs whose reads never wait, as files:
// a refusal waits for the read under way.
class PiecesAhead {
public:
    explicit PiecesAhead(PieceReader& reader) : thread_([this, &reader] { Run(reader); }) {}
    ~PiecesAhead()
    {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    PiecesAhead(const PiecesAhead&) = delete;
    PiecesAhead& operator=(const PiecesAhead&) = delete;

    Item Next()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty(); });
        Item item = std::move(ready_.front());
        ready_.pop_front();
        lock.unlock();
        changed_.notify_all();
        if (item.failure)
            std::rethrow_exception(item.failure);
        return item;
    }

private:
    static constexpr std::size_t kAhead = 2;

    void Run(PieceReader& reader)
    {
        for (bool last = false; !last;) {
            Item item;
            try {
                item = reader.Next();
            } catch (...) {
                item.failure = std::current_exception();
            }
            last = item.Last();
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return stop_ || ready_.size() < kAhead; });
            if (stop_)
                return;
            ready_.push_back(std::move(item));
            lock.unlock();
            changed_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Item> ready_;
    bool stop_ = false;
    std::thread thread_; // last: it starts once the rest is made
};

} // namespace

std::optional<const char*> PhraseConfiguration(codepage::Encoding target)
{
    switch (target) {
    case codepage::Encoding::Gb2312:
    case codepage::Encoding::Gbk:
    case codepage::Encoding::Gb18030:
        return "t2s.json";
    case codepage::Encoding::Big5:
        return "s2tw.json";
    default:
        return std::nullopt;
    }
}

struct Encoder::Piece {
    std::string_view utf8;
    Position start;
    bool first; // of its text
};

Encoder::Encoder(codepage::Encoding target, const Choices& choices) : writer_(target), choices_(choices)
{
    if (choices.opencc) {
        const std::optional<const char*> configuration = PhraseConfiguration(target);
        if (!configuration)
            throw std::runtime_error(std::string("OpenCC writes no script of ") + codepage::TitleOf(target));
        phrases_ = std::make_unique<Phrases>(*configuration);
    }
}

Encoder::~Encoder() = default;

std::vector<char32_t> Encoder::SimplifiedForms(char32_t c)
{
    std::vector<char32_t> forms = dictionary::FactsOf(c).simplified;
    std::erase_if(forms, [&](char32_t form) { return form == c || !writer_.Encode(codepage::Utf16(form)); });
    return forms;
}

std::optional<Encoder::Choice> Encoder::Replacement(char32_t c)
{
    if (choices_.simplify) {
        const std::vector<char32_t> forms = SimplifiedForms(c);
        if (!forms.empty())
            return Choice{Change::Simplified, codepage::Utf8(forms.front()), *writer_.Encode(codepage::Utf16(forms.front()))};
    }
    if (choices_.fold) {
        for (const StandIn& standIn : kStandIns) {
            if (standIn.c != c)
                continue;
            const std::optional<std::u16string> written = codepage::Utf8ToUtf16(standIn.written);
            if (std::optional<std::string> bytes = writer_.Encode(*written))
                return Choice{Change::Folded, std::string(standIn.written), std::move(*bytes)};
        }
    }
    return std::nullopt;
}

const Encoder::Choice& Encoder::ChoiceFor(char32_t c)
{
    const auto found = chosen_.find(c);
    if (found != chosen_.end())
        return found->second;
    std::optional<Choice> choice = Replacement(c);
    if (!choice) {
        const auto lost = [this](Change change, const std::string& to) {
            return Choice{change, to, writer_.Encode(*codepage::Utf8ToUtf16(to)).value_or("")};
        };
        switch (choices_.missing) {
        case Missing::Error:
            choice = Choice{Change::Refused, {}, {}};
            break;
        case Missing::Question:
            choice = lost(Change::Question, "?");
            break;
        case Missing::Ncr:
            choice = lost(Change::Reference, character::HtmlEscape(c));
            break;
        case Missing::Skip:
            choice = Choice{Change::Dropped, {}, {}};
            break;
        }
    }
    return chosen_.emplace(c, std::move(*choice)).first->second;
}

void Encoder::Note(const Event& event, const Report& report)
{
    ++changes_[static_cast<std::size_t>(event.change)];
    report(event);
}

bool Encoder::WriteText(std::u16string_view text, const std::function<Position(std::size_t)>& positionOf,
                        std::string& bytes, const Report& report)
{
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t stop = from + writer_.Write(text.substr(from), bytes);
        if (stop == text.size())
            break;
        std::size_t next = stop;
        UChar32 c = 0;
        U16_NEXT(text.data(), next, text.size(), c);
        const Choice& choice = ChoiceFor(static_cast<char32_t>(c));
        Note({choice.change, positionOf(stop), codepage::Utf8(static_cast<char32_t>(c)), choice.to}, report);
        if (choice.change == Change::Refused)
            return false;
        bytes += choice.bytes;
        from = next;
    }
    return true;
}

bool Encoder::EncodePiece(Piece& piece, const std::u16string& text, std::string& bytes, const Report& report)
{
    // A byte order mark is no character of the text, but it holds a column, as `check` counts.
    const std::size_t skipped = piece.first && text.starts_with(kByteOrderMark) ? 1 : 0;
    if (!phrases_) {
        Tracker tracker(text, piece.start);
        const bool written = WriteText(std::u16string_view(text).substr(skipped),
                                       [&](std::size_t index) { return tracker.At(index + skipped); }, bytes, report);
        if (!written)
            return false;
        piece.start = tracker.At(text.size());
        characters_ += tracker.Characters();
        return true;
    }
    std::string_view rest = piece.utf8.substr(skipped ? codepage::Utf8(kByteOrderMark).size() : 0);
    piece.start.column += skipped;
    characters_ += skipped;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
        if (!EncodeLine(rest.substr(0, end), piece.start, bytes, report))
            return false;
        rest.remove_prefix(end);
    }
    return true;
}

bool Encoder::EncodeLine(std::string_view line, Position& at, std::string& bytes, const Report& report)
{
    const std::string converted = phrases_->Convert(line);
    const std::u32string before = CodePoints(line);
    const std::u32string after = CodePoints(converted);
    characters_ += before.size();
    const std::vector<Difference> differences = Differences(before, after);
    for (const Difference& difference : differences)
        Note({Change::Phrase, {at.line, at.column + difference.at}, Utf8Of(difference.from), Utf8Of(difference.to)},
             report);
    const std::optional<std::u16string> text = codepage::Utf8ToUtf16(converted);
    if (!text)
        throw std::runtime_error("OpenCC wrote ill-formed UTF-8");
    const Difference* const span = before.size() == after.size() ? nullptr : &differences.front();
    Tracker tracker(*text, {at.line, 0});
    const auto positionOf = [&](std::size_t index) {
        const std::size_t k = tracker.At(index).column;
        return Position{at.line, at.column + (span ? LineColumn(k, before.size(), after.size(), *span) : k)};
    };
    if (!WriteText(*text, positionOf, bytes, report))
        return false;
    if (line.ends_with('\n'))
        at = {at.line + 1, 1};
    else
        at.column += before.size();
    return true;
}

End Encoder::Encode(const Read& read, const Write& write, const Report& report, bool readAhead)
{
    PieceReader reader(read, phrases_ != nullptr);
    std::optional<PiecesAhead> ahead;
    if (readAhead)
        ahead.emplace(reader);
    Piece piece{{}, {}, true};
    std::string bytes;
    for (;;) {
        const Item item = ahead ? ahead->Next() : reader.Next();
        if (item.readError != 0)
            return {End::Kind::ReadFailed, item.base, item.readError};
        if (!item.text)
            return {End::Kind::Invalid, item.base + FirstInvalid(item.utf8)};
        piece.utf8 = item.utf8;
        bytes.clear();
        if (!EncodePiece(piece, *item.text, bytes, report))
            return {End::Kind::Refused};
        piece.first = piece.first && item.utf8.empty();
        write(bytes);
        if (item.atEnd)
            return {End::Kind::Done, item.base + item.utf8.size()};
    }
}

} // namespace quwei::encode
