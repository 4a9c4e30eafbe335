// The encrypted settings file: exact bytes, round trips and the load rules.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include "framework/file_exception.h"
#include "settings_file_fixture.h"

namespace {

using SettingsFile::Load;
using SettingsFile::Save;

// The exact plaintext written for a default record: a header line, then four sections each ended
// by an empty line, all with CRLF breaks. The empty path, password and comment texts have no keys
// at all.
const std::string kDefaultText =
    "sltd000000000-Setting-2345895\r\n"
    "[ENCRYPTION]\r\n"
    "EncFileOutputType=3\r\n"
    "AutoEncType=1\r\n"
    "EncType=2\r\n"
    "KeySize=16\r\n"
    "BlockSize=16\r\n"
    "EncodeVertion=0\r\n"
    "\r\n"
    "[DECRYPTION]\r\n"
    "DecFileOutputType=0\r\n"
    "AutoCreateFolder=1\r\n"
    "DoubleCreateFolder=1\r\n"
    "SuperscriptionConfirm=1\r\n"
    "NewUpDataFileConfirm=0\r\n"
    "\r\n"
    "[APPLICATION]\r\n"
    "IsOpenPassword=0\r\n"
    "IsOpenPasswordUseEnc=0\r\n"
    "\r\n"
    "[RELATION]\r\n"
    "DoubleClickDec=0\r\n"
    "ShortCutEncryption=0\r\n"
    "ShortCutDecryption=0\r\n"
    "ContextEncryption=0\r\n"
    "ContextDecryption=0\r\n"
    "\r\n";

// Zero-pads to whole 16-byte blocks, as the decrypted file holds the text; a 30-byte text becomes
// 32 bytes.
std::string Padded(std::string text) {
    text.resize((text.size() + 15) / 16 * 16, '\0');
    return text;
}

// Every field away from its default; texts with Japanese and a character outside the BMP.
CSettings AllFieldsChanged() {
    CSettings s;
    s.EncFileOutputType = 0;
    s.EncFileOutputPath = "C:\\\x88\xc3\x8d\x86";  // 暗号 in code page 932
    s.EncFileOutputPathW = u"C:\\暗号";
    s.AutoEncType = 7;
    s.EncType = 6;
    s.KeySize = 32;
    s.BlockSize = 8;
    s.DecFileOutputType = 2;
    s.DecFileOutputPath = "D:\\out put";
    s.DecFileOutputPathW = u"D:\\out put\\한국어";  // no ANSI form: the wide key carries it
    s.AutoCreateFolder = 0;
    s.DoubleCreateFolder = 0;
    s.SuperscriptionConfirm = 0;
    s.NewUpDataFileConfirm = 1;
    s.IsOpenPassword = 1;
    s.IsOpenPasswordUseEnc = 1;
    s.AppOpenPassword = "p@ss word";
    s.Comment = "\x93\xfa\x96\x7b\x8c\xea";  // 日本語
    s.CommentW = u"日本語 \U0001F600 コメント";
    s.DoubleClickDec = 1;
    s.ShortCutEncryption = 2;
    s.ShortCutDecryption = 3;
    s.ContextEncryption = 4;
    // A negative value checks that signs survive the text form.
    s.ContextDecryption = -5;
    s.EncodeVertion = 1;
    return s;
}

// An empty subclass gives these tests their own fixture name over the shared folder helpers.
class SettingsFileTest : public SettingsFileFixture {};

TEST_F(SettingsFileTest, DefaultRecordIsWrittenByteForByte) {
    Save(Path(), CSettings());
    const std::string raw = ReadRaw();
    // The file must be a whole number of AES blocks and must decrypt to exactly the default text
    // plus zero padding. The header line is 31 bytes with its CRLF, and the raw file must not
    // start with it.
    EXPECT_EQ(raw.size() % 16, 0u);
    EXPECT_EQ(DecryptFile(), Padded(kDefaultText));
    EXPECT_NE(raw.substr(0, 31), kDefaultText.substr(0, 31));  // nothing is stored in the clear
}

// Every field is changed, so the equality check catches any field that is written under one key
// and read under another.
TEST_F(SettingsFileTest, EveryFieldRoundTrips) {
    const CSettings saved = AllFieldsChanged();
    Save(Path(), saved);
    EXPECT_EQ(ReadRaw().size() % 16, 0u);
    CSettings loaded;
    Load(Path(), loaded);
    EXPECT_EQ(loaded, saved);

    const std::string text = DecryptFile();
    // Wide keys come last in their sections, as UTF-8.
    EXPECT_NE(text.find("EncodeVertion=1\r\nEncFileOutputPathW=C:\\\xe6\x9a\x97\xe5\x8f\xb7\r\n\r\n[DECRYPTION]"),
              std::string::npos);
    // The ANSI comment keeps its code page bytes, while its wide partner, right after it, is
    // stored as UTF-8.
    EXPECT_NE(text.find("Comment=\x93\xfa\x96\x7b\x8c\xea\r\nCommentW=\xe6\x97\xa5"), std::string::npos);
}

// Only the first equals sign splits a line, so later ones stay in the value, as does one at the
// very start of a value.
TEST_F(SettingsFileTest, ValuesContainingEqualsSignsRoundTrip) {
    CSettings saved;
    saved.IsOpenPassword = 1;
    saved.AppOpenPassword = "a=b";
    saved.Comment = "x==y=";
    saved.CommentW = u"=start";
    saved.EncFileOutputPath = "C:\\a=b";
    saved.EncFileOutputPathW = u"C:\\a=b";
    Save(Path(), saved);
    CSettings loaded;
    Load(Path(), loaded);
    EXPECT_EQ(loaded, saved);
    EXPECT_EQ(loaded.AppOpenPassword, "a=b");
}

TEST_F(SettingsFileTest, SavingAgainReplacesALongerFile) {
    CSettings longer = AllFieldsChanged();
    longer.Comment = std::string(3000, 'c');
    Save(Path(), longer);
    const size_t longSize = ReadRaw().size();
    Save(Path(), CSettings());
    // The second save truncates the file, so none of the longer file's old bytes follow the new
    // text.
    EXPECT_LT(ReadRaw().size(), longSize);
    EXPECT_EQ(DecryptFile(), Padded(kDefaultText));
    // The record starts full of non-default values, so fields that Load leaves alone stay visible.
    CSettings loaded = AllFieldsChanged();
    Load(Path(), loaded);
    // Absent keys keep what the record had; the rest are the defaults from the file.
    CSettings expected;
    expected.EncFileOutputPath = loaded.EncFileOutputPath;
    expected.EncFileOutputPathW = loaded.EncFileOutputPathW;
    expected.DecFileOutputPath = loaded.DecFileOutputPath;
    expected.DecFileOutputPathW = loaded.DecFileOutputPathW;
    expected.AppOpenPassword = loaded.AppOpenPassword;
    expected.Comment = loaded.Comment;
    expected.CommentW = loaded.CommentW;
    EXPECT_EQ(loaded, expected);
    // Checks one kept text directly, so the comparison above cannot pass merely because both sides
    // hold defaults.
    EXPECT_EQ(loaded.AppOpenPassword, "p@ss word");
}

// A wrong last header byte, a missing line break, a truncated header, a missing header and a wrong
// key each make Load throw CFormatError and leave the record untouched. Under another key the text
// decrypts to bytes without the header.
TEST_F(SettingsFileTest, FileThatIsNotASettingsTextIsRefusedWhole) {
    const uint8_t otherKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const std::string body = "[ENCRYPTION]\r\nEncFileOutputType=1\r\n\r\n";
    struct Case {
        const char* name;
        std::string plaintext;
        const uint8_t* key;
    } const cases[] = {
        {"last header byte differs", "sltd000000000-Setting-2345896\r\n" + body, SettingsFileFixture::kKey},
        {"header without its line break", "sltd000000000-Setting-2345895" + body, SettingsFileFixture::kKey},
        {"header cut short", "sltd000000000-Setting", SettingsFileFixture::kKey},
        {"no header", body, SettingsFileFixture::kKey},
        {"another key", kDefaultText + body, otherKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteEncrypted(c.plaintext, c.key);
        CSettings settings = AllFieldsChanged();
        EXPECT_THROW(Load(Path(), settings), SettingsFile::CFormatError);
        EXPECT_EQ(settings, AllFieldsChanged());
    }
    // An empty file is refused the same way and also leaves the record unchanged.
    WriteRaw("");
    CSettings settings;
    EXPECT_THROW(Load(Path(), settings), SettingsFile::CFormatError);
    EXPECT_EQ(settings, CSettings());
}

// Sections and keys may come in any order. Unknown keys and sections, lines without an equals
// sign, and keys placed under the wrong section are skipped, and the defaults stay.
TEST_F(SettingsFileTest, LoadsKeysInAnyOrderAndIgnoresUnknownOnes) {
    WriteEncrypted(std::string(SettingsFile::kHeaderLine) +
                   "[RELATION]\r\n"
                   "ContextDecryption=1\r\n"
                   "Unknown=5\r\n"
                   "[APPLICATION]\r\n"
                   "AppOpenPassword=secret=1\r\n"
                   "IsOpenPassword=  -12abc\r\n"
                   "IsOpenPasswordUseEnc=+7\r\n"
                   "EncFileOutputType=1\r\n"  // belongs to ENCRYPTION: ignored here
                   "[UNKNOWN]\r\n"
                   "Comment=elsewhere\r\n"
                   "[DECRYPTION]\r\n"
                   "SuperscriptionConfirm=x9\r\n"
                   "AutoCreateFolder=99999999999\r\n"
                   "DoubleCreateFolder=-99999999999\r\n"
                   "noise line\r\n"
                   "[ENCRYPTION]\r\n"
                   "KeySize=32\r\n"
                   "EncFileOutputPathW=C:\\\xe3\x81\x82\r\n");
    CSettings loaded;
    Load(Path(), loaded);
    CSettings expected;
    expected.ContextDecryption = 1;
    expected.AppOpenPassword = "secret=1";
    // Numbers are read leniently: leading spaces are skipped, a sign is taken, and reading stops
    // at the first non-digit, so "  -12abc" gives -12. A value such as x9, which starts with no
    // digit, gives 0.
    expected.IsOpenPassword = -12;
    expected.IsOpenPasswordUseEnc = 7;
    expected.SuperscriptionConfirm = 0;
    // 99999999999 is past the int range and clamps to 2147483647. Its negative clamps to
    // -2147483648, written as -2147483647 - 1 because 2147483648 does not fit in an int.
    expected.AutoCreateFolder = 2147483647;
    expected.DoubleCreateFolder = -2147483647 - 1;
    expected.KeySize = 32;
    expected.EncFileOutputPathW = u"C:\\あ";
    EXPECT_EQ(loaded, expected);
}

// Without a wide key, the wide field is converted from the ANSI value in code page 932. If that
// conversion fails, or a wide value is not valid UTF-8, the wide field keeps what it held before,
// while the ANSI field is still set.
TEST_F(SettingsFileTest, WideFieldsFallBackOnTheirAnsiPartner) {
    WriteEncrypted(std::string(SettingsFile::kHeaderLine) +
                   "[ENCRYPTION]\r\n"
                   "EncFileOutputPath=C:\\\x88\xc3\x8d\x86\r\n"  // no W key: converted from code page 932
                   "[DECRYPTION]\r\n"
                   "DecFileOutputPath=D:\\\x88\r\n"              // cut double-byte character: refused
                   "[APPLICATION]\r\n"
                   "Comment=ansi\r\n"
                   "CommentW=bad \xff\xfe utf-8\r\n");           // invalid UTF-8: refused
    CSettings loaded;
    loaded.DecFileOutputPathW = u"kept";
    loaded.CommentW = u"kept too";
    Load(Path(), loaded);
    EXPECT_EQ(loaded.EncFileOutputPath, "C:\\\x88\xc3\x8d\x86");
    EXPECT_EQ(loaded.EncFileOutputPathW, u"C:\\暗号");
    EXPECT_EQ(loaded.DecFileOutputPath, "D:\\\x88");
    EXPECT_EQ(loaded.DecFileOutputPathW, u"kept");
    EXPECT_EQ(loaded.Comment, "ansi");
    EXPECT_EQ(loaded.CommentW, u"kept too");
}

// Load of a missing file and Save into a missing folder throw CFileException carrying the OS
// error. Here that is 2 and 3, the numbers Windows uses for a file not found and a path not found.
// The failed Load leaves the record as it was.
TEST_F(SettingsFileTest, FileSystemFailuresArriveAsFileExceptions) {
    CSettings settings = AllFieldsChanged();
    try {
        Load(Path("missing.dat"), settings);
        FAIL() << "a missing file loaded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, 2);
        // The exception names the path that failed, exactly as it was passed to Load.
        EXPECT_EQ(e.m_strFileName, Path("missing.dat"));
    }
    EXPECT_EQ(settings, AllFieldsChanged());

    const std::u16string inMissingFolder = (FilePath("no folder") / "Vaultrix2.dat").u16string();
    try {
        Save(inMissingFolder, settings);
        FAIL() << "saved into a missing folder";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_lOsError, 3);
    }
}

}  // namespace
