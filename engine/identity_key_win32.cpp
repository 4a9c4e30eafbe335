// Identity facts on Windows: system version, ProductId, the Windows volume's serial
// number, the user's security identifier and the network adapters' addresses.
#include <windows.h>
#include <iphlpapi.h>
#include <sddl.h>

#include <vector>

#include "engine/identity_key.h"

namespace SLTDLibV2 {
namespace {

// Returns nullopt when the query fails; the caller then looks for ProductId under the NT key path.
std::optional<IdentityParts::Version> SystemVersion() {
    // The version query as the program sees it (compatibility settings included), so the
    // key stays the same as long as the program's view of the system does.
    OSVERSIONINFOW info{};
    // The size field must be set before the call, because it tells the function which structure
    // layout it was given.
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExW(&info)) return std::nullopt;
#pragma GCC diagnostic pop
    return IdentityParts::Version{info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
}

// Returns empty text in several cases: the key cannot be opened, the value is missing or not a
// REG_SZ string, or the second read fails. Once the key is open, it is closed on every path.
std::string ProductId(uint32_t platformId) {
    const char* keyPath = platformId == VER_PLATFORM_WIN32_WINDOWS ? "Software\\Microsoft\\Windows\\CurrentVersion"
                                                                   : "Software\\Microsoft\\Windows NT\\CurrentVersion";
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, keyPath, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    std::string text;
    DWORD type = 0;
    DWORD size = 0;
    // The first query passes no buffer and only learns the value's size in bytes, which includes a
    // terminating null when one is stored.
    if (RegQueryValueExA(key, "ProductId", nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ && size > 0) {
        text.assign(size, '\0');
        if (RegQueryValueExA(key, "ProductId", nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) == ERROR_SUCCESS &&
            type == REG_SZ) {
            // The size reported by the second read may differ from the first, so the text is cut
            // to it and then at the first null; a value stored as 24 bytes with its terminator
            // comes back as 23 characters.
            text.resize(std::min<size_t>(size, text.size()));
            text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        } else {
            text.clear();
        }
    }
    RegCloseKey(key);
    return text;
}

// Returns 0 when there is no serial: the folder path is too short to hold a drive root, the buffer
// was too small (the length then exceeds MAX_PATH), or the volume query fails.
uint32_t WindowsVolumeSerial() {
    wchar_t folder[MAX_PATH + 1];
    const UINT length = GetWindowsDirectoryW(folder, MAX_PATH + 1);
    if (length < 3 || length > MAX_PATH) return 0;
    // The first three characters, as in a drive root such as C:\, name the volume to query.
    const wchar_t root[4] = {folder[0], folder[1], folder[2], L'\0'};
    DWORD serial = 0;
    if (!GetVolumeInformationW(root, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0)) return 0;
    return serial;
}

// The first call with no buffer only reports the needed size, terminator included; the second call
// fills the name, which is then cut at the first null.
std::string UserName() {
    DWORD size = 0;
    GetUserNameA(nullptr, &size);
    if (size == 0) return {};
    std::string name(size, '\0');
    if (!GetUserNameA(name.data(), &size)) return {};
    name.resize(name.find('\0') == std::string::npos ? name.size() : name.find('\0'));
    return name;
}

std::string ComputerName() {
    char name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = sizeof name;
    // On success, size holds the character count without the terminator.
    return GetComputerNameA(name, &size) ? std::string(name, size) : std::string();
}

// Uses the system's string form when the conversion succeeds and frees its buffer. Otherwise it
// rebuilds the text through FormatSidText from the revision, the six authority bytes and each
// sub-authority in order.
std::string SidText(PSID sid) {
    char* text = nullptr;
    if (ConvertSidToStringSidA(sid, &text)) {
        std::string result = text;
        LocalFree(text);
        return result;
    }
    const SID_IDENTIFIER_AUTHORITY* authority = GetSidIdentifierAuthority(sid);
    std::array<uint8_t, 6> value{};
    for (size_t i = 0; i < value.size(); ++i) value[i] = authority->Value[i];
    std::vector<uint32_t> subAuthorities;
    const UCHAR count = *GetSidSubAuthorityCount(sid);
    for (UCHAR i = 0; i < count; ++i) subAuthorities.push_back(*GetSidSubAuthority(sid, i));
    return FormatSidText(SID_REVISION, value, subAuthorities);
}

// Prefers the text form of the account's security identifier, looked up by user name in two calls
// (sizes, then fill). With no user name, no size or a failed or invalid lookup, it falls back to
// computer name and user name joined by '|', e.g. "HOST|" when the user name is empty.
std::string UserIdentifier() {
    const std::string user = UserName();
    if (!user.empty()) {
        DWORD sidSize = 0;
        DWORD domainSize = 0;
        SID_NAME_USE use;
        LookupAccountNameA(nullptr, user.c_str(), nullptr, &sidSize, nullptr, &domainSize, &use);
        if (sidSize > 0) {
            std::vector<BYTE> sid(sidSize);
            // One extra character of room for the terminator.
            std::string domain(domainSize + 1, '\0');
            if (LookupAccountNameA(nullptr, user.c_str(), sid.data(), &sidSize, domain.data(), &domainSize, &use) &&
                IsValidSid(sid.data())) {
                return SidText(sid.data());
            }
        }
    }
    return ComputerName() + '|' + user;
}

std::vector<AdapterAddress> AdapterAddresses() {
    // The IP helper library is loaded from the system folder when needed, so the engine
    // does not depend on it at start-up.
    std::vector<AdapterAddress> addresses;
    wchar_t system[MAX_PATH + 1];
    const UINT length = GetSystemDirectoryW(system, MAX_PATH + 1);
    // Zero means the call failed, and a length above MAX_PATH means the buffer was too small;
    // either way no addresses are returned.
    if (length == 0 || length > MAX_PATH) return addresses;
    const std::wstring libraryPath = std::wstring(system, length) + L"\\iphlpapi.dll";
    const HMODULE library = LoadLibraryW(libraryPath.c_str());
    if (library == nullptr) return addresses;
    using GetAdaptersInfoFunction = ULONG(WINAPI*)(PIP_ADAPTER_INFO, PULONG);
    const auto getAdaptersInfo =
        reinterpret_cast<GetAdaptersInfoFunction>(reinterpret_cast<void*>(GetProcAddress(library, "GetAdaptersInfo")));
    if (getAdaptersInfo != nullptr) {
        // Starts with room for one record. On ERROR_BUFFER_OVERFLOW, size holds the bytes needed,
        // and the buffer grows to that many records plus one (2.5 records' worth of bytes gives 3
        // records) until the call stops overflowing.
        std::vector<IP_ADAPTER_INFO> buffer(1);
        ULONG size = static_cast<ULONG>(buffer.size() * sizeof(IP_ADAPTER_INFO));
        ULONG result = getAdaptersInfo(buffer.data(), &size);
        while (result == ERROR_BUFFER_OVERFLOW) {
            buffer.resize(size / sizeof(IP_ADAPTER_INFO) + 1);
            size = static_cast<ULONG>(buffer.size() * sizeof(IP_ADAPTER_INFO));
            result = getAdaptersInfo(buffer.data(), &size);
        }
        if (result == ERROR_SUCCESS) {
            // Records are chained through Next inside the buffer, and each one adds one address.
            // It copies at most AddressLength bytes up to the size of AdapterAddress, leaving the
            // rest zero.
            for (const IP_ADAPTER_INFO* adapter = buffer.data(); adapter != nullptr; adapter = adapter->Next) {
                AdapterAddress address{};
                for (size_t i = 0; i < address.size() && i < adapter->AddressLength; ++i) address[i] = adapter->Address[i];
                addresses.push_back(address);
            }
        }
    }
    FreeLibrary(library);
    return addresses;
}

}  // namespace

// ProductId must come after SystemVersion because it takes the platform from the version; when the
// version is missing, it looks under the NT key path.
IdentityParts GatherIdentityParts() {
    IdentityParts parts;
    parts.version = SystemVersion();
    parts.productId = ProductId(parts.version ? parts.version->platformId : VER_PLATFORM_WIN32_NT);
    parts.volumeSerial = WindowsVolumeSerial();
    parts.userIdentifier = UserIdentifier();
    parts.adapterAddresses = AdapterAddresses();
    return parts;
}

}  // namespace SLTDLibV2
