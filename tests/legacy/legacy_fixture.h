#pragma once
// Fixtures for the legacy engine's tests: a fresh temporary folder (its path is ASCII, so its
// 8-bit form is the same bytes), files made and read with the standard library by UTF-16
// names, and names given both as code page 932 bytes and as UTF-16.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "platform/path_separator.h"
#include "support/temp_folder.h"

namespace LegacyTest {

// A name in code page 932 and in UTF-16.
struct Name {
    std::string ansi;
    std::u16string wide;
};

// "表" and "ソ": double-byte characters whose second byte is 0x5C, the backslash.
inline const Name kHyou{"\x95\x5C", u"\u8868"};
inline const Name kSo{"\x83\x5C", u"\u30BD"};
inline const Name kAngou{"\x88\xC3\x8D\x86", u"\u6697\u53F7"};  // 暗号

inline Name operator+(const Name& a, const Name& b) { return {a.ansi + b.ansi, a.wide + b.wide}; }
inline Name Ascii(const std::string& text) { return {text, std::u16string(text.begin(), text.end())}; }

inline std::string AnsiSeparator() { return std::string(1, static_cast<char>(Platform::kPathSeparator)); }

// The shared temporary folder, also handed out in its 8-bit form (its path is ASCII).
class TempFolder {
public:
    TempFolder() {
        for (char16_t c : m_folder.Path()) {
            if (c >= 0x80) throw std::runtime_error("the temporary folder's path is not ASCII");
            m_ansi.push_back(static_cast<char>(c));
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder joined with a relative name, in both forms.
    Name Join(const Name& relative) const {
        return {m_ansi + AnsiSeparator() + relative.ansi, m_folder.Join(relative.wide)};
    }
    Name Path() const { return {m_ansi, m_folder.Path()}; }

private:
    TestSupport::TempFolder m_folder;
    std::string m_ansi;
};

inline std::filesystem::path FsPath(const Name& name) { return std::filesystem::path(name.wide); }

inline void WriteFile(const Name& path, const std::string& bytes) {
    std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::string ReadFile(const Name& path) {
    std::ifstream in(FsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> ReadBytes(const Name& path) {
    const std::string text = ReadFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline void WriteBytes(const Name& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline bool Exists(const Name& path) {
    std::error_code error;
    return std::filesystem::exists(FsPath(path), error);
}

inline void MakeFolder(const Name& path) { std::filesystem::create_directories(FsPath(path)); }

// The names in a folder, sorted, as UTF-16.
inline std::vector<std::u16string> Listing(const Name& folder) {
    std::vector<std::u16string> names;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(FsPath(folder), error)) {
        names.push_back(item.path().filename().u16string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Bytes that differ from file to file and position to position.
inline std::string Pattern(size_t size, unsigned seed) {
    std::string bytes(size, '\0');
    uint32_t state = seed * 2654435761u + 1;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 23);
    }
    return bytes;
}

// A quoted command argument.
inline std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace LegacyTest
