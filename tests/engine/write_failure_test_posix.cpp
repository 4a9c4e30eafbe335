// A write that fails part-way (the medium full, here a file-size limit) fails the job naming
// the file the user knows: the container or the restored file, never the temporary file
// written in its place, and leaves no temporary file behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "engine/decrypt_test_support.h"
#include "engine/encrypt_test_support.h"

namespace {

// While it lives, no file may grow beyond `bytes`: writes past that fail (EFBIG) instead of
// ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_savedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        signal(SIGXFSZ, m_savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_saved{};
    sighandler_t m_savedHandler;
};

constexpr rlim_t kLimit = 64 * 1024;
constexpr size_t kBig = 1024 * 1024;

std::u16string Q(const std::u16string& text) { return u"\"" + text + u"\""; }

std::u16string LastText() {
    std::u16string text(SLTDLibV2::GetLastResultText(nullptr, 0) / 2, u'\0');
    if (!text.empty()) {
        SLTDLibV2::GetLastResultText(text.data(), static_cast<uint32_t>(text.size() * 2));
        text.pop_back();
    }
    return text;
}

TEST(WriteFailureTest, NamesTheFileTheUserKnows) {
    EncryptTest::TempFolder temp;
    const std::u16string input = temp.Join(u"big.bin"), container = temp.Join(u"box.lock");
    const std::u16string out = temp.Join(u"out"), restored = out + u"/big.bin";
    EncryptTest::WriteFile(input, EncryptTest::Pattern(kBig, 1));
    EncryptTest::JobRunner runner;
    ASSERT_EQ(runner.Run(u"a -p\"pw\" " + Q(container) + u" " + Q(input)).returned, 0);
    const EncryptTest::Bytes old = EncryptTest::Pattern(10, 2);

    const struct {
        const char* name;
        std::u16string target;
        bool existing;  // the restored file exists before the job
        std::function<void()> run;
    } cases[] = {
        {"create", temp.Join(u"second.lock"), false,
         [&] { runner.Run(u"a -p\"pw\" " + Q(temp.Join(u"second.lock")) + u" " + Q(input)); }},
        {"extract a new file", restored, false,
         [&] {
             DecryptTest::ScriptedRecorder recorder;
             DecryptTest::RunRecorded(DecryptTest::DecryptCommand(container, out, u"pw"), recorder);
         }},
        {"extract over a file", restored, true,
         [&] {
             DecryptTest::ScriptedRecorder recorder;
             DecryptTest::RunRecorded(DecryptTest::DecryptCommand(container, out, u"pw"), recorder);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EncryptTest::MakeFolder(out);
        if (c.existing) EncryptTest::WriteFile(restored, old);
        {
            FileSizeLimit limit(kLimit);
            c.run();
        }
        int32_t result[2] = {};
        SLTDLibV2::GetLastResult(result);
        EXPECT_EQ(result[0], 2) << "a file error";
        EXPECT_EQ(LastText(), c.target);
        EXPECT_EQ(DecryptTest::Tree(temp.Path()),
                  c.existing ? (std::vector<std::string>{"big.bin", "box.lock", "out/", "out/big.bin"})
                             : (std::vector<std::string>{"big.bin", "box.lock", "out/"}));
        if (c.existing) {
            EXPECT_EQ(EncryptTest::ReadFile(restored), old);
        }
        std::filesystem::remove_all(std::filesystem::path(out));
    }
}

}  // namespace
