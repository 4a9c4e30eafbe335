#pragma once
// A fresh, uniquely named folder under the system's temporary folder, removed (with
// everything in it, read-only items included) when the object goes away. Fixture files
// are made and read with the standard library, independently of the layer under test.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/path_separator.h"
#include "platform/secure_random.h"

namespace TestSupport {

class TempFolder {
public:
    TempFolder() {
        unsigned char bytes[8] = {};
        Platform::FillSecureRandom(bytes, sizeof bytes);
        std::string name = "vx-test-";
        for (unsigned char b : bytes) {
            name += "0123456789abcdef"[b >> 4];
            name += "0123456789abcdef"[b & 15];
        }
        m_folder = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directory(m_folder);
    }
    ~TempFolder() {
        std::error_code error;
        for (auto it = std::filesystem::recursive_directory_iterator(m_folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            // Folders must also be listed and entered (a 0400 folder cannot be emptied).
            const auto owner = it->is_directory(error) ? std::filesystem::perms::owner_all : std::filesystem::perms::owner_write;
            std::filesystem::permissions(it->path(), owner, std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(m_folder, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::u16string Path() const { return m_folder.u16string(); }
    // The folder joined with a name by the platform separator.
    std::u16string Join(std::u16string_view name) const { return Path() + Platform::kPathSeparator + std::u16string(name); }

private:
    std::filesystem::path m_folder;
};

inline void WriteFileBytes(const std::u16string& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFileBytes(const std::u16string& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Exists(const std::u16string& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace TestSupport
