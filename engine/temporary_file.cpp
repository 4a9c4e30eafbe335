#include "engine/temporary_file.h"

#include <array>
#include <cstdint>

#include "platform/attribute_data.h"
#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/file_system.h"
#include "engine/oz_file_error.h"
#include "platform/os_error.h"
#include "platform/secure_random.h"

namespace SLTDLibV2 {
namespace {

constexpr int kNameAttempts = 16;

// ".~" and 12 hexadecimal digits from the secure source; empty if the source failed.
std::u16string RandomSuffix() {
    std::array<uint8_t, 6> bytes{};
    if (!Platform::FillSecureRandom(bytes.data(), bytes.size())) return {};
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string suffix = u".~";
    for (const uint8_t b : bytes) {
        suffix += kHex[b >> 4];
        suffix += kHex[b & 0xF];
    }
    return suffix;
}

// True when nothing of that name exists (a failure other than "not found" counts as taken).
bool IsFreeName(const std::u16string& path) {
    AttributeData ignored;
    if (MFCEx::TryGetAttributeData(path, ignored)) return false;
    const uint32_t error = Platform::LastOsError();
    return error == Platform::WinError::kFileNotFound || error == Platform::WinError::kPathNotFound;
}

}  // namespace

TemporaryFile::TemporaryFile(std::u16string target, MFCEx::MoveSync sync) : m_target(std::move(target)), m_sync(sync) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::u16string suffix = RandomSuffix();
        if (suffix.empty()) break;
        if (IsFreeName(m_target + suffix)) {
            m_path = m_target + suffix;
            return;
        }
    }
    throw UOZFile::InternalError;
}

void TemporaryFile::Open(MFCEx::CFileW& file) {
    using MFCEx::CFileW;
    MFCEx::CFileExceptionW error;
    if (!file.Open(m_path, CFileW::modeCreateNew | CFileW::modeReadWrite | CFileW::shareDenyWrite, &error)) {
        error.m_strFileName = m_target;
        throw error;
    }
    file.ReportAs(m_target);
}

TemporaryFile::~TemporaryFile() {
    if (!m_committed) MFCEx::RemoveFile(m_path);
}

void TemporaryFile::CommitOver() {
    MFCEx::MoveReplacing(m_path, m_target, m_sync);
    m_committed = true;
}

void TemporaryFile::CommitNew() {
    MFCEx::MoveWithoutReplacing(m_path, m_target, m_sync);
    m_committed = true;
}

void TemporaryFile::Commit(ExistingTarget rule) {
    if (rule == ExistingTarget::kKeep) {
        CommitNew();
    } else {
        CommitOver();
    }
}

}  // namespace SLTDLibV2
