#include <gtest/gtest.h>

#include <string>

#include "platform/path_root.h"
#include "platform/path_separator.h"

namespace {

// The cases are written with '/' and '\' as the platform's separator; on POSIX a backslash is
// an ordinary character, so the same text is written with '/' there.
std::u16string WithSeparators(std::u16string text) {
    for (char16_t& c : text) {
        if (c == u'\\') c = Platform::kPathSeparator;
    }
    return text;
}

TEST(PathRoot, FindsDriveLettersUncNamesAndSeparatorRuns) {
    struct Case {
        std::u16string path;
        std::u16string root;
        bool rootOnly;
    } const cases[] = {
        {u"", u"", false},
        {u"C:", u"C:", true},
        {u"c:\\", u"c:\\", true},
        {u"C:\\dir\\file", u"C:\\", false},
        {u"C:dir", u"C:", false},             // drive-relative
        {u"C:\\\\", u"C:\\", false},
        {u"1:\\dir", u"", false},             // no drive letter
        {u"\\\\server\\share", u"\\\\server\\share", true},
        {u"\\\\server\\share\\", u"\\\\server\\share\\", true},
        {u"\\\\server\\share\\dir", u"\\\\server\\share\\", false},
        {u"\\\\server\\share\\\\", u"\\\\server\\share\\", false},
        {u"\\\\server", u"\\\\", false},      // a server without a share
        {u"\\\\server\\", u"\\\\", false},
        {u"\\\\\\share", u"\\\\\\", false},   // an empty server name
        {u"\\", u"\\", true},
        {u"\\\\", u"\\\\", true},
        {u"\\dir", u"\\", false},
        {u"dir\\file", u"", false},
    };
    for (const Case& c : cases) {
        const std::u16string path = WithSeparators(c.path);
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        EXPECT_EQ(Platform::PathRoot(path), WithSeparators(c.root));
        EXPECT_EQ(Platform::IsRootOnly(path), c.rootOnly);
    }
}

}  // namespace
