// SPDX-License-Identifier: MIT
#include "names/extract.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>
#include <variant>
#include <cerrno>
#include <map>
#include <span>
#include <string_view>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "libarchive.h"
#include "within.h"

namespace quwei::names {
namespace {

// Moves what was written as `scratch` to `leaf`, never over what is there unless `overwrite`.
std::optional<Failure> Place(int folder, const std::string& scratch, const std::string& leaf, bool overwrite)
{
    // Both names are taken relative to the same open folder, so the rename stays within it and
    // puts the finished file in place in one step.
    int placed = overwrite ? ::renameat(folder, scratch.c_str(), folder, leaf.c_str())
                           : ::renameat2(folder, scratch.c_str(), folder, leaf.c_str(), RENAME_NOREPLACE);
    if (placed != 0 && !overwrite && errno == EINVAL) {
        // A file system without RENAME_NOREPLACE: a hard link is made only where no name is.
        placed = ::linkat(folder, scratch.c_str(), folder, leaf.c_str(), 0);
        if (placed == 0)
            ::unlinkat(folder, scratch.c_str(), 0);
    }
    if (placed == 0)
        return std::nullopt;
    // Saved first, because the unlinkat below may change errno.
    const int error = errno;
    ::unlinkat(folder, scratch.c_str(), 0);
    // Something may have taken the name since Entry looked; that is reported just as if it had
    // been there from the start.
    return error == EEXIST ? Failure{Refusal::Exists} : Failure{Refusal::Unwritable, error};
}

// A name beside `leaf` that nothing else uses, for writing it before it is renamed into place.
std::string ScratchName(const std::string& leaf)
{
    static unsigned counter = 0;
    // In process 812 the first call for "a.txt" gives ".quwei-812-1-a.txt". The leaf is cut to 32
    // bytes so that the prefix does not push a long name over the file system's limit.
    return ".quwei-" + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
           leaf.substr(0, std::min<std::size_t>(leaf.size(), 32));
}

// UTIME_OMIT tells the system to leave that time as it is, so an entry without a time does not get
// the year 1970.
timespec TimeOf(bool set, time_t seconds, long nanoseconds)
{
    return set ? timespec{seconds, nanoseconds} : timespec{0, UTIME_OMIT};
}

// Access time first, then modification time, the order utimensat and futimens expect. A missing
// access time takes the modification time; if both are missing, neither is changed.
std::array<timespec, 2> TimesOf(archive_entry* entry)
{
    const LibArchive& la = LibArchive::Get();
    const timespec modified = TimeOf(la.archive_entry_mtime_is_set(entry), la.archive_entry_mtime(entry),
                                     la.archive_entry_mtime_nsec(entry));
    const timespec accessed = la.archive_entry_atime_is_set(entry)
                                  ? TimeOf(true, la.archive_entry_atime(entry), la.archive_entry_atime_nsec(entry))
                                  : modified;
    return {accessed, modified};
}

// The entry's permission bits, without set-user-ID, set-group-ID and sticky: an archive from
// elsewhere gives no program new rights.
mode_t PermissionsOf(archive_entry* entry) { return LibArchive::Get().archive_entry_perm(entry) & 0777; }

// write may take fewer bytes than it is offered or be interrupted by a signal, so the loop goes on
// from where it stopped. After a failed write, errno is left for the caller to read.
bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A folder's mode and times, held back until everything inside it has been written.
struct FolderTimes {
    std::vector<std::string> parts;
    mode_t mode;
    std::array<timespec, 2> times;
};

// Writes entries below one open root folder. For each entry the caller calls Named, then Entry,
// and at the end FinishFolders once. What is not a folder is made under a scratch name first and
// reaches its own name through Place.
class Extractor {
public:
    Extractor(ArchiveReader& reader, int root, bool overwrite, std::optional<Encoding> encoding)
        : reader_(reader), root_(root), overwrite_(overwrite), encoding_(encoding)
    {
    }

    // Gives nothing on success and a Failure when this one entry is refused, after which the next
    // can still be tried. An ArchiveError passes through to the caller.
    std::optional<Failure> Entry(archive_entry* entry, const std::string& name)
    {
        const std::optional<std::vector<std::string>> parts = Parts(name);
        if (!parts)
            return Failure{Refusal::Outside};
        // Without parts there is nothing to create, and both all.size() - 1 and back() below need
        // at least one.
        if (parts->empty())
            return std::nullopt;
        const std::span<const std::string> all(*parts);
        const bool isFolder = LibArchive::Get().archive_entry_filetype(entry) == AE_IFDIR;
        // For a file "a/b/c.txt" this opens "a/b"; for a folder, every part is opened. `opened`
        // owns the descriptor, so it has to live until the entry is in place.
        std::variant<Fd, Failure> opened = OpenFolder(root_, isFolder ? all : all.first(all.size() - 1), true);
        if (const Failure* failure = std::get_if<Failure>(&opened))
            return *failure;
        const int folder = std::get<Fd>(opened).get();
        if (isFolder) {
            // Applied later by FinishFolders: a read-only mode set now would stop the folder's own
            // files from being created.
            folders_.push_back({*parts, PermissionsOf(entry), TimesOf(entry)});
            return std::nullopt;
        }
        const std::string& leaf = parts->back();
        struct stat st{};
        // Looks at the name itself, so a symbolic link that leads nowhere still counts as there.
        // This spares unpacking contents that would be refused; Place makes the binding check.
        if (!overwrite_ && ::fstatat(folder, leaf.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            return Failure{Refusal::Exists};
        const std::string scratch = ScratchName(leaf);
        // Tested before the type, because a hard link's entry can be marked as a regular file
        // though its contents belong to another entry.
        if (const char* target = LibArchive::Get().archive_entry_hardlink(entry))
            return Link(folder, scratch, leaf, target);
        switch (LibArchive::Get().archive_entry_filetype(entry)) {
        case AE_IFREG:
            return File(entry, folder, scratch, leaf);
        case AE_IFLNK:
            if (::symlinkat(Target(entry).c_str(), folder, scratch.c_str()) != 0)
                return Failure{Refusal::Unwritable, errno};
            {
                // The flag sets the link's own times and not those of what it points to.
                const std::array<timespec, 2> times = TimesOf(entry);
                ::utimensat(folder, scratch.c_str(), times.data(), AT_SYMLINK_NOFOLLOW);
            }
            return Place(folder, scratch, leaf, overwrite_);
        default:
            // Devices, pipes and sockets end up here and are not created.
            return Failure{Refusal::NotAFile};
        }
    }

    // Remembers names by their stored bytes, because that is how a later hard link refers to its
    // target. The first name kept for given bytes stays.
    void Named(const std::string& stored, const std::string& name) { written_.emplace(stored, name); }

    // Gives the folders the archive's modes and times, the deepest first, so that what is made
    // inside one changes its time no more.
    void FinishFolders()
    {
        // By number of parts, descending: "a/b/c" (3) comes before "a/b" (2) and "a" (1). A
        // parent's restrictive mode therefore cannot block the way to its children. For a folder
        // listed twice the sort keeps the order, so the later entry's values stand.
        std::ranges::stable_sort(folders_, std::greater<>(), [](const FolderTimes& f) { return f.parts.size(); });
        for (const FolderTimes& f : folders_) {
            std::variant<Fd, Failure> opened = OpenFolder(root_, f.parts, false);
            if (const Fd* fd = std::get_if<Fd>(&opened)) {
                ::fchmod(fd->get(), f.mode);
                ::futimens(fd->get(), f.times.data());
            }
        }
    }

private:
    // A symbolic link's target, in the encoding the archive's names were judged in: it names one of them.
    std::string Target(archive_entry* entry) const
    {
        const char* target = LibArchive::Get().archive_entry_symlink(entry);
        const std::string stored = target ? target : "";
        // Without an encoding, or when the bytes cannot be read in it, the target is used as
        // stored.
        const std::optional<std::string> read = encoding_ ? ReadIn(*encoding_, stored) : std::nullopt;
        return read.value_or(stored);
    }

    // Writes contents, mode and times to the scratch file and then moves it, so a half-written
    // file does not appear under the final name. Failures before the move remove the scratch file.
    std::optional<Failure> File(archive_entry* entry, int folder, const std::string& scratch, const std::string& leaf)
    {
        // O_EXCL refuses a name that already exists. Mode 0600 keeps others out until the entry's
        // own permissions are set.
        Fd out(::openat(folder, scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (out.get() < 0)
            return Failure{Refusal::Unwritable, errno};
        int error = 0;
        try {
            reader_.Contents([&](const char* data, std::size_t size) {
                if (!WriteAll(out.get(), data, size))
                    error = errno;
                return error == 0;
            });
        } catch (const ArchiveError&) {
            ::unlinkat(folder, scratch.c_str(), 0);
            // Extract catches this and records the entry as unreadable.
            throw;
        }
        const std::array<timespec, 2> times = TimesOf(entry);
        // Set after the last write, since each write would move the modification time again.
        if (error == 0 && (::fchmod(out.get(), PermissionsOf(entry)) != 0 || ::futimens(out.get(), times.data()) != 0))
            error = errno;
        // Closed by hand because some file systems report a failed write only at this point.
        if (error == 0 && ::close(out.Release()) != 0)
            error = errno;
        if (error != 0) {
            ::unlinkat(folder, scratch.c_str(), 0);
            return Failure{Refusal::Unwritable, error};
        }
        return Place(folder, scratch, leaf, overwrite_);
    }

    // A hard link to an entry written before, found as that entry was.
    std::optional<Failure> Link(int folder, const std::string& scratch, const std::string& leaf, const std::string& stored)
    {
        // If the archive stored the target under bytes judged to be another name, the file on disk
        // has the judged name, so that one is looked up. Stored bytes not met before are tried as
        // they are.
        const auto written = written_.find(stored);
        const std::optional<std::vector<std::string>> target = Parts(written != written_.end() ? written->second : stored);
        if (!target || target->empty())
            return Failure{Refusal::Outside};
        const std::span<const std::string> all(*target);
        std::variant<Fd, Failure> opened = OpenFolder(root_, all.first(all.size() - 1), false);
        if (const Failure* failure = std::get_if<Failure>(&opened))
            return *failure;
        if (::linkat(std::get<Fd>(opened).get(), target->back().c_str(), folder, scratch.c_str(), 0) != 0)
            return Failure{Refusal::Unwritable, errno};
        return Place(folder, scratch, leaf, overwrite_);
    }

    ArchiveReader& reader_;
    // Borrowed: Extract opens this descriptor and closes it after the extractor is done.
    int root_;
    bool overwrite_;
    std::optional<Encoding> encoding_;
    std::vector<FolderTimes> folders_;
    std::map<std::string, std::string> written_; // the name judged for each stored name
};

} // namespace

// Unpacks the archive in one pass. Refusals are gathered and the work goes on, except after
// unreadable contents.
Extraction Extract(ArchiveReader reader, const Verdict& verdict, const std::string& into, bool overwrite)
{
    Extraction extraction;
    const Fd folder(::open(into.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) {
        // Without the destination folder nothing can be written, so the result holds this one
        // refusal.
        extraction.refused.push_back({into, Refusal::Unwritable, errno, {}});
        return extraction;
    }
    Extractor extractor(reader, folder.get(), overwrite, verdict.encoding);
    std::size_t index = 0;
    while (archive_entry* entry = reader.Next()) {
        const ArchiveEntry stored = reader.Name(entry);
        // Names are matched by position: the third entry takes names[2]. The verdict must
        // therefore come from the same archive in the same order. An entry without a judged name
        // falls back to its stored bytes.
        const std::optional<std::string>& judged = index < verdict.names.size() ? verdict.names[index] : std::nullopt;
        ++index;
        const std::string name = judged.value_or(stored.stored);
        extractor.Named(stored.stored, name);
        try {
            // Folders count as written too. A refused entry without a judged name is listed in
            // escaped form, as its encoding is not known.
            if (const std::optional<Failure> failure = extractor.Entry(entry, name))
                extraction.refused.push_back({judged ? name : Escaped(stored.stored), failure->refusal, failure->error, {}});
            else
                ++extraction.written;
        } catch (const ArchiveError& error) {
            extraction.refused.push_back({name, Refusal::Unreadable, 0, error.what()});
            break;
        }
    }
    // Runs after an early stop as well, so the folders already made still get their modes and
    // times.
    extractor.FinishFolders();
    return extraction;
}

} // namespace quwei::names
