// SPDX-License-Identifier: MIT
// The judging of a set of names, pure over bytes, and the names command on archives and folders
// written here: listing, extraction under one folder, and renaming a tree.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>

#include "names/judge.h"
#include "support/param_name.h"
#include "support/run_quwei.h"

namespace quwei::names {
namespace {

namespace fs = std::filesystem;
using testing_support::Quwei;
using testing_support::Result;

// Bytes written as hexadecimal digits, as iconv gives them.
std::string Bytes(std::string_view hex)
{
    std::string bytes;
    // Two digits make one byte, so "d6d0" gives D6 and D0. The bound i + 1 < size drops a last
    // digit left without a partner and gives an empty string for empty input.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

// One set of stored names and the whole verdict expected for it.
struct JudgeCase {
    const char* name;
    // A second value of true marks a name as Unicode already; names without it are bytes whose
    // encoding has to be judged.
    std::vector<StoredName> stored;
    // Without a value, Judge has to find the encoding itself.
    std::optional<Encoding> forced;
    // Empty where nothing had to be decided: names that are ASCII alone, or marked as Unicode.
    std::optional<Encoding> encoding;
    // The code page through which the names were garbled before they were stored as Unicode.
    std::optional<Encoding> misreadAs;
    // One entry for each stored name, in the same order; nullopt stands for a name that cannot be
    // read.
    std::vector<std::optional<std::string>> expected;
};

class Judging : public testing::TestWithParam<JudgeCase> {};

TEST_P(Judging, ReadsEveryNameOfTheSetInOneEncoding)
{
    const JudgeCase& c = GetParam();
    // The set is judged in one call because short names lean on the others: C0C9 alone is little
    // evidence, but beside two longer Big5 names it reads as 檔.
    const Verdict verdict = Judge(c.stored, c.forced);
    EXPECT_EQ(verdict.encoding, c.encoding);
    EXPECT_EQ(verdict.misreadAs, c.misreadAs);
    EXPECT_EQ(verdict.names, c.expected);
}

// The forced cases show that a given encoding is obeyed, not tested against the others: D6D0CEC4,
// which is 中文 in GBK, becomes 笢恅 under Big5, and under UTF-8 it gets no reading at all. The single
// byte FF reads as nothing, yet leaves the verdict on its siblings as it was.
INSTANTIATE_TEST_SUITE_P(
    Names, Judging,
    testing::ValuesIn(std::vector<JudgeCase>{
        {"Gbk", {{Bytes("d6d0cec4")}, {Bytes("cafdbeddcec4bcfe2e747874")}, {Bytes("c4acc8cfb5c4b7c3cecac8a8cfde2e747874")}},
         std::nullopt, Encoding::Gbk, std::nullopt, {"中文", "数据文件.txt", "默认的访问权限.txt"}},
        {"Big5", {{Bytes("c0c9aed7")}, {Bytes("b8eaaec6a7a8")}, {Bytes("bba1a9faa4e5a5f32e747874")}}, std::nullopt,
         Encoding::Big5, std::nullopt, {"檔案", "資料夾", "說明文件.txt"}},
        {"ShiftJis", {{Bytes("837483408343838b")}, {Bytes("93fa967b8cea2e747874")}, {Bytes("90dd92e8")}},
         std::nullopt, Encoding::ShiftJis, std::nullopt, {"ファイル", "日本語.txt", "設定"}},
        {"Utf8WithoutTheFlag", {{"中文"}, {"数据文件.txt"}}, std::nullopt, Encoding::Utf8, std::nullopt,
         {"中文", "数据文件.txt"}},
        {"AShortNameReadAsItsSiblings",
         {{Bytes("c0c9")}, {Bytes("b8eaaec6a7a8")}, {Bytes("bba1a9faa4e5a5f32e747874")}}, std::nullopt,
         Encoding::Big5, std::nullopt, {"檔", "資料夾", "說明文件.txt"}},
        {"AsciiAlone", {{"readme.txt"}, {"src/main.c"}}, std::nullopt, std::nullopt, std::nullopt,
         {"readme.txt", "src/main.c"}},
        {"MarkedAsUnicode", {{"中文", true}, {"readme"}}, std::nullopt, std::nullopt, std::nullopt, {"中文", "readme"}},
        {"GarbledAsCodePage437WhenStored",
         {{"╓╨╬─.txt", true}, {"╩²╛▌╬─╝■", true}}, std::nullopt, std::nullopt, Encoding::Cp437,
         {"中文.txt", "数据文件"}},
        {"UndecidableAmongDecided", {{Bytes("d6d0cec4")}, {Bytes("cafdbeddcec4bcfe")}, {Bytes("ff")}}, std::nullopt,
         Encoding::Gbk, std::nullopt, {"中文", "数据文件", std::nullopt}},
        {"ForcedEncoding", {{Bytes("d6d0cec4")}}, Encoding::Big5, Encoding::Big5, std::nullopt, {"笢恅"}},
        {"ForcedEncodingThatCannotReadAName", {{Bytes("d6d0cec4")}, {Bytes("ff")}}, Encoding::Utf8,
         Encoding::Utf8, std::nullopt, {std::nullopt, std::nullopt}},
    }),
    testing_support::ByName{});

TEST(Escaping, ShowsEveryByteThatIsNoCharacterOrAControl)
{
    // A backslash is doubled so that a real one cannot be taken for the start of an escape.
    // Escaping goes by path component: in 文 followed by the cut-off E6 96 the good character is
    // escaped too, while in 中文/D6D0/a.txt only the middle component is. A control character in
    // readable text is escaped alone.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"中文.txt", "中文.txt"},
        {Bytes("d6d0cec4"), "\\xd6\\xd0\\xce\\xc4"},
        {"a\\b", "a\\\\b"},
        {"line\nbreak\x7f", "line\\x0abreak\\x7f"},
        {"文" + Bytes("e696"), "\\xe6\\x96\\x87\\xe6\\x96"},
        {"中文/" + Bytes("d6d0") + "/a.txt", "中文/\\xd6\\xd0/a.txt"},
    };
    for (const auto& [bytes, shown] : cases) {
        SCOPED_TRACE(shown);
        EXPECT_EQ(Escaped(bytes), shown);
    }
}

// ---- Archives and folders, in a scratch folder of their own.

struct Written {
    // The defaults make {"name"} an empty regular file with mode 0644. A regular file given a
    // target becomes a hard link in Tar.
    Written(std::string stored, unsigned kind = AE_IFREG, std::string data = {}, std::string target = {},
            mode_t permissions = 0644)
        : name(std::move(stored)), type(kind), contents(std::move(data)), link(std::move(target)), mode(permissions)
    {
    }
    std::string name; // as stored
    // One of libarchive's AE_IF constants; Tar chooses between symbolic link, hard link and plain
    // data by it and by link.
    unsigned type;
    std::string contents;
    std::string link; // a symbolic link's target, or a hard link's entry
    // May hold the set-user-ID bit as well, as 04755 does for run.sh.
    mode_t mode;
};

// Gives each test a new folder of its own. Archives lie directly in it and extraction goes to
// "out" below, so a path that climbs one level out of "out" lands where a test can look for it and
// TearDown removes it.
class Scratch : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the real name over the six X's in place, so the pattern must be a string
        // that can be modified.
        std::string pattern = (fs::temp_directory_path() / "quwei-names-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        // Set only once the folder exists, as the assertion above returns from SetUp on failure.
        root_ = pattern;
        fs::create_directory(root_ / "out");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A tar archive (pax, whose names libarchive writes as given) of the entries.
    std::string Tar(const std::vector<Written>& entries, const char* file = "a.tar")
    {
        const std::string path = (root_ / file).string();
        archive* a = archive_write_new();
        archive_write_set_format_pax_restricted(a);
        // Keeps names as raw bytes, where pax would otherwise want them in UTF-8; the GBK names
        // depend on it. The option belongs to the format, so the format is set first.
        archive_write_set_options(a, "hdrcharset=BINARY");
        EXPECT_EQ(archive_write_open_filename(a, path.c_str()), ARCHIVE_OK);
        for (const Written& w : entries) {
            archive_entry* entry = archive_entry_new();
            archive_entry_copy_pathname(entry, w.name.c_str());
            // Sets the permission bits alone; the kind of entry is set separately below.
            archive_entry_set_perm(entry, w.mode);
            archive_entry_set_mtime(entry, kTime, 0);
            if (w.type == AE_IFLNK)
                archive_entry_copy_symlink(entry, w.link.c_str());
            // A tar hard link is a regular entry that names another entry, so a non-empty link is
            // what tells it from a file.
            if (w.type == AE_IFREG && !w.link.empty())
                archive_entry_copy_hardlink(entry, w.link.c_str());
            archive_entry_set_filetype(entry, w.type);
            // The header goes out before the data and must announce its length. Links carry no
            // data, so their size is 0, under the same condition that skips the write below.
            archive_entry_set_size(entry, w.link.empty() ? static_cast<la_int64_t>(w.contents.size()) : 0);
            EXPECT_EQ(archive_write_header(a, entry), ARCHIVE_OK) << w.name;
            if (w.link.empty())
                archive_write_data(a, w.contents.data(), w.contents.size());
            archive_entry_free(entry);
        }
        // Closing writes the end of the archive, so it has to happen before the path is handed to
        // the program.
        archive_write_close(a);
        archive_write_free(a);
        return path;
    }

    std::string Out() const { return (root_ / "out").string(); }

    // Every path under the folder, with its kind, size and time: what a listing must leave alone.
    static std::vector<std::string> State(const fs::path& folder)
    {
        std::vector<std::string> state;
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
            struct stat st{};
            ::lstat(e.path().c_str(), &st);
            // The mode holds the kind of file as well as its permissions. With lstat a symbolic
            // link is recorded as itself, not as its target.
            state.push_back(e.path().string() + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_size) +
                            " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
        }
        // Directory iteration has no fixed order, so two states can be compared only once sorted.
        std::ranges::sort(state);
        return state;
    }

    // Given to every entry, so that a restored time can be told from the time of writing.
    static constexpr time_t kTime = 1715941800;
    fs::path root_;
};

// None of these three names is valid UTF-8, so they have to be judged before they can be shown.
const std::string kGbkFolder = Bytes("d6d0cec4");                   // 中文
const std::string kGbkFile = Bytes("cafdbeddcec4bcfe2e747874");     // 数据文件.txt
const std::string kGbkOther = Bytes("c4acc8cfb5c4b7c3cecac8a8cfde"); // 默认的访问权限

TEST_F(Scratch, ListingNamesEachEntryAndChangesNothing)
{
    const std::string tar = Tar({{kGbkFolder, AE_IFDIR}, {kGbkFolder + "/" + kGbkFile, AE_IFREG, "data"}, {kGbkOther}});
    // Taken after the archive is written, so the comparison at the end covers the archive too.
    const std::vector<std::string> before = State(root_);
    const Result listed = Quwei({"names", tar});
    EXPECT_EQ(listed.code, 0);
    // The names go to standard output and the verdict to standard error, each checked in full.
    EXPECT_EQ(listed.out, "中文/\n中文/数据文件.txt\n默认的访问权限\n");
    EXPECT_EQ(listed.err, "quwei: " + tar + ": code page 936 (GBK)\n");
    const Result json = Quwei({"--json", "names", "--encoding", "big5", tar});
    // Only the first line is compared. The stored bytes end in 2f, a slash that Tar was not given:
    // the pax writer adds it to a folder's name.
    EXPECT_EQ(json.out.substr(0, json.out.find('\n')),
              R"({"archive":")" + tar + R"(","stored":"d6d0cec42f","name":"笢恅/","encoding":"Big5","misread_as":null})");
    EXPECT_EQ(json.err, "quwei: " + tar + ": code page 950 (Big5), as --encoding says; 1 name reads cleanly in no "
                        "encoding, shown with its bytes escaped\n");
    EXPECT_EQ(State(root_), before);
}

TEST_F(Scratch, ExtractionWritesExactContentsModesAndTimesWithTheNamesJudged)
{
    // The hard link follows the file it names, since a tar hard link refers to an entry before it.
    // Both link targets are in GBK bytes, like the names.
    const std::string tar = Tar({{kGbkFolder, AE_IFDIR, "", "", 0750},
                                 {kGbkFolder + "/" + kGbkFile, AE_IFREG, "第一行\n", "", 0640},
                                 {kGbkOther, AE_IFREG, "", kGbkFolder + "/" + kGbkFile},
                                 {"run.sh", AE_IFREG, "#!/bin/sh\n", "", 04755},
                                 {Bytes("c1b4bdd3"), AE_IFLNK, "", kGbkFolder + "/" + kGbkFile}});
    const Result result = Quwei({"names", "--extract", "-C", Out(), tar});
    EXPECT_EQ(result.code, 0) << result.err;
    const fs::path file = root_ / "out" / "中文" / "数据文件.txt";
    std::ifstream in(file);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "第一行\n");
    struct stat st{};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask keeps the permission bits with set-user-ID, set-group-ID and sticky, and drops the
    // kind of file.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, kTime);
    ASSERT_EQ(::stat((root_ / "out" / "中文").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
    // Creating a file in a folder changes the folder's time, so this holds only if the time is set
    // after the contents are written.
    EXPECT_EQ(st.st_mtim.tv_sec, kTime);
    // True only for one and the same file, so a copy with equal contents would fail.
    EXPECT_TRUE(fs::equivalent(file, root_ / "out" / "默认的访问权限"));
    // The target is converted along with the names; left in GBK bytes it would point at no file
    // written here.
    EXPECT_EQ(fs::read_symlink(root_ / "out" / "链接"), "中文/数据文件.txt");
    // No set-user-ID bit from an archive made elsewhere.
    ASSERT_EQ(::stat((root_ / "out" / "run.sh").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    // Nothing is left beside the files written.
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root_ / "out"))
        EXPECT_FALSE(e.path().filename().string().starts_with(".quwei-")) << e.path();
}

struct RefusalCase {
    const char* name;
    // Entries that bring exactly one refusal between them.
    std::vector<Written> entries;
    // OUT stands for the extraction folder, whose path is not known until SetUp has run.
    std::string message; // after "quwei: ARCHIVE: "
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in testing::Test a second
// time beside the one from Scratch.
class Refusals : public Scratch, public testing::WithParamInterface<RefusalCase> {};

TEST_P(Refusals, WriteNothingOutsideTheFolderAndExtractTheRest)
{
    std::vector<Written> entries = GetParam().entries;
    // Comes last, so finding it extracted shows that the run went on after the refusal.
    entries.push_back({"kept.txt", AE_IFREG, "kept"});
    const std::string tar = Tar(entries);
    const Result result = Quwei({"names", "--extract", "-C", Out(), tar});
    EXPECT_EQ(result.code, 1);
    std::string message = GetParam().message;
    if (const std::size_t out = message.find("OUT"); out != std::string::npos)
        message.replace(out, 3, Out());
    // Compares all of standard error, so an additional refusal or warning fails the test as well.
    EXPECT_EQ(result.err, "quwei: " + tar + ": ASCII\nquwei: " + tar + ": " + message + "\n");
    EXPECT_TRUE(fs::exists(root_ / "out" / "kept.txt"));
    // Seen from "out", both ../evil.txt and a/../../evil.txt come to this path.
    EXPECT_FALSE(fs::exists(root_ / "evil.txt"));
    EXPECT_FALSE(fs::exists(root_ / "elsewhere" / "evil.txt"));
}

// In the symbolic link case the message names only link/evil.txt: the link itself is accepted, and
// writing through it is what is refused.
INSTANTIATE_TEST_SUITE_P(
    Names, Refusals,
    testing::ValuesIn(std::vector<RefusalCase>{
        {"ZipSlip", {{"../evil.txt", AE_IFREG, "x"}}, "refused ../evil.txt: it would be written outside OUT"},
        {"DeepZipSlip", {{"a/../../evil.txt", AE_IFREG, "x"}},
         "refused a/../../evil.txt: it would be written outside OUT"},
        {"AbsolutePath", {{"/tmp/quwei-names-absolute/evil.txt", AE_IFREG, "x"}},
         "refused /tmp/quwei-names-absolute/evil.txt: it would be written outside OUT"},
        {"ThroughASymlinkTheArchiveMade",
         {{"link", AE_IFLNK, "", "../elsewhere"}, {"link/evil.txt", AE_IFREG, "x"}},
         "refused link/evil.txt: its path goes through a symbolic link"},
        {"ADevice", {{"null", AE_IFCHR}}, "refused null: neither a file, a folder nor a link"},
    }),
    testing_support::ByName{});

TEST_F(Scratch, AnExistingFileIsSkippedUnlessOverwriteIsGiven)
{
    fs::create_directory(root_ / "elsewhere");
    { std::ofstream(root_ / "out" / "kept.txt") << "mine"; }
    const std::string tar = Tar({{"kept.txt", AE_IFREG, "theirs"}});
    const Result skipped = Quwei({"names", "--extract", "-C", Out(), tar});
    // A skipped file gives exit code 1, as a refused one does.
    EXPECT_EQ(skipped.code, 1);
    EXPECT_EQ(skipped.err, "quwei: " + tar + ": ASCII\nquwei: " + tar + ": skipped kept.txt: it is in " + Out() +
                               " already (--overwrite replaces it)\n");
    std::ifstream mine(root_ / "out" / "kept.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(mine), {}), "mine");

    const Result replaced = Quwei({"names", "--extract", "--overwrite", "-C", Out(), tar});
    EXPECT_EQ(replaced.code, 0) << replaced.err;
    // A new stream, since the first one was opened on the file before it was replaced.
    std::ifstream theirs(root_ / "out" / "kept.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(theirs), {}), "theirs");
}

// ---- Folders.

void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

TEST_F(Scratch, AFolderTreeIsPlannedThenRenamedDeepestFirst)
{
    const fs::path tree = root_ / "out";
    fs::create_directory(tree / kGbkFolder);
    Touch(tree / kGbkFolder / kGbkFile);
    Touch(tree / kGbkOther);
    Touch(tree / "已是.txt");
    // A link out of the tree is a name, never a way in.
    fs::create_directory(root_ / "elsewhere");
    // Has a name that would be renamed if the walk followed the link, which the last checks of
    // this test would notice.
    Touch(root_ / "elsewhere" / kGbkFile);
    fs::create_directory_symlink(root_ / "elsewhere", tree / "link");

    const std::string t = tree.string();
    // The file comes before its folder, so the path it is renamed from still holds when its turn
    // comes. That is why its new path keeps the folder's old, escaped name.
    const std::string plan = t + "/\\xd6\\xd0\\xce\\xc4/\\xca\\xfd\\xbe\\xdd\\xce\\xc4\\xbc\\xfe.txt -> " + t +
                             "/\\xd6\\xd0\\xce\\xc4/数据文件.txt\n" + t +
                             "/\\xc4\\xac\\xc8\\xcf\\xb5\\xc4\\xb7\\xc3\\xce\\xca\\xc8\\xa8\\xcf\\xde -> " + t +
                             "/默认的访问权限\n" + t + "/\\xd6\\xd0\\xce\\xc4 -> " + t + "/中文\n";
    const std::vector<std::string> before = State(root_);
    const Result planned = Quwei({"names", t});
    EXPECT_EQ(planned.code, 0);
    // The two names at the top come in the order the folder lists them.
    EXPECT_EQ(planned.out.substr(0, planned.out.find('\n') + 1), plan.substr(0, plan.find('\n') + 1));
    // The two top-level lines may come in either order, so beyond the first line only the total
    // length is compared.
    EXPECT_EQ(planned.out.size(), plan.size());
    // Three, because 已是.txt is in UTF-8 already and the link's name is ASCII.
    EXPECT_EQ(planned.err, "quwei: " + t + ": 3 names to rename\n");
    EXPECT_EQ(State(root_), before);

    const Result applied = Quwei({"names", "--apply", t});
    EXPECT_EQ(applied.code, 0) << applied.err;
    EXPECT_EQ(applied.err, "quwei: " + t + ": 3 names renamed\n");
    EXPECT_TRUE(fs::exists(tree / "中文" / "数据文件.txt"));
    EXPECT_TRUE(fs::exists(tree / "默认的访问权限"));
    EXPECT_TRUE(fs::exists(root_ / "elsewhere" / kGbkFile));

    const Result again = Quwei({"names", "--apply", t});
    // With nothing left to rename the exit code is 3, apart from 0 for work done and 1 for names
    // left alone.
    EXPECT_EQ(again.code, 3);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "quwei: " + t + ": 0 names renamed\n");
}

TEST_F(Scratch, ANameTakenOrUndecidableIsLeftAloneAndReported)
{
    const fs::path tree = root_ / "out";
    // Renamed, this would become 中文, the name the next file already has.
    Touch(tree / kGbkFolder);
    Touch(tree / "中文");
    Touch(tree / Bytes("ff"));
    const std::string t = tree.string();
    const Result result = Quwei({"names", "--apply", t});
    EXPECT_EQ(result.code, 1);
    // The planned line is printed even though the rename then fails, so the count on standard
    // error is what tells the outcome.
    EXPECT_EQ(result.out, t + "/\\xd6\\xd0\\xce\\xc4 -> " + t + "/中文\n");
    EXPECT_EQ(result.err, "quwei: " + t + "/\\xff: left alone: it reads cleanly in no encoding\nquwei: cannot rename " +
                              t + "/\\xd6\\xd0\\xce\\xc4 to 中文: File exists\nquwei: " + t + ": 0 names renamed\n");
    // The file that could not be renamed keeps its old name.
    EXPECT_TRUE(fs::exists(tree / kGbkFolder));
}

TEST(NamesUsage, AnUnknownEncodingOrAMissingPathIsAUsageError)
{
    const Result unknown = Quwei({"names", "--encoding", "koi8-r", "."});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err,
              "quwei: unknown encoding koi8-r: names are read in UTF-8, GBK, GB18030, Big5, Shift_JIS or EUC-KR\n");
    const Result missing = Quwei({"names", "/nonexistent/quwei.zip"});
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err, "quwei: cannot read /nonexistent/quwei.zip: No such file or directory\n");
    // Can be opened, unlike the path before it, but holds no archive; only the exit code is
    // checked.
    const Result notAnArchive = Quwei({"names", "/dev/null"});
    EXPECT_EQ(notAnArchive.code, 2);
}

} // namespace
} // namespace quwei::names
