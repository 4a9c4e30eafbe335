/*
 * Decodes the framework's open flags in three steps (access bits, share bits, then the creation
 * bits) and reads the remaining flags as plain booleans; an access or share value outside the
 * known ones yields nullopt.
 */
#include "platform/file_open_flags.h"

namespace Platform {

std::optional<FileOpenRequest> DecodeOpenFlags(uint32_t flags) {
    using namespace FileOpenFlag;
    FileOpenRequest request;
    switch (flags & 0x3u) {
        case kModeRead: request.read = true; break;
        case kModeWrite: request.write = true; break;
        case kModeReadWrite: request.read = request.write = true; break;
        default: return std::nullopt;
    }
    switch (flags & 0x70u) {
        case kShareCompat:
        case kShareExclusive: break;
        case kShareDenyWrite: request.shareRead = true; break;
        case kShareDenyRead: request.shareWrite = true; break;
        case kShareDenyNone: request.shareRead = request.shareWrite = true; break;
        default: return std::nullopt;
    }
    using Disposition = FileOpenRequest::Disposition;
    // kModeCreateNew is tested first, so it wins over kModeCreate; for example 0x1000|0x2000 gives
    // OpenAlways, and with no creation bit the request stays OpenExisting.
    if (flags & kModeCreateNew) {
        request.disposition = Disposition::CreateNew;
    } else if (flags & kModeCreate) {
        request.disposition = (flags & kModeNoTruncate) ? Disposition::OpenAlways : Disposition::CreateAlways;
    }
    request.inheritable = (flags & kModeNoInherit) == 0;
    request.ownerOnly = (flags & kModeOwnerOnly) != 0;
    request.regularOnly = (flags & kModeRegularOnly) != 0;
    return request;
}

}  // namespace Platform
