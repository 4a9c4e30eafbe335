/*
 * Keeps a work file for a target path. Open tries for a file without a name and otherwise creates
 * one under a free temporary name beside the target. A commit links or moves that file onto the
 * target, replacing what is there or not. m_named and m_committed tell the destructor whether a
 * named leftover must be removed.
 */
#include "engine/temporary_file.h"

#include <cstdint>

#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/unnamed_file.h"
#include "engine/oz_file_error.h"
#include "engine/temporary_name.h"
#include "platform/attribute_data.h"
#include "platform/os_error.h"

namespace SLTDLibV2 {
namespace {

constexpr int kNameAttempts = 16;

// True when nothing of that name exists (a failure other than "not found" counts as taken).
bool IsFreeName(const std::u16string& path) {
    AttributeData ignored;
    if (MFCEx::TryGetAttributeData(path, ignored)) return false;
    const uint32_t error = Platform::LastOsError();
    return error == Platform::WinError::kFileNotFound || error == Platform::WinError::kPathNotFound;
}

}  // namespace

TemporaryFile::TemporaryFile(std::u16string target, MFCEx::MoveSync sync) : m_target(std::move(target)), m_sync(sync) {}

const std::u16string& TemporaryFile::NamedPath() {
    if (!m_path.empty()) return m_path;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const std::u16string suffix = NewTemporarySuffix();
        // An empty suffix means the random source failed: the search stops at once and ends in
        // InternalError.
        if (suffix.empty()) break;
        // A name taken between this check and the modeCreateNew open makes that open fail instead
        // of reusing the file.
        if (IsFreeName(m_target + suffix)) {
            m_path = m_target + suffix;
            return m_path;
        }
    }
    throw UOZFile::InternalError;
}

void TemporaryFile::Open(MFCEx::CFileW& file, bool ownerOnly) {
    using MFCEx::CFileW;
    m_unnamed = MFCEx::OpenUnnamedFile(m_target, file, ownerOnly);
    // A non-negative descriptor means a file without a name was made, so no temporary name is
    // chosen yet.
    if (m_unnamed >= 0) return;
    MFCEx::CFileExceptionW error;
    if (!file.Open(NamedPath(), CFileW::modeCreateNew | CFileW::modeReadWrite | CFileW::shareDenyWrite |
                                   (ownerOnly ? CFileW::modeOwnerOnly : 0u),
                   &error)) {
        error.m_strFileName = m_target;
        throw error;
    }
    m_named = true;
    file.ReportAs(m_target);
}

TemporaryFile::~TemporaryFile() {
    if (m_unnamed >= 0) MFCEx::CloseUnnamedFile(m_unnamed);
    if (m_named && !m_committed) MFCEx::RemoveFile(m_path);
}

void TemporaryFile::CommitOver() {
    // A file without a name gets the temporary one first: only a rename replaces in one step.
    if (m_unnamed >= 0 && !m_named) {
        // This link uses lazy sync because the MoveReplacing that follows applies m_sync.
        MFCEx::LinkUnnamedFile(m_unnamed, NamedPath(), m_target, MFCEx::MoveSync::kLazy);
        m_named = true;
    }
    MFCEx::MoveReplacing(m_path, m_target, m_sync);
    m_committed = true;
}

void TemporaryFile::CommitNew() {
    if (m_unnamed >= 0 && !m_named) {
        // With nothing to replace, the file without a name gets the target's name directly, with
        // the job's sync setting.
        MFCEx::LinkUnnamedFile(m_unnamed, m_target, m_target, m_sync);
        m_committed = true;
        return;
    }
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
