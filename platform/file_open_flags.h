#pragma once
// The open flags of both file classes (the application framework's values plus one of ours)
// and their one decoding into what the operating system is asked for.
#include <cstdint>
#include <optional>

namespace Platform {

namespace FileOpenFlag {
inline constexpr uint32_t kModeRead = 0x0000;
inline constexpr uint32_t kModeWrite = 0x0001;
inline constexpr uint32_t kModeReadWrite = 0x0002;
inline constexpr uint32_t kShareCompat = 0x0000;  // no sharing, as kShareExclusive
inline constexpr uint32_t kShareExclusive = 0x0010;
inline constexpr uint32_t kShareDenyWrite = 0x0020;
inline constexpr uint32_t kShareDenyRead = 0x0030;
inline constexpr uint32_t kShareDenyNone = 0x0040;
inline constexpr uint32_t kModeNoInherit = 0x0080;
inline constexpr uint32_t kModeCreate = 0x1000;      // create, or truncate an existing file ...
inline constexpr uint32_t kModeNoTruncate = 0x2000;  // ... unless this is given too: open or create
// Ours: create only when nothing of that name exists (else "file exists", 80); kModeCreate
// and kModeNoTruncate are then ignored.
inline constexpr uint32_t kModeCreateNew = 0x100000;
// Ours: a file this creates may be opened by its owner only (POSIX: permissions 0600,
// whatever the umask allows); Windows gives every new file the access rules of its folder.
inline constexpr uint32_t kModeOwnerOnly = 0x200000;
// Ours: open only a regular file. Anything else (a FIFO, a socket, a
// device) is refused with "not supported" (50) without waiting for a peer to appear.
inline constexpr uint32_t kModeRegularOnly = 0x400000;
}  // namespace FileOpenFlag

// Open flags decoded into what the operating system is asked for.
struct FileOpenRequest {
    enum class Disposition { OpenExisting, CreateAlways, OpenAlways, CreateNew };

    bool read = false;
    bool write = false;
    bool shareRead = false;   // others may open the file for reading
    bool shareWrite = false;  // others may open the file for writing
    Disposition disposition = Disposition::OpenExisting;
    bool inheritable = true;  // child processes inherit the handle
    bool ownerOnly = false;   // a created file is open to its owner only
    bool regularOnly = false;  // anything but a regular file is refused (kModeRegularOnly)

    friend bool operator==(const FileOpenRequest&, const FileOpenRequest&) = default;
};

// Decodes open flags; nullopt when the access bits (3) or the share bits (0x50, 0x60, 0x70)
// name no mode. Unknown share bits are refused rather than read as some sharing: a caller
// that asked for a mode we do not know must not get one it did not ask for.
std::optional<FileOpenRequest> DecodeOpenFlags(uint32_t flags);

}  // namespace Platform
