// SPDX-License-Identifier: MIT
// quwei names on the archives tests/make_archives.py writes as Windows, macOS, tar and 7-Zip do:
// the share of names read right, for each kind of archive and for single entries of two hanzi.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/run_quwei.h"

namespace {

using Json = nlohmann::json;

// Runs quwei once over all the archives of a manifest and measures, for each kind, how many entry
// names it reads right. Each line of its JSON output leads back through the archive's path to the
// manifest, where the stored name is the key to the expected one. The counts are gathered by kind
// and then held to a minimum share.
struct Tally {
    std::size_t names = 0;
    std::size_t right = 0;
    double Share() const { return names == 0 ? 0 : static_cast<double>(right) / static_cast<double>(names); }
};

TEST(NamesCorpus, EveryKindOfArchiveIsReadRight)
{
    std::ifstream file(std::string(QUWEI_ARCHIVES_DIR) + "/manifest.json");
    ASSERT_TRUE(file) << "the manifest of the archives";
    const Json manifest = Json::parse(file);
    std::vector<std::string> args{"--json", "names"};
    std::map<std::string, const Json*> byPath;
    for (const Json& archive : manifest) {
        args.push_back(archive["archive"]);
        // Points into manifest, which must therefore stay alive and unchanged while the output is
        // read.
        byPath[archive["archive"]] = &archive;
    }
    const quwei::testing_support::Result result = quwei::testing_support::Quwei(args);
    ASSERT_EQ(result.code, 0) << result.err;

    std::map<std::string, Tally> tallies;
    std::istringstream lines(result.out);
    for (std::string line; std::getline(lines, line);) {
        const Json entry = Json::parse(line);
        const Json& archive = *byPath.at(entry["archive"]);
        const bool twoHanzi = archive["entries"] == "two hanzi";
        const std::string kind = archive["kind"].get<std::string>() + (twoHanzi ? ", two hanzi alone" : "");
        const Json& expected = archive["names"];
        const auto it = expected.find(entry["stored"].get<std::string>());
        Tally& tally = tallies[kind];
        ++tally.names;
        // A stored name that the manifest lacks still counts among the names, so it lowers the
        // share.
        if (it != expected.end() && entry["name"] == *it)
            ++tally.right;
    }
    // With no output lines the loop below would check nothing and the test would pass.
    ASSERT_FALSE(tallies.empty());
    for (const auto& [kind, tally] : tallies) {
        SCOPED_TRACE(kind);
        // Of 200 names at least 198 must be right, or 190 where an entry of two hanzi stands
        // alone.
        const double floor = kind.ends_with("two hanzi alone") ? 0.95 : 0.99;
        EXPECT_GE(tally.Share(), floor) << tally.right << " of " << tally.names;
    }
}

} // namespace
