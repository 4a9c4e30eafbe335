#pragma once
// A fresh, uniquely named folder under the system's temporary folder, removed with all its
// content when the object goes away. Paths are handed out as UTF-16, as the file classes take them.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

class TempFolder {
public:
    TempFolder() {
        std::random_device seed;
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            auto candidate = base / ("vx-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
            if (std::filesystem::create_directory(candidate)) {
                m_path = candidate;
                return;
            }
        }
        ADD_FAILURE() << "cannot create a temporary folder";
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path Native(const std::u16string& name) const { return m_path / std::filesystem::path(name); }
    std::u16string File(const std::u16string& name) const { return Native(name).u16string(); }

private:
    std::filesystem::path m_path;
};
