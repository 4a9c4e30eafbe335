#pragma once
// A fresh folder per test holding one container file "c.lock" and the output folder "out",
// and the one question every hostile case ends with: what exists in that folder afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "support/temp_folder.h"

namespace HostileTest {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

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

    // The temporary folder's path is ASCII: its 8-bit form for the legacy engine.
    static std::string Ascii(const std::u16string& text) { return std::string(text.begin(), text.end()); }

    TestSupport::TempFolder temp;
};

// Nothing but the container and the (empty) output folder.
inline const std::vector<std::string> kUntouched = {"c.lock", "out/"};

}  // namespace HostileTest
