// SPDX-License-Identifier: MIT
#include "names/archive.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include "libarchive.h"

namespace quwei::names {
namespace {

// libarchive converts the names an archive marks as Unicode (and 7z's UTF-16) into the current
// locale's encoding, and copies the others as they are: under C.UTF-8 the first come out as
// UTF-8 and the others as stored, whatever the caller's locale.
class Utf8Locale {
public:
    // Switches the calling thread to C.UTF-8 until the object goes out of scope. uselocale returns
    // the locale it replaces, which the destructor puts back, so other threads keep theirs.
    Utf8Locale()
    {
        // Made once, on first use, and kept for the life of the process. If it comes out null it
        // stays null, and later constructions throw as well.
        static const locale_t kUtf8 = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
        if (kUtf8 == nullptr)
            throw ArchiveError("the locale C.UTF-8 is missing");
        previous_ = uselocale(kUtf8);
    }
    ~Utf8Locale() { uselocale(previous_); }
    // A copy would restore the previous locale a second time, perhaps after another scope had set
    // its own.
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    locale_t previous_;
};

// Reads a little-endian number, starting from its last byte: 34 12 with a width of 2 gives 0x12,
// then 0x1234. Nothing is checked here, so the caller must know that at + width lies inside
// `bytes`; a width above 8 would lose the high bytes.
std::uint64_t Little(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// What zip's central directory says of a name that libarchive does not pass on.
struct ZipName {
    std::string stored;
    std::optional<std::string> unicodePath; // Info-ZIP's Unicode Path extra field (0x7075)
    bool utf8 = false;                      // general purpose bit 11
    // Set once an entry has been matched with this record, so that entries sharing a name each get
    // their own.
    bool taken = false;
};

// Reads `size` bytes at `offset`; nothing past the end.
using ReadAt = std::function<std::optional<std::string>(std::uint64_t offset, std::size_t size)>;

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint32_t kZip64End = 0x06064b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
// The end record's length without its comment. The comment's length is a 16-bit field, so the
// record starts within the last 22 + 65535 = 65557 bytes of the file.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
// A directory larger than this is not read for its flags: libarchive's own reading still names the entries.
constexpr std::uint64_t kLargestDirectory = 256u << 20;

struct Directory {
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Finds the central directory through the end record, searching the file's tail backwards so that
// the last signature wins. Gives nothing when there is no such record, as for other formats.
std::optional<Directory> FindDirectory(const ReadAt& read, std::uint64_t fileSize)
{
    if (fileSize < kEndSize)
        return std::nullopt;
    const std::uint64_t tailStart = fileSize - std::min<std::uint64_t>(fileSize, kEndSize + kLongestComment);
    const std::optional<std::string> tail = read(tailStart, static_cast<std::size_t>(fileSize - tailStart));
    if (!tail)
        return std::nullopt;
    // The tail holds at least 22 bytes, because the file does, so the subtraction cannot wrap.
    // `at` is lowered before its first use: a tail of exactly 22 bytes is tried at position 0
    // alone.
    for (std::size_t at = tail->size() - kEndSize + 1; at-- > 0;) {
        if (Little(*tail, at, 4) != kEndOfDirectory)
            continue;
        Directory directory{Little(*tail, at + 16, 4), Little(*tail, at + 12, 4)};
        // An offset of all ones means that the real values are in the Zip64 end record. Its
        // 20-byte locator sits just before this record and holds that record's offset at byte 8,
        // which is at - 12. Testing at >= 20 first keeps the subtraction from wrapping.
        if (directory.offset == 0xFFFFFFFF && at >= 20 && Little(*tail, at - 20, 4) == kZip64Locator) {
            const std::optional<std::string> end = read(Little(*tail, at - 12, 8), 56);
            if (!end || end->size() < 56 || Little(*end, 0, 4) != kZip64End)
                return std::nullopt;
            directory = {Little(*end, 48, 8), Little(*end, 40, 8)};
        }
        return directory;
    }
    return std::nullopt;
}

// Walks the extra fields, each a 2-byte id, a 2-byte size and that many bytes of data. A field
// that claims more than is left ends the walk. In a Unicode Path field of size 9, five bytes are
// version and CRC, and the other four are the name.
std::optional<std::string> UnicodePath(std::string_view extra)
{
    std::size_t at = 0;
    while (at + 4 <= extra.size()) {
        const std::uint64_t id = Little(extra, at, 2);
        const std::size_t size = Little(extra, at + 2, 2);
        if (at + 4 + size > extra.size())
            break;
        // Version 1, the CRC of the stored name, then the name in UTF-8.
        if (id == 0x7075 && size >= 5 && extra[at + 4] == 1)
            return std::string(extra.substr(at + 9, size - 5));
        at += 4 + size;
    }
    return std::nullopt;
}

// Gives one record per directory entry, in directory order. A directory that is absent, too large
// or unreadable gives an empty list, and a broken entry ends the list with the earlier ones kept.
// Name() then falls back to what libarchive says.
std::vector<ZipName> ReadZipDirectory(const ReadAt& read, std::uint64_t fileSize)
{
    const std::optional<Directory> directory = FindDirectory(read, fileSize);
    if (!directory || directory->size > kLargestDirectory)
        return {};
    const std::optional<std::string> bytes = read(directory->offset, static_cast<std::size_t>(directory->size));
    if (!bytes)
        return {};
    std::vector<ZipName> names;
    // The fixed part of a directory entry; the name, the extra fields and the comment follow it in
    // that order.
    constexpr std::size_t kFixed = 46;
    std::size_t at = 0;
    while (at + kFixed <= bytes->size() && Little(*bytes, at, 4) == kDirectoryEntry) {
        const std::size_t nameSize = Little(*bytes, at + 28, 2);
        const std::size_t extraSize = Little(*bytes, at + 30, 2);
        const std::size_t commentSize = Little(*bytes, at + 32, 2);
        // The comment is left out of this check because it is not read. If it runs past the end,
        // the loop's own condition stops the walk.
        if (at + kFixed + nameSize + extraSize > bytes->size())
            break;
        ZipName name;
        name.stored = bytes->substr(at + kFixed, nameSize);
        name.unicodePath = UnicodePath(std::string_view(*bytes).substr(at + kFixed + nameSize, extraSize));
        name.utf8 = (Little(*bytes, at + 8, 2) & 0x800) != 0;
        names.push_back(std::move(name));
        // A name of 5 bytes with 9 bytes of extra fields and no comment moves on by 46 + 5 + 9 =
        // 60.
        at += kFixed + nameSize + extraSize + commentSize;
    }
    return names;
}

// libarchive's codes fall as things get worse: a warning still leaves a usable result and passes,
// while anything below it throws with libarchive's own reason.
void Check(archive* a, int result)
{
    if (result < ARCHIVE_WARN) {
        const char* reason = LibArchive::Get().archive_error_string(a);
        throw ArchiveError(reason ? reason : "not an archive libarchive reads");
    }
}

// The caller owns the reader returned. It is stored in State at once, whose destructor frees it
// even if opening the archive then throws.
archive* NewReader()
{
    const LibArchive& la = LibArchive::Get();
    archive* a = la.archive_read_new();
    if (a == nullptr)
        throw std::bad_alloc();
    // The formats named, rather than all: mtree would read the files its lines name from this
    // machine. The filters built into Debian's libarchive, never an outside program.
    for (const auto support : {la.archive_read_support_format_zip, la.archive_read_support_format_7zip,
                               la.archive_read_support_format_tar, la.archive_read_support_format_cpio,
                               la.archive_read_support_format_iso9660, la.archive_read_support_format_rar,
                               la.archive_read_support_format_rar5, la.archive_read_support_filter_gzip,
                               la.archive_read_support_filter_bzip2, la.archive_read_support_filter_xz,
                               la.archive_read_support_filter_lzma, la.archive_read_support_filter_zstd,
                               la.archive_read_support_filter_lz4, la.archive_read_support_filter_compress})
        support(a);
    return a;
}

} // namespace

// Kept behind a pointer so that the handle and the buffer stay at the same address when an
// ArchiveReader is moved.
struct ArchiveReader::State {
    archive* a = nullptr;
    std::vector<ZipName> zipNames;
    std::multimap<std::string, std::size_t> byName; // each zip name under its stored bytes and its Unicode Path
    // NextBlock hands out pointers into this buffer, so a block is good until the next call.
    std::array<char, 1 << 16> buffer{};

    ~State()
    {
        if (a != nullptr)
            LibArchive::Get().archive_read_free(a);
    }

    // Must run after zipNames is filled, since it stores positions in that vector. Equal keys keep
    // their order of insertion, so records of the same name are handed out in directory order.
    void Index()
    {
        for (std::size_t i = 0; i < zipNames.size(); ++i) {
            byName.emplace(zipNames[i].stored, i);
            if (zipNames[i].unicodePath && *zipNames[i].unicodePath != zipNames[i].stored)
                byName.emplace(*zipNames[i].unicodePath, i);
        }
    }

    // Takes the first unused record for the name, or null if none is left. With "a.txt" stored
    // twice, the first call gives the first record and the second call the other. Each call uses
    // one up, so Name() should be called once per entry.
    ZipName* Zip(const std::string& given)
    {
        const auto [first, last] = byName.equal_range(given);
        for (auto it = first; it != last; ++it) {
            if (!zipNames[it->second].taken) {
                zipNames[it->second].taken = true;
                return &zipNames[it->second];
            }
        }
        return nullptr;
    }
};

// These members are defined here, after State, because the unique_ptr needs the complete type to
// destroy it.
ArchiveReader::ArchiveReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
ArchiveReader::~ArchiveReader() = default;
ArchiveReader::ArchiveReader(ArchiveReader&&) noexcept = default;
ArchiveReader& ArchiveReader::operator=(ArchiveReader&&) noexcept = default;

// Reads the zip directory through a descriptor of its own and closes it; libarchive then opens the
// path afresh. The directory comes first because Name() needs the index as soon as entries are
// read.
ArchiveReader ArchiveReader::OpenFile(const std::string& path)
{
    const Utf8Locale utf8;
    auto state = std::make_unique<State>();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ArchiveError(std::strerror(errno));
    // An empty file gives 0 and one that cannot seek gives -1; neither is searched for a
    // directory.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    const ReadAt read = [fd](std::uint64_t offset, std::size_t count) -> std::optional<std::string> {
        std::string bytes(count, '\0');
        const ssize_t got = ::pread(fd, bytes.data(), count, static_cast<off_t>(offset));
        // A short read counts as nothing, so callers can rely on having all the bytes they asked
        // for.
        if (got != static_cast<ssize_t>(count))
            return std::nullopt;
        return bytes;
    };
    if (size > 0)
        state->zipNames = ReadZipDirectory(read, static_cast<std::uint64_t>(size));
    ::close(fd);
    state->Index();
    state->a = NewReader();
    Check(state->a, LibArchive::Get().archive_read_open_filename(state->a, path.c_str(), 1 << 16));
    return ArchiveReader(std::move(state));
}

// libarchive reads `bytes` in place, so the caller must keep them alive and unchanged for as long
// as the reader is used.
ArchiveReader ArchiveReader::OpenMemory(std::string_view bytes)
{
    const Utf8Locale utf8;
    auto state = std::make_unique<State>();
    const ReadAt read = [bytes](std::uint64_t offset, std::size_t count) -> std::optional<std::string> {
        // Written as a subtraction so that a huge offset cannot overflow a sum: with 100 bytes,
        // offset 90 and count 20, 20 > 10 gives nothing.
        if (offset > bytes.size() || count > bytes.size() - offset)
            return std::nullopt;
        return std::string(bytes.substr(static_cast<std::size_t>(offset), count));
    };
    state->zipNames = ReadZipDirectory(read, bytes.size());
    state->Index();
    state->a = NewReader();
    Check(state->a, LibArchive::Get().archive_read_open_memory(state->a, bytes.data(), bytes.size()));
    return ArchiveReader(std::move(state));
}

// Gives null at the end of the archive. The entry belongs to the reader and is reused, so it must
// be finished with before the next call.
archive_entry* ArchiveReader::Next()
{
    const Utf8Locale utf8;
    archive_entry* entry = nullptr;
    const int result = LibArchive::Get().archive_read_next_header(state_->a, &entry);
    if (result == ARCHIVE_EOF)
        return nullptr;
    Check(state_->a, result);
    return entry;
}

// Pairs the bytes the archive stores with the name libarchive gives and a flag saying that this
// name is already known to be UTF-8.
ArchiveEntry ArchiveReader::Name(archive_entry* entry) const
{
    const Utf8Locale utf8;
    const char* pathname = LibArchive::Get().archive_entry_pathname(entry);
    std::string given = pathname ? pathname : "";
    // The mask drops the bits for variants of a format. libarchive knows the format once a header
    // has been read, so Next() must come first.
    const int format = LibArchive::Get().archive_format(state_->a) & ARCHIVE_FORMAT_BASE_MASK;
    switch (format) {
    case ARCHIVE_FORMAT_ZIP:
        if (const ZipName* zip = state_->Zip(given)) {
            // True when libarchive has given the Unicode Path in place of the stored name. Stored
            // D6 D0 with a Unicode Path of E4 B8 AD, given as E4 B8 AD, is flagged even though bit
            // 11 is clear.
            const bool viaUnicodePath = zip->unicodePath && given == *zip->unicodePath && given != zip->stored;
            return {zip->stored, {given, zip->utf8 || viaUnicodePath}};
        }
        return {given, {given, false}};
    // These formats keep names in Unicode, which the locale above turns into UTF-8.
    case ARCHIVE_FORMAT_7ZIP:
    case ARCHIVE_FORMAT_RAR_V5:
        return {given, {given, true}};
    default:
        return {given, {given, false}};
    }
}

// Gives up to 65536 bytes of the current entry. At its end the size is 0 and the result false; a
// read error throws.
bool ArchiveReader::NextBlock(const void*& data, std::size_t& size)
{
    const la_ssize_t got = LibArchive::Get().archive_read_data(state_->a, state_->buffer.data(), state_->buffer.size());
    if (got < 0) {
        const char* reason = LibArchive::Get().archive_error_string(state_->a);
        throw ArchiveError(reason ? reason : "the entry's contents cannot be read");
    }
    data = state_->buffer.data();
    size = static_cast<std::size_t>(got);
    return got > 0;
}

// Uses the reader up. Each entry is named before Next() reuses it, and the list keeps the
// archive's order, so a position in it identifies an entry.
std::vector<ArchiveEntry> ListNames(ArchiveReader reader)
{
    std::vector<ArchiveEntry> entries;
    while (archive_entry* entry = reader.Next())
        entries.push_back(reader.Name(entry));
    return entries;
}

} // namespace quwei::names
