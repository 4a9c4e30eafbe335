/*
 * Implements the harness helpers over std::filesystem and POSIX. Every harness shares one scratch
 * folder, made lazily on first use by mkdtemp and removed at process exit. RemoveTree and ListTree
 * ignore filesystem errors rather than failing. Fail prints the message and aborts, so the fuzzer
 * records the input.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace Fuzz {

namespace fs = std::filesystem;

namespace {

// Made once and never destroyed, so that the removal at exit can still read it.
const std::string* MakeScratch() {
    // Uses TMPDIR when set and non-empty, otherwise /tmp.
    const char* tmp = std::getenv("TMPDIR");
    auto* pattern = new std::string(std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/vaultrix-fuzz-XXXXXX");
    // mkdtemp replaces the XXXXXX in place, so the stored string becomes the real folder name.
    if (mkdtemp(pattern->data()) == nullptr) Fail("no scratch folder", *pattern);
    // The lambda captures nothing, so it converts to the plain function pointer atexit takes.
    std::atexit([] { RemoveTree(ScratchRoot()); });
    return pattern;
}

}  // namespace

SLTDLibV2::IdentityKey FixedIdentityKey() {
    SLTDLibV2::IdentityKey key{};
    // Byte i is 0x11 * i + 3, truncated to 8 bits: 3, 0x14, 0x25, and so on.
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<uint8_t>(0x11 * i + 3);
    return key;
}

std::u16string FixedIdentityCode() {
    static const char kDigits[] = "0123456789ABCDEF";
    std::u16string code;
    for (uint8_t b : FixedIdentityKey()) {
        // High nibble first, in upper case, so the byte 0x14 becomes "14".
        code += static_cast<char16_t>(kDigits[b >> 4]);
        code += static_cast<char16_t>(kDigits[b & 15]);
    }
    return code;
}

const std::string& ScratchRoot() {
    // A function-local static, so MakeScratch runs once, on the first call.
    static const std::string* root = MakeScratch();
    return *root;
}

std::string ScratchPath(const std::string& name) { return ScratchRoot() + "/" + name; }

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Checked after writing, so it also catches a file that could not be opened.
    if (!out) Fail("cannot write", path);
}

Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read", path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RemoveTree(const std::string& path) {
    std::error_code error;
    // Restored read-only folders would keep their contents from being removed.
    for (auto it = fs::recursive_directory_iterator(path, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::error_code ignored;
        // Adds owner read, write and execute to every item before any removal, so read-only
        // folders can be entered and emptied.
        fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

std::vector<std::string> ListTree(const std::string& root) {
    std::vector<std::string> items;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        std::string item = it->path().lexically_relative(root).generic_string();
        // is_directory follows links, so a link to a folder is listed without the trailing '/'.
        if (it->is_directory() && !it->is_symlink()) item += '/';
        items.push_back(std::move(item));
    }
    std::sort(items.begin(), items.end());
    return items;
}

void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "fuzz check failed: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::fflush(stderr);
    std::abort();
}

void CheckNothingOutside(const std::string& containerName, const std::string& outputName) {
    const std::string outputPrefix = outputName + "/";
    for (const std::string& item : ListTree(ScratchRoot())) {
        // The item must equal the container name or start with the output prefix; for example
        // "out/a" and "box.lock" pass, while "outer" fails.
        const bool inside = item == containerName || item.compare(0, outputPrefix.size(), outputPrefix) == 0;
        Check(inside, "an item was written outside the output folder", item);
    }
}

}  // namespace Fuzz
