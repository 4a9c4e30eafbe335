// The Linux identity facts, read from fixture folders shaped like /sys/class/net.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/identity_key_posix.h"
#include "platform/secure_random.h"

namespace {

using SLTDLibV2::AdapterAddress;

// Creates a newly named empty folder under the system temp folder and removes it, with everything
// in it, on destruction. The name joins the decimal values of eight random bytes.
class FixtureFolder {
public:
    FixtureFolder() {
        unsigned char bytes[8] = {};
        Platform::FillSecureRandom(bytes, sizeof bytes);
        std::string name = "vx-identity-";
        for (unsigned char b : bytes) name += std::to_string(b);
        m_path = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directory(m_path);
    }
    ~FixtureFolder() {
        std::error_code error;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& Path() const { return m_path; }

    // An interface folder with an optional "device" entry and "address" file.
    void AddInterface(const std::string& name, bool hasDevice, const char* address) const {
        const auto folder = m_path / name;
        std::filesystem::create_directory(folder);
        if (hasDevice) std::filesystem::create_directory(folder / "device");
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the reader runs.
        if (address) std::ofstream(folder / "address") << address;
    }

private:
    std::filesystem::path m_path;
};

// Only eth0 and wlan0 qualify. lo and veth1a2b lack a device entry, zeroed is all zeros, ib0 has
// twenty bytes instead of six, garbled is not hex, and noaddress has no address file. Hex digits
// are accepted in either case.
TEST(IdentityKeyPosix, OnlyPhysicalAdaptersWithRealAddressesCount) {
    FixtureFolder net;
    net.AddInterface("eth0", true, "02:fc:00:00:00:01\n");
    net.AddInterface("wlan0", true, "AA:bb:0C:dd:EE:ff\n");
    net.AddInterface("lo", false, "00:00:00:00:00:00\n");
    net.AddInterface("veth1a2b", false, "b6:3b:87:78:04:85\n");  // virtual: no device
    net.AddInterface("zeroed", true, "00:00:00:00:00:00\n");
    net.AddInterface("ib0", true, "80:00:02:08:fe:80:00:00:00:00:00:00:00:02:c9:03:00:0a:b1:c2\n");
    net.AddInterface("garbled", true, "zz:fc:00:00:00:01\n");
    net.AddInterface("noaddress", true, nullptr);

    std::vector<AdapterAddress> found = SLTDLibV2::ReadAdapterAddresses(net.Path().string());
    // Directory listing order is unspecified, so the result is sorted before comparing.
    std::sort(found.begin(), found.end());
    const std::vector<AdapterAddress> expected = {{0x02, 0xfc, 0x00, 0x00, 0x00, 0x01}, {0xaa, 0xbb, 0x0c, 0xdd, 0xee, 0xff}};
    EXPECT_EQ(found, expected);
    // A missing folder yields an empty list rather than a failure.
    EXPECT_TRUE(SLTDLibV2::ReadAdapterAddresses((net.Path() / "absent").string()).empty());
}

TEST(IdentityKeyPosix, MachineIdComesFromTheFirstReadableFile) {
    FixtureFolder folder;
    const std::string empty = (folder.Path() / "empty").string();
    const std::string second = (folder.Path() / "second").string();
    const std::string missing = (folder.Path() / "missing").string();
    std::ofstream(empty) << "";
    std::ofstream(second) << "0123456789abcdef0123456789abcdef\n";
    // Candidates are tried in order: the missing and empty files are passed over, and the trailing
    // newline is dropped from the value read.
    EXPECT_EQ(SLTDLibV2::ReadMachineId({missing, empty, second}), "0123456789abcdef0123456789abcdef");
    // With no readable candidate the result is the empty string.
    EXPECT_EQ(SLTDLibV2::ReadMachineId({missing}), "");
}

TEST(IdentityKeyPosix, FactsNameThisUser) {
    const SLTDLibV2::IdentityParts parts = SLTDLibV2::GatherIdentityParts();
    // rfind starting at position 0 only matches at the beginning, so this checks that the
    // identifier begins with the numeric user id and a bar.
    EXPECT_EQ(parts.userIdentifier.rfind(std::to_string(getuid()) + "|", 0), 0u);
    EXPECT_FALSE(parts.version.has_value());
    EXPECT_FALSE(parts.volumeSerial.has_value());
}

TEST(IdentityKeyPosix, AnotherUserGetsAnotherKey) {
    if (geteuid() != 0) GTEST_SKIP() << "needs the superuser to run as another user";
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        // The group is changed first, because once the user id is dropped the process can no
        // longer change its group. Exit code 2 marks a failed switch and 3 a short write.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        const SLTDLibV2::IdentityKey key = SLTDLibV2::ComputeIdentityKey();
        // _exit ends the child without running exit handlers or flushing stdio buffers copied from
        // the parent.
        _exit(write(channel[1], key.data(), key.size()) == static_cast<ssize_t>(key.size()) ? 0 : 3);
    }
    // Closing the parent's write end lets read see end of file if the child dies without writing.
    close(channel[1]);
    SLTDLibV2::IdentityKey other{};
    const ssize_t got = read(channel[0], other.data(), other.size());
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(got, static_cast<ssize_t>(other.size()));
    EXPECT_NE(other, SLTDLibV2::ComputeIdentityKey());
}

}  // namespace
