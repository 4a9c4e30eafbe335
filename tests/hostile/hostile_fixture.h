#pragma once
// A fresh folder per test holding one container file "c.lock" and the output folder "out",
// and the one question every hostile case ends with: what exists in that folder afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/entry_name.h"
#include "support/temp_folder.h"

namespace HostileTest {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Nothing but the container and the (empty) output folder.
inline const std::vector<std::string> kUntouched = {"c.lock", "out/"};

// Whether a stored name can be restored under each system's rules, and so on this one.
struct Restorable {
    bool posix;
    bool windows;
    bool Here() const { return SLTDLibV2::kLocalNameRules == SLTDLibV2::NameRules::kPosix ? posix : windows; }
};

class HostileFixture : public ::testing::Test {
protected:
    std::u16string Container() const { return temp.Join(u"c.lock"); }
    std::u16string Output() const { return temp.Join(u"out"); }
    std::string AnsiContainer() const { return Ascii(Container()); }
    std::string AnsiOutput() const { return Ascii(Output()); }

    void WriteContainer(const Bytes& bytes) const {
        TestSupport::WriteFileBytes(Container(), std::string(bytes.begin(), bytes.end()));
    }
    void MakeOutput() const { fs::create_directories(fs::path(Output())); }

    // Every item in the test's folder, relative with '/' separators, folders ending in '/'.
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        std::error_code error;
        const fs::path root(temp.Path());
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            const std::u8string relative = it->path().lexically_relative(root).generic_u8string();
            std::string item(relative.begin(), relative.end());
            if (it->is_directory()) item += '/';
            items.push_back(item);
        }
        std::sort(items.begin(), items.end());
        return items;
    }

    // The end of a job on a container holding a name that may be unusual: restored inside the
    // output folder when this system can hold the name, else the invalid-name error with
    // nothing created. `returned` is the job's return value, `pair` its result pair.
    void ExpectNameOutcome(const Restorable& restorable, int32_t returned, const int32_t (&pair)[2]) const {
        if (restorable.Here()) {
            EXPECT_EQ(returned, 0);
            const std::vector<std::string> items = Items();
            EXPECT_GT(items.size(), kUntouched.size());
            for (const std::string& item : items) EXPECT_TRUE(item == "c.lock" || item.rfind("out/", 0) == 0) << item;
        } else {
            EXPECT_EQ(returned, -1);
            EXPECT_EQ(pair[0], 2);
            EXPECT_EQ(pair[1], 123);  // the invalid-name error
            EXPECT_EQ(Items(), kUntouched);
        }
    }

    // The temporary folder's path is ASCII: its 8-bit form for the legacy engine.
    static std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

    TestSupport::TempFolder temp;
};


// The test name of a case run with a folder rule: the description with every character
// other than a letter or digit as '_', then "_edo" and the rule.
inline std::string CaseName(std::string what, int folderRule) {
    for (char& c : what) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return what + "_edo" + std::to_string(folderRule);
}


}  // namespace HostileTest
