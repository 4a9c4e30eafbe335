#pragma once
// A fresh temporary folder per test, file helpers, and running the built vaultrix binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/process_runner.h"

namespace CliTest {

namespace fs = std::filesystem;

// Relative path ("docs/a.txt", folders end in "/") to content ("" for folders).
using Tree = std::map<std::string, std::string>;

class CliFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    fs::path Root() const { return m_root; }
    fs::path At(const std::string& relative) const;
    static std::u16string Arg(const fs::path& path) { return path.u16string(); }

    void WriteFile(const std::string& relative, const std::string& content);
    std::string ReadFile(const fs::path& path) const;
    void MakeTree(const std::string& relative, const Tree& tree);
    // The files and folders below a folder.
    static Tree ReadTree(const fs::path& folder);

    // Under Wine every process start is slow: tests of portable logic that needs many runs
    // are left to the native suite.
    static bool SkipUnderWine() { return !TerminalsSupported(); }

    ProcessResult Vaultrix(const std::vector<std::u16string>& args, const ProcessOptions& options = {});

    // Creates a container from the named items of the root, with the password "pw" given on
    // the command line; fails the test when it does not succeed.
    void CreateContainer(const std::string& container, const std::vector<std::string>& inputs,
                         const std::vector<std::u16string>& extraOptions = {});

private:
    fs::path m_root;
};

// What `test` says on standard error after a passed container whose contents it could not check.
inline constexpr const char* kContentsUncheckedNote = "note: file contents were not checked";

// Every argument as UTF-16, for brace-initialised argument lists of literals.
std::vector<std::u16string> Args(std::initializer_list<std::u16string_view> args);

// The offset of the first byte after a container's chunk directory (where its index starts).
uint64_t DataAreaOffset(const std::string& containerBytes);

}  // namespace CliTest
