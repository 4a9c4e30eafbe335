// The progress bars' position rule, the failure message by result pair and the texts of the
// overwrite question.
#include <gtest/gtest.h>

#include "app/job_failure_text.h"
#include "app/overwrite_text.h"
#include "app/progress_bar_rule.h"
#include "job_fakes.h"

namespace {

// A total and done count for BarPosition and the bar position it must return.
struct BarCase {
    int64_t total;
    int64_t done;
    int expected;
};

// The rows fit this rule: a zero total gives 100; totals below 100 give done*100/total, so 99/98
// gives 98; larger totals give done/(total/100), so 199/100 gives 100/1 = 100 and 1000/999 gives
// 999/10 = 99, and 1<<40 does not overflow.
TEST(BarPosition, ScalesSmallTotalsAndCompletesEmptyOnes) {
    const BarCase cases[] = {
        {0, 0, 100},     {0, 5, 100},          {50, 0, 0},         {50, 25, 50},        {50, 50, 100},
        {1, 1, 100},     {99, 98, 98},         {100, 1, 1},        {100, 100, 100},     {199, 100, 100},
        {1000, 999, 99}, {1000, 1000, 100},    {-5, 5, -100},      {1LL << 40, 1LL << 39, 50},
    };
    // Printing total/done names the failing row.
    for (const BarCase& c : cases) EXPECT_EQ(BarPosition(c.total, c.done), c.expected) << c.total << "/" << c.done;
}

// A direction, the engine and a (kind, code) result pair, with the text JobFailureText must give
// for them.
struct FailureCase {
    const char* name;
    JobDirection direction;
    bool legacy;
    int32_t kind;
    int32_t code;
    std::u16string expected;  // "*" stands for the system's text of the code
};

// The rows ask for: (1,12) is the stop text in both engines; (1,3) names the unsupported
// characters only for the legacy engine; (1,10) puts the path first only for the current engine
// decrypting; kind 2 gives the path, the bracketed system text and the advice; anything else falls
// back to the direction's plain failure text.
TEST(JobFailureText, ChoosesTextByResultPair) {
    const std::u16string advice =
        u"\nファイル名またはパスが長い場合は、ファイル名を変更するかほかのフォルダーにコピーしてください。"
        u"ファイルが作成できない場合は、ほかのフォルダか環境で再実行してください。";
    const std::u16string legacyName = u"Sealtide形式は、Unicode文字を含むファイル名またはフォルダー名をサポートしていません。";
    const FailureCase cases[] = {
        {"stopped, encryption", JobDirection::kEncrypt, false, 1, 12, u"作業を中断しました。"},
        {"stopped, legacy decryption", JobDirection::kDecrypt, true, 1, 12, u"作業を中断しました。"},
        {"legacy name", JobDirection::kEncrypt, true, 1, 3, legacyName},
        {"code 3 of the current engine", JobDirection::kEncrypt, false, 1, 3, u"暗号化に失敗しました。"},
        {"code 3 while decrypting", JobDirection::kDecrypt, true, 1, 3, u"復号化に失敗しました。"},
        {"other engine code", JobDirection::kDecrypt, false, 1, 0x2000, u"復号化に失敗しました。"},
        // The current engine's text with (1,10) names the damaged entry it stopped at.
        {"damaged entry", JobDirection::kDecrypt, false, 1, 10, u"C:\\gone.txt\n復号化に失敗しました。"},
        {"code 10, legacy decryption", JobDirection::kDecrypt, true, 1, 10, u"復号化に失敗しました。"},
        {"code 10 while encrypting", JobDirection::kEncrypt, false, 1, 10, u"暗号化に失敗しました。"},
        {"file system", JobDirection::kEncrypt, false, 2, 2,
         u"C:\\gone.txt\nファイルアクセス時にエラーが発生しました。（*）" + advice},
        {"file system, legacy", JobDirection::kDecrypt, true, 2, 5,
         u"C:\\gone.txt\nファイルアクセス時にエラーが発生しました。（*）" + advice},
        {"unknown kind", JobDirection::kEncrypt, false, 7, 12, u"暗号化に失敗しました。"},
    };
    for (const FailureCase& c : cases) {
        // The legacy rows run the char instantiation with a narrow path and widen the result, so
        // one expected string serves both widths.
        const std::u16string text = c.legacy ? JobFakes::Wide(JobFailureText<char>(c.direction, c.kind, c.code, "C:\\gone.txt"))
                                       : JobFailureText<char16_t>(c.direction, c.kind, c.code, u"C:\\gone.txt");
        // Masking replaces the system's text by "*", so the expectations hold in any system
        // language.
        EXPECT_EQ(JobFakes::MaskSystemText(text), c.expected) << c.name;
    }
}

struct SizeCase {
    uint64_t size;
    std::u16string expected;
};

// Units step at each power of 1024 with one decimal; 1048575 is still below 1 MB, so it shows as
// 1024.0KB, and 5<<30 does not fit in 32 bits, so the high part must count.
TEST(SizeText, PicksUnitAndUsesTheHighPart) {
    const SizeCase cases[] = {
        {0, u"0バイト"},
        {1023, u"1023バイト"},
        {1024, u"1.0KB"},
        {1536, u"1.5KB"},
        {1048575, u"1024.0KB"},
        {1048576, u"1.0MB"},
        {1073741823, u"1024.0MB"},
        {1073741824, u"1.0GB"},
        {5ULL << 30, u"5.0GB"},
        {(5ULL << 30) + (1ULL << 29), u"5.5GB"},
    };
    for (const SizeCase& c : cases) EXPECT_EQ(SizeText(c.size), c.expected) << c.size;
}

TEST(FileDescription, IsSizeLineBreakAndLocalModifiedTime) {
    SLTDLibV2::AttributeData data;
    data.SetSize(5ULL << 30);
    // 2024-03-05 12:00:00 UTC: mid-day, so every time zone keeps the date's year.
    data.lastWrite = SLTDLibV2::FileTime::FromValue(116'444'736'000'000'000ULL + 1'709'640'000ULL * 10'000'000ULL);
    const std::u16string text = FileDescription(data);
    // "5.0GB\n" is six UTF-16 units, so the time text starts at index 6.
    ASSERT_EQ(text.substr(0, 6), u"5.0GB\n");
    const std::u16string time = text.substr(6);
    EXPECT_EQ(time, ModifiedTimeText(data.lastWrite));
    // Only year and month are compared, because the local day and hour shift with the time zone.
    EXPECT_EQ(time.substr(0, 14), u"更新日時: 2024年03月");
    // A length check stands in for the exact text, which holds as long as each field keeps its two
    // digits.
    EXPECT_EQ(time.size(), std::u16string(u"更新日時: 2024年03月05日、12:00:00").size());
}

}  // namespace
