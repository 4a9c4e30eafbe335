/*
 * Tests Platform::DecodeOpenFlags, which turns open-mode bits into a FileOpenRequest of access,
 * sharing, disposition, inheritance, owner-only and regular-only fields. For bits that name no
 * mode it returns an empty optional. Each expected request is built field by field, and the whole
 * request is compared against the decoded one.
 */
#include <gtest/gtest.h>

#include "platform/file_open_flags.h"

namespace {

using namespace Platform::FileOpenFlag;
using Platform::FileOpenRequest;
using Disposition = FileOpenRequest::Disposition;

// regularOnly defaults to false and ownerOnly keeps the request's default, so most cases leave
// them unset.
FileOpenRequest Request(bool read, bool write, bool shareRead, bool shareWrite, Disposition disposition, bool inheritable,
                        bool regularOnly = false) {
    FileOpenRequest request;
    request.read = read;
    request.write = write;
    request.shareRead = shareRead;
    request.shareWrite = shareWrite;
    request.disposition = disposition;
    request.inheritable = inheritable;
    request.regularOnly = regularOnly;
    return request;
}

TEST(FileOpenFlags, DecodeIntoTheSystemRequest) {
    struct Case {
        const char* label;
        uint32_t flags;
        FileOpenRequest expected;
    } const cases[] = {
        {"read, compatible sharing", kModeRead, Request(true, false, false, false, Disposition::OpenExisting, true)},
        {"source read 0x20", kModeRead | kShareDenyWrite, Request(true, false, true, false, Disposition::OpenExisting, true)},
        {"container write 0x1022", kModeCreate | kModeReadWrite | kShareDenyWrite,
         Request(true, true, true, false, Disposition::CreateAlways, true)},
        {"write, exclusive", kModeWrite | kShareExclusive, Request(false, true, false, false, Disposition::OpenExisting, true)},
        {"deny read", kModeRead | kShareDenyRead, Request(true, false, false, true, Disposition::OpenExisting, true)},
        {"deny none, no inherit", kModeRead | kShareDenyNone | kModeNoInherit,
         Request(true, false, true, true, Disposition::OpenExisting, false)},
        {"create without truncation", kModeWrite | kModeCreate | kModeNoTruncate,
         Request(false, true, false, false, Disposition::OpenAlways, true)},
        {"no truncation alone opens", kModeWrite | kModeNoTruncate, Request(false, true, false, false, Disposition::OpenExisting, true)},
        {"create new wins over create", kModeWrite | kModeCreate | kModeNoTruncate | kModeCreateNew,
         Request(false, true, false, false, Disposition::CreateNew, true)},
        {"owner only", kModeReadWrite | kModeCreate | kModeOwnerOnly, [] {
             // The lambda lets this case differ from the plain create request only in ownerOnly.
             FileOpenRequest r = Request(true, true, false, false, Disposition::CreateAlways, true);
             r.ownerOnly = true;
             return r;
         }()},
        {"source read, regular files only", kModeRead | kShareDenyWrite | kModeRegularOnly,
         Request(true, false, true, false, Disposition::OpenExisting, true, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto request = Platform::DecodeOpenFlags(c.flags);
        ASSERT_TRUE(request.has_value());
        // The comparison covers every request field, so a stray share or inherit bit fails the
        // case.
        EXPECT_EQ(*request, c.expected);
    }
}

TEST(FileOpenFlags, RefuseBitsThatNameNoMode) {
    // Each value must give an empty optional rather than a partial request. The hex output names
    // the value that failed.
    for (const uint32_t flags : {0x3u, 0x50u, 0x60u, 0x70u, 0x1073u}) {
        EXPECT_FALSE(Platform::DecodeOpenFlags(flags).has_value()) << std::hex << flags;
    }
}

}  // namespace
