// Proves that the Windows tests really run on a Japanese system: code page 932 and
// file names outside ASCII through the wide API.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(WindowsHome, CodePagesAre932) {
    EXPECT_EQ(GetACP(), 932u);
    EXPECT_EQ(GetOEMCP(), 932u);
}

TEST(WindowsHome, JapaneseFileNameRoundTripsThroughWideApi) {
    wchar_t temp[MAX_PATH];
    ASSERT_NE(GetTempPathW(MAX_PATH, temp), 0u);
    std::wstring path = std::wstring(temp) + L"\u6697\u53F7\u5316\u30C6\u30B9\u30C8.txt";
    const char content[] = "\x93\xfa\x96\x7b";  // any bytes; the name is what matters

    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h, content, sizeof content, &written, nullptr));
    CloseHandle(h);

    WIN32_FIND_DATAW found{};
    HANDLE f = FindFirstFileW(path.c_str(), &found);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    FindClose(f);
    EXPECT_EQ(std::wstring(found.cFileName), L"\u6697\u53F7\u5316\u30C6\u30B9\u30C8.txt");

    h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    char back[sizeof content] = {};
    DWORD read = 0;
    ASSERT_TRUE(ReadFile(h, back, sizeof back, &read, nullptr));
    CloseHandle(h);
    EXPECT_EQ(read, sizeof content);
    EXPECT_EQ(std::string(back, read), std::string(content, sizeof content));
    EXPECT_TRUE(DeleteFileW(path.c_str()));
}

}  // namespace
