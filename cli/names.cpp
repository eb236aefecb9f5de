// SPDX-License-Identifier: MIT
#include "cli/names.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <vector>


#include <nlohmann/json.hpp>

#include "cli/failures.h"
#include "codepage/encodings.h"
#include "names/archive.h"
#include "names/extract.h"
#include "names/folder.h"
#include "names/judge.h"
#include "repair/repair.h"

namespace quwei::cli {
namespace {

using Json = nlohmann::ordered_json;
using names::Encoding;

Json NameOrNull(const std::optional<Encoding>& encoding)
{
    return encoding ? Json(codepage::NameOf(*encoding)) : Json(nullptr);
}

// The indent of -1 gives the compact form, one object to a line. Paths and names may hold bytes
// that are not UTF-8, on which dump throws by default; the replace handler writes U+FFFD for them
// instead, while the hexadecimal "stored" key still carries a name's exact bytes.
void PrintJson(const Json& object, std::ostream& out)
{
    out << object.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

// The worse of two outcomes: usage before a refusal, a refusal before something done, something
// done before nothing to do.
int Worse(int a, int b)
{
    // As numbers the exit codes do not rise with severity, so the order is spelled out, worst
    // first, and the first code that either side holds wins: Worse(3, 0) is 0, Worse(0, 1) is 1
    // and Worse(1, 2) is 2. Two codes that are both outside this list give the first argument.
    constexpr int kOrder[] = {kExitUsage, kExitRefused, kExitFilled, kExitNothingToDo};
    for (const int code : kOrder) {
        if (a == code || b == code)
            return code;
    }
    return a;
}

// "; names in UTF-8 were code page 936 (GBK) read as code page 437", or nothing.
std::string Garbling(const names::Verdict& verdict)
{
    if (!verdict.misreadAs)
        return {};
    // garbledFrom is read without a check of its own, so a verdict that has misreadAs must have
    // garbledFrom too. The leading semicolon lets Summarise append the result as it is.
    return "; names in UTF-8 were " + repair::ChainName({{*verdict.garbledFrom, *verdict.misreadAs}});
}

// What standard error says of an archive's names: the encoding judged, and how many names were
// marked as UTF-8 or could not be read.
void Summarise(const std::string& archive, const names::Verdict& verdict, bool forced, std::ostream& err)
{
    const std::size_t marked = verdict.marked;
    const auto undecided = std::ranges::count_if(verdict.names, [](const auto& name) { return !name; });
    err << "quwei: " << archive << ": ";
    if (verdict.encoding)
        err << codepage::TitleOf(*verdict.encoding) << (forced ? ", as --encoding says" : "");
    else
        err << (marked > 0 ? "UTF-8, as the archive marks its names" : "ASCII");
    if (verdict.encoding && marked > 0)
        err << "; " << marked << (marked == 1 ? " name" : " names") << " marked as UTF-8";
    err << Garbling(verdict);
    if (undecided > 0)
        err << "; " << undecided << (undecided == 1 ? " name reads" : " names read")
            << " cleanly in no encoding, shown with its bytes escaped";
    err << '\n';
}

void List(const std::string& archive, const std::vector<names::ArchiveEntry>& entries,
          const names::Verdict& verdict, bool json, std::ostream& out)
{
    // One index serves entries, verdict.names and verdict.readIn, because Archive hands the stored
    // names to Judge in the order of the entries; filtering or sorting one of them alone would
    // pair names with the wrong entries.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::optional<std::string>& name = verdict.names[i];
        if (json) {
            // An undecided name is null, its bytes still readable in "stored". misread_as is
            // filled only for an entry flagged unicode whose reading is not in UTF-8; for the
            // others it is null even when the verdict holds a misreading.
            PrintJson({{"archive", archive},
                       {"stored", names::Hex(entries[i].stored)},
                       {"name", name ? Json(*name) : Json(nullptr)},
                       {"encoding", NameOrNull(verdict.readIn[i])},
                       {"misread_as", NameOrNull(verdict.readIn[i] != Encoding::Utf8 && entries[i].name.unicode
                                                     ? verdict.misreadAs
                                                     : std::nullopt)}},
                      out);
        } else {
            out << names::Escaped(name.value_or(entries[i].stored)) << '\n';
        }
    }
}

std::string Why(const names::Refused& refused, const std::string& into)
{
    switch (refused.refusal) {
    case names::Refusal::Outside:
        return "refused " + refused.name + ": it would be written outside " + into;
    case names::Refusal::ThroughSymlink:
        return "refused " + refused.name + ": its path goes through a symbolic link";
    case names::Refusal::Exists:
        return "skipped " + refused.name + ": it is in " + into + " already (--overwrite replaces it)";
    case names::Refusal::NotAFile:
        return "refused " + refused.name + ": neither a file, a folder nor a link";
    case names::Refusal::Unwritable:
        return "cannot write " + refused.name + ": " + std::strerror(refused.error);
    case names::Refusal::Unreadable:
        return "cannot read " + refused.name + ": " + refused.reason;
    }
    return {};
}

int ExtractArchive(const std::string& archive, const names::Verdict& verdict, const NamesRequest& request,
                   std::ostream& err)
{
    // The archive is opened afresh, since the listing used a reader of its own and the names could
    // be judged only once all were known. An ArchiveError thrown here is caught by Archive, which
    // makes this call inside its try block.
    const names::Extraction extraction =
        names::Extract(names::ArchiveReader::OpenFile(archive), verdict, request.into, request.overwrite);
    int code = kExitFilled;
    for (const names::Refused& refused : extraction.refused) {
        err << "quwei: " << archive << ": " << Why(refused, request.into) << '\n';
        // Failing to read or write an entry counts as a usage failure, the other refusals as
        // kExitRefused, files skipped because they exist among them. One skipped file and one
        // unwritable one give Worse(1, 2), so 2.
        const bool failed = refused.refusal == names::Refusal::Unwritable || refused.refusal == names::Refusal::Unreadable;
        code = Worse(code, failed ? kExitUsage : kExitRefused);
    }
    return code;
}

int Archive(const std::string& archive, const NamesRequest& request, std::optional<Encoding> forced,
            std::ostream& out, std::ostream& err)
{
    // ListNames finishes before anything is printed, so an archive that fails there adds nothing
    // to `out`. Exceptions other than ArchiveError pass through to Run, which turns them into
    // kExitFailure.
    try {
        const std::vector<names::ArchiveEntry> entries = names::ListNames(names::ArchiveReader::OpenFile(archive));
        std::vector<names::StoredName> stored;
        stored.reserve(entries.size());
        for (const names::ArchiveEntry& entry : entries)
            stored.push_back(entry.name);
        const names::Verdict verdict = names::Judge(stored, forced);
        Summarise(archive, verdict, forced.has_value(), err);
        // Extraction takes the place of the listing: with --extract nothing goes to `out`, and
        // --json has no effect.
        if (request.extract)
            return ExtractArchive(archive, verdict, request, err);
        List(archive, entries, verdict, request.json, out);
        return kExitFilled;
    } catch (const names::ArchiveError& error) {
        err << "quwei: cannot read " << archive << ": " << error.what() << '\n';
        return kExitUsage;
    }
}

int Folder(const std::string& root, const NamesRequest& request, std::optional<Encoding> forced, std::ostream& out,
           std::ostream& err)
{
    const names::Walked walked = names::PlanFolder(root, forced);
    if (walked.error != 0)
        return CannotRead(err, root, walked.error);
    const names::FolderPlan& plan = walked.plan;
    const auto pathOf = [&](const std::string& folder, const std::string& name) {
        return names::PathOf(root, names::PathOf(folder, name));
    };
    // The plan is listed before it is carried out, so `out` also names renames that ApplyPlan then
    // refuses; those are told on `err`.
    for (const names::Rename& rename : plan.renames) {
        const std::string from = names::Escaped(pathOf(rename.folder, rename.from));
        const std::string to = names::Escaped(pathOf(rename.folder, rename.to));
        if (request.json) {
            PrintJson({{"folder", root},
                       {"old", from},
                       {"stored", names::Hex(rename.from)},
                       {"new", to},
                       {"encoding", codepage::NameOf(rename.readIn)},
                       {"misread_as", NameOrNull(rename.misreadAs)}},
                      out);
        } else {
            out << from << " -> " << to << '\n';
        }
    }
    for (const names::Undecided& undecided : plan.undecided)
        err << "quwei: " << names::Escaped(pathOf(undecided.folder, undecided.name))
            << ": left alone: it reads cleanly in no encoding\n";
    std::size_t refused = 0;
    if (request.apply) {
        for (const names::RenameRefused& no : names::ApplyPlan(root, plan)) {
            err << "quwei: cannot rename " << names::Escaped(pathOf(no.rename.folder, no.rename.from)) << " to "
                << names::Escaped(no.rename.to) << ": " << std::strerror(no.error) << '\n';
            ++refused;
        }
    }
    // ApplyPlan must report at most one refusal for each rename, or this unsigned difference would
    // wrap round. Five renames planned and two refused print "3 names renamed"; without --apply
    // nothing is refused and the whole plan counts as "to rename".
    const std::size_t count = plan.renames.size() - refused;
    err << "quwei: " << root << ": " << count << (count == 1 ? " name " : " names ")
        << (request.apply ? "renamed" : "to rename") << '\n';
    // An undecided name gives kExitRefused even without --apply, and even when other names were
    // renamed. kExitNothingToDo needs a plan with neither renames nor undecided names.
    if (refused > 0 || !plan.undecided.empty())
        return kExitRefused;
    return plan.renames.empty() ? kExitNothingToDo : kExitFilled;
}

std::string NameEncodings()
{
    std::string list;
    // Three encodings come out as "A, B or C". The test for the first item precedes the one for
    // the last, so a list of one gets no separator.
    for (std::size_t i = 0; i < names::kNameEncodings.size(); ++i)
        list += std::string(i == 0 ? "" : i + 1 == names::kNameEncodings.size() ? " or " : ", ") +
                codepage::NameOf(names::kNameEncodings[i]);
    return list;
}

} // namespace

int Names(std::span<const std::string> operands, const NamesRequest& request, std::ostream& out, std::ostream& err)
{
    std::optional<Encoding> forced;
    if (request.encoding) {
        // An unknown encoding ends the call before any operand is touched, so nothing is left half
        // listed or half renamed.
        forced = names::NameEncoding(*request.encoding);
        if (!forced) {
            err << "quwei: unknown encoding " << *request.encoding << ": names are read in " << NameEncodings()
                << '\n';
            return kExitUsage;
        }
    }
    // Empty until an operand has given an outcome. Starting from 0 instead would hide a folder
    // with nothing to rename, as Worse(0, 3) is 0.
    std::optional<int> code;
    for (const std::string& operand : operands) {
        const names::PathKind kind = names::KindOf(operand);
        if (kind.error != 0) {
            code = Worse(code.value_or(kExitNothingToDo), CannotRead(err, operand, kind.error));
            continue;
        }
        // Stays kExitUsage when the operand does not suit the option, which the first two branches
        // report; the operands after it are still handled.
        int one = kExitUsage;
        if (kind.folder && request.extract)
            err << "quwei: " << operand << " is a folder: --extract takes archives\n";
        else if (!kind.folder && request.apply)
            err << "quwei: " << operand << " is not a folder: --apply renames the names in folders\n";
        else
            one = kind.folder ? Folder(operand, request, forced, out, err) : Archive(operand, request, forced, out, err);
        code = code ? Worse(*code, one) : one;
    }
    out.flush();
    return code.value_or(kExitUsage);
}

namespace {

struct NamesOptions {
    std::vector<std::string> operands;
    NamesRequest request;
};

Action AddNames(Options& add)
{
    // CLI11 keeps references to these fields and fills them when Run parses, after AddNames has
    // returned. They therefore live on the heap, and the pointer captured by the action keeps them
    // alive.
    const auto options = std::make_shared<NamesOptions>();
    Require(add.Add("PATH", options->operands, "archives (zip, 7z, tar, cpio, ISO 9660, rar) and folders"));
    add.Add("--encoding", options->request.encoding,
            "read the names an archive does not mark as UTF-8 in this encoding, and a folder's names that are "
            "not UTF-8",
            "ENC");
    add.Flag("--extract", options->request.extract, "write each archive's entries with the names judged");
    add.Add("-C,--directory", options->request.into, "where --extract writes (the current folder unless given)",
            "DIR");
    add.Flag("--overwrite", options->request.overwrite, "let --extract replace files that are there already");
    add.Flag("--apply", options->request.apply, "rename each folder's names as planned");
    return {[options](const Call& call) {
                // --json belongs to the app, not to this command, so its value comes with the call
                // and is set in a copy of the request.
                NamesRequest request = options->request;
                request.json = call.json;
                return Names(options->operands, request, call.out, call.err);
            },
            {}};
}

} // namespace

const Command kNamesCommand{"names",
                            "each file name in archives and folders as it should read, judged from all the names "
                            "together; extracts archives and renames garbled names safely",
                            &AddNames};

} // namespace quwei::cli
