// SPDX-License-Identifier: MIT
#include "names/folder.h"

#include <algorithm>
#include <cerrno>
#include <deque>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include "codepage/codepage.h"
#include "within.h"

namespace quwei::names {
namespace {

// Plans and carries out the renaming of the names in a folder tree. PlanFolder has Walk list the
// whole tree, sorts the list, has Judge read all the names at once and turns its verdict into
// renames and undecided names, changing nothing on disk. ApplyPlan takes that plan later, opens
// the root again and reports each rename that fails.
struct Found {
    std::string folder;
    std::string name;
    std::size_t depth;
};

bool IsFolder(int parent, const dirent& entry)
{
    // Some file systems leave the type unknown, and only then is the entry itself asked; a
    // symbolic link to a folder counts as no folder either way.
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat st{};
    return ::fstatat(parent, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

// Every name in the tree, each folder reached afresh from the root so that no descriptor is held
// for each level, and none through a symbolic link.
int Walk(int root, std::vector<Found>& found)
{
    // The empty path stands for the root: Parts makes no parts of it, so OpenFolder gives the root
    // itself.
    std::deque<std::pair<std::string, std::size_t>> folders{{"", 0}};
    while (!folders.empty()) {
        // A copy, since pop_front destroys the element.
        const auto [folder, depth] = folders.front();
        folders.pop_front();
        // Parts has a value here, as the path is joined from entry names without "..".
        std::variant<Fd, Failure> opened = OpenFolder(root, *Parts(folder), false);
        if (std::holds_alternative<Failure>(opened)) {
            if (depth == 0)
                return std::get<Failure>(opened).error;
            continue; // a folder that went or turned into a link while the tree was walked
        }
        DIR* dir = ::fdopendir(std::get<Fd>(opened).Release());
        if (dir == nullptr)
            return errno;
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            // The depth is that of the holding folder: for a/b, a has 0 and b has 1.
            found.push_back({folder, std::string(name), depth});
            if (IsFolder(::dirfd(dir), *entry))
                folders.emplace_back(PathOf(folder, std::string(name)), depth + 1);
        }
        ::closedir(dir);
    }
    return 0;
}

// A name a file can have: no slash, not . or .., not empty.
bool CanName(const std::string& name)
{
    // A decoded name may hold any of these; a NUL would cut the name short in renameat2, which
    // takes a C string.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

} // namespace

PathKind KindOf(const std::string& path)
{
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0)
        return {false, errno};
    return {S_ISDIR(st.st_mode), 0};
}

std::string PathOf(const std::string& folder, const std::string& name)
{
    // Without the empty case a name in the root would become "/name", which Parts refuses as
    // absolute.
    return folder.empty() ? name : folder + "/" + name;
}

Walked PlanFolder(const std::string& root, std::optional<Encoding> forced)
{
    Walked walked;
    const Fd rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (rootFd.get() < 0) {
        walked.error = errno;
        return walked;
    }
    std::vector<Found> found;
    walked.error = Walk(rootFd.get(), found);
    if (walked.error != 0)
        return walked;
    // With a/b, renaming a first would leave b's recorded folder "a" naming nothing. Sorting comes
    // before judging because the verdict is matched to `found` by index.
    std::ranges::stable_sort(found, std::greater<>(), &Found::depth);

    std::vector<StoredName> stored;
    stored.reserve(found.size());
    for (const Found& f : found)
        stored.push_back({f.name, codepage::Utf8ToUtf16(f.name).has_value()});
    const Verdict verdict = Judge(stored, forced);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::optional<std::string>& to = verdict.names[i];
        if (!to || !CanName(*to)) {
            walked.plan.undecided.push_back({found[i].folder, found[i].name});
        } else if (*to != found[i].name) {
            // Judge changes a name that was already UTF-8 only when it finds garbling, so only
            // such a rename carries misreadAs.
            const bool garbled = stored[i].unicode;
            walked.plan.renames.push_back({found[i].folder, found[i].name, *to, *verdict.readIn[i],
                                           garbled ? verdict.misreadAs : std::nullopt});
        }
    }
    return walked;
}

std::vector<RenameRefused> ApplyPlan(const std::string& root, const FolderPlan& plan)
{
    std::vector<RenameRefused> refused;
    const Fd rootFd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Without the root, every rename is refused with this one error.
    const int rootError = rootFd.get() < 0 ? errno : 0;
    for (const Rename& rename : plan.renames) {
        if (rootError != 0) {
            refused.push_back({rename, rootError});
            continue;
        }
        std::variant<Fd, Failure> opened = OpenFolder(rootFd.get(), *Parts(rename.folder), false);
        if (const Failure* failure = std::get_if<Failure>(&opened)) {
            // A ThroughSymlink failure carries no errno of its own, so ELOOP stands for it.
            refused.push_back({rename, failure->refusal == Refusal::ThroughSymlink ? ELOOP : failure->error});
            continue;
        }
        const int folder = std::get<Fd>(opened).get();
        // A refusal here does not stop the renames after it.
        if (::renameat2(folder, rename.from.c_str(), folder, rename.to.c_str(), RENAME_NOREPLACE) != 0)
            refused.push_back({rename, errno});
    }
    return refused;
}

} // namespace quwei::names
