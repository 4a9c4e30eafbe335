// Identity facts on Linux: the machine id, the user's numeric id and name, and the
// physical network adapters' addresses.
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "engine/identity_key_posix.h"

namespace SLTDLibV2 {
namespace {

// Returns -1 for anything but an ASCII hex digit, upper or lower case.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "xx:xx:xx:xx:xx:xx" (trailing blanks and line end allowed); false for anything else.
bool ParseAddress(const std::string& text, AdapterAddress& address) {
    // Trailing line ends and blanks are dropped first. What remains must be exactly six two-digit
    // groups and five colons, 17 characters.
    size_t length = text.size();
    while (length > 0 && (text[length - 1] == '\n' || text[length - 1] == ' ')) --length;
    if (length != 17) return false;
    for (size_t i = 0; i < address.size(); ++i) {
        const int high = HexDigit(text[3 * i]);
        const int low = HexDigit(text[3 * i + 1]);
        // The last group, at offsets 15 and 16, has no colon after it.
        if (high < 0 || low < 0 || (i < 5 && text[3 * i + 2] != ':')) return false;
        address[i] = static_cast<uint8_t>(high * 16 + low);
    }
    return true;
}

std::string UserIdentifier() {
    const uid_t uid = getuid();
    std::string name;
    // sysconf can return -1 when there is no fixed limit, and 16384 bytes are used then.
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(bufferSize > 0 ? static_cast<size_t>(bufferSize) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // When the lookup fails the name stays empty, so uid 1000 gives "1000|".
    if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr && found->pw_name) {
        name = found->pw_name;
    }
    return std::to_string(uid) + '|' + name;
}

}  // namespace

std::vector<AdapterAddress> ReadAdapterAddresses(const std::string& netClassFolder) {
    std::vector<AdapterAddress> addresses;
    DIR* folder = opendir(netClassFolder.c_str());
    // A missing or unreadable class folder gives no addresses, which then hash as the all-zero sum
    // text.
    if (folder == nullptr) return addresses;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        const std::string interfaceFolder = netClassFolder + '/' + name;
        struct stat st {};
        // Only interfaces that have a device entry are counted.
        if (stat((interfaceFolder + "/device").c_str(), &st) != 0) continue;
        std::ifstream file(interfaceFolder + "/address");
        std::string text;
        if (!std::getline(file, text)) continue;
        AdapterAddress address{};
        // An all-zero address is skipped, just like one that does not parse.
        if (!ParseAddress(text, address) || address == AdapterAddress{}) continue;
        addresses.push_back(address);
    }
    closedir(folder);
    return addresses;
}

std::string ReadMachineId(const std::vector<std::string>& candidateFiles) {
    for (const std::string& path : candidateFiles) {
        std::ifstream file(path);
        std::string line;
        // The first file whose first line is not empty wins. With none, the id is empty and is not
        // hashed.
        if (std::getline(file, line) && !line.empty()) return line;
    }
    return {};
}

IdentityParts GatherIdentityParts() {
    // Version and volume serial stay unset, so they add nothing to the digest.
    IdentityParts parts;
    parts.productId = ReadMachineId({"/etc/machine-id", "/var/lib/dbus/machine-id"});
    parts.userIdentifier = UserIdentifier();
    parts.adapterAddresses = ReadAdapterAddresses("/sys/class/net");
    return parts;
}

}  // namespace SLTDLibV2
