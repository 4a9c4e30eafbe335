/*
 * Gives each CLI test its own temporary root folder and the helpers that work inside it. SetUp
 * picks a random folder name under the system temporary directory, and TearDown deletes that
 * folder again. At turns UTF-8 relative paths into paths under the root, and WriteFile, MakeTree
 * and CreateContainer build on it. Vaultrix runs the built binary with the root as its working
 * folder unless told otherwise, and DataAreaOffset walks the chunk headers of a container.
 */
#include "cli/cli_fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/utf.h"

namespace CliTest {

void CliFixture::SetUp() {
    std::random_device random;
    // create_directory returns false when the name already exists, so another random name is
    // tried; after 100 clashes the test fails.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_root = fs::temp_directory_path() / ("vaultrix-cli-" + std::to_string(random()));
        if (fs::create_directory(m_root)) return;
    }
    FAIL() << "no temporary folder";
}

void CliFixture::TearDown() {
    // The error_code overloads keep TearDown from throwing, and the loop stops at the first error.
    std::error_code ec;
    // Restored read-only files would block removal on Windows.
    for (auto it = fs::recursive_directory_iterator(m_root, ec); !ec && it != fs::recursive_directory_iterator(); ++it) {
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ec);
    }
    fs::remove_all(m_root, ec);
}

// Converting to UTF-16 first makes the path be read as UTF-8 rather than in the platform's narrow
// encoding.
fs::path CliFixture::At(const std::string& relative) const { return m_root / fs::path(Platform::ToUtf16(relative)); }

void CliFixture::WriteFile(const std::string& relative, const std::string& content) {
    fs::path path = At(relative);
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    ASSERT_TRUE(out.good()) << relative;
}

std::string CliFixture::ReadFile(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void CliFixture::MakeTree(const std::string& relative, const Tree& tree) {
    fs::create_directories(At(relative));
    for (const auto& [name, content] : tree) {
        // Names that end in '/' are folders; every other entry is a file with its content.
        if (name.ends_with('/')) {
            fs::create_directories(At(relative + "/" + name));
        } else {
            WriteFile(relative + "/" + name, content);
        }
    }
}

Tree CliFixture::ReadTree(const fs::path& folder) {
    Tree tree;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
        // The generic form uses '/' on every platform, so the keys match the names MakeTree takes.
        std::string name = Platform::ToUtf8(item.path().lexically_relative(folder).generic_u16string());
        if (item.is_directory()) {
            tree[name + "/"] = "";
        } else {
            std::ifstream in(item.path(), std::ios::binary);
            std::ostringstream content;
            content << in.rdbuf();
            tree[name] = content.str();
        }
    }
    return tree;
}

ProcessResult CliFixture::Vaultrix(const std::vector<std::u16string>& args, const ProcessOptions& options) {
    ProcessOptions withFolder = options;
    if (withFolder.workingFolder.empty()) withFolder.workingFolder = m_root.u16string();
    return RunProcess(Platform::ToUtf16(VAULTRIX_BIN), args, withFolder);
}

void CliFixture::CreateContainer(const std::string& container, const std::vector<std::string>& inputs,
                                 const std::vector<std::u16string>& extraOptions) {
    // Extra options go before the container path, which comes before the inputs.
    std::vector<std::u16string> args = {u"create", u"-q", u"--password", u"pw"};
    args.insert(args.end(), extraOptions.begin(), extraOptions.end());
    args.push_back(Arg(At(container)));
    for (const auto& input : inputs) args.push_back(Arg(At(input)));
    ProcessResult result = Vaultrix(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(fs::exists(At(container)));
}

std::vector<std::u16string> Args(std::initializer_list<std::u16string_view> args) {
    return std::vector<std::u16string>(args.begin(), args.end());
}

uint64_t DataAreaOffset(const std::string& bytes) {
    // Reads size bytes as little-endian: the bytes 10 00 00 00 give 16.
    auto read = [&](uint64_t at, int size) {
        uint64_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
        return value;
    };
    uint64_t at = 20;  // magic and version
    for (;;) {
        // Each chunk starts with a 4-byte total size and a 2-byte type. A size below 6 cannot
        // cover its own header, so 0 is returned rather than looping forever. A chunk of type
        // 0xFFFF ends the directory: one that starts at 20 with size 6 gives 26.
        uint64_t size = read(at, 4);
        uint64_t type = read(at + 4, 2);
        if (size < 6) return 0;
        at += size;
        if (type == 0xFFFF) return at;
    }
}

}  // namespace CliTest
