#pragma once
// The 36-byte Windows file-attribute record (attributes, creation, last-access and
// last-write FILETIMEs, size high, size low), as containers store it and as the
// overwrite question carries it. The in-memory layout is the stored one. It lives here
// because the file layers below the engines fill it and set times from it.
#include <cstdint>
#include <cstring>

namespace Platform {

// A FILETIME: 100-ns intervals since 1601-01-01 UTC, as two 32-bit halves.
struct FileTime {
    uint32_t low = 0;
    uint32_t high = 0;

    uint64_t Value() const { return (static_cast<uint64_t>(high) << 32) | low; }
    static FileTime FromValue(uint64_t v) { return {static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)}; }
    friend bool operator==(const FileTime&, const FileTime&) = default;
};

// Windows attribute bits used by the engines.
namespace Attr {
inline constexpr uint32_t kReadOnly = 0x1;
inline constexpr uint32_t kHidden = 0x2;
inline constexpr uint32_t kSystem = 0x4;
inline constexpr uint32_t kDirectory = 0x10;
inline constexpr uint32_t kArchive = 0x20;
inline constexpr uint32_t kNormal = 0x80;
}  // namespace Attr

struct AttributeData {
    uint32_t attributes = 0;
    FileTime creation;
    FileTime lastAccess;
    FileTime lastWrite;
    uint32_t sizeHigh = 0;
    uint32_t sizeLow = 0;

    static constexpr size_t kSize = 36;

    uint64_t Size() const { return (static_cast<uint64_t>(sizeHigh) << 32) | sizeLow; }
    void SetSize(uint64_t size) {
        sizeHigh = static_cast<uint32_t>(size >> 32);
        sizeLow = static_cast<uint32_t>(size);
    }
    bool IsDirectory() const { return (attributes & Attr::kDirectory) != 0; }
    friend bool operator==(const AttributeData&, const AttributeData&) = default;
};
static_assert(sizeof(FileTime) == 8 && alignof(FileTime) == 4);
static_assert(sizeof(AttributeData) == AttributeData::kSize);

}  // namespace Platform

// The engines name the record as their own shared type.
namespace SLTDLibV2 {
using Platform::AttributeData;
using Platform::FileTime;
namespace Attr = Platform::Attr;
}  // namespace SLTDLibV2
