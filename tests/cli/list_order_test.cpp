// The order of vaultrix list: sorted by path unless --container-order keeps the stored one.
#include <algorithm>

#include "cli/cli_fixture.h"
#include "platform/path_separator.h"
#include "platform/utf.h"

namespace CliTest {
namespace {

class ListOrderTest : public CliFixture {
protected:
    // The entry paths of a listing in the order shown (the text after the size column).
    static std::vector<std::string> ShownPaths(const std::string& listing) {
        std::vector<std::string> paths;
        size_t start = 0;
        for (size_t end = listing.find('\n'); end != std::string::npos; start = end + 1, end = listing.find('\n', start)) {
            const std::string line = listing.substr(start, end - start);
            const size_t column = line.rfind("  ");
            if (line.ends_with(" bytes") || column == std::string::npos) continue;
            std::string path = line.substr(column + 2);
            std::replace(path.begin(), path.end(), static_cast<char>(Platform::kPathSeparator), '/');
            paths.push_back(path);
        }
        return paths;
    }
};

// Inputs given out of order, with a folder ("a-x") whose name sorts before "a/" as plain text
// but after "a" as a name, and an upper-case name that sorts before lower case.
TEST_F(ListOrderTest, EntriesAreSortedByPathUnlessTheContainerOrderIsAsked) {
    MakeTree("a", {{"c", "1"}, {"b", "2"}});
    MakeTree("a-x", {{"f", "3"}});
    WriteFile("z", "4");
    WriteFile("Y", "5");
    const std::vector<std::string> inputs = {"z", "a/b", "a-x", "a", "Y"};
    const std::vector<std::string> sorted = {"Y", "a/", "a/b", "a/c", "a-x/", "a-x/f", "b", "z"};
    for (const char* format : {"current", "legacy"}) {
        SCOPED_TRACE(format);
        const std::string container = std::string(format) + ".lock";
        std::vector<std::u16string> extra;
        if (std::string(format) == "legacy") extra.push_back(u"--legacy");
        CreateContainer(container, inputs, extra);

        ProcessResult listed = Vaultrix({u"list", u"-p", u"pw", Arg(At(container))});
        ASSERT_EQ(listed.exitCode, 0) << listed.err;
        EXPECT_EQ(ShownPaths(listed.out), sorted) << listed.out;

        ProcessResult stored = Vaultrix({u"list", u"--container-order", u"-p", u"pw", Arg(At(container))});
        ASSERT_EQ(stored.exitCode, 0) << stored.err;
        std::vector<std::string> storedPaths = ShownPaths(stored.out);
        EXPECT_EQ(storedPaths.front(), "z") << stored.out;
        EXPECT_NE(storedPaths, sorted) << stored.out;
        std::sort(storedPaths.begin(), storedPaths.end());
        std::vector<std::string> sameEntries = sorted;
        std::sort(sameEntries.begin(), sameEntries.end());
        EXPECT_EQ(storedPaths, sameEntries) << "the same entries in another order";
        EXPECT_EQ(stored.out.substr(stored.out.rfind('\n', stored.out.size() - 2)),
                  listed.out.substr(listed.out.rfind('\n', listed.out.size() - 2)))
            << "the same totals";
    }
}

}  // namespace
}  // namespace CliTest
