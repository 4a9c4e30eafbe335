#pragma once
// What the legacy engine brings to the shared engine boundary: 8-bit text in the ANSI code
// page, its job record and notifier, its ANSI file class, and its way of turning failures
// into result pairs (they name the container).
#include <cstdint>
#include <string>

#include "legacy/ansi_file.h"
#include "legacy/legacy_job_command.h"
#include "legacy/legacy_notifier.h"
#include "legacy/legacy_result.h"

namespace SLTDLibV1 {

struct LegacyEngineRules {
    using Char = char;
    using Text = std::string;
    using JobRecord = CLegacyJobRecord;
    using Notifier = LegacyNotifier;
    using JobEndRecord = LegacyJobEndRecord;
    using File = CAnsiFile;

    static constexpr uint32_t kEncryptEnd = LegacyNotify::kEncryptEnd;
    static constexpr uint32_t kDecryptEnd = LegacyNotify::kDecryptEnd;
    static constexpr uint32_t kHandleTag = 0x31485856;  // "VXH1"

    // Deliberately unlike the current engine: a refusal's result text is the container
    // path, and CloseContainer answers a handle it refuses with -1.
    static constexpr bool kRefusalsNameTheContainer = true;
    static constexpr int32_t kInvalidHandleCloseReturn = -1;

    static bool IsEncrypt(const CLegacyJobRecord& job) { return job.m_command == LegacyCommand::kEncrypt; }
    static LegacyResult JobFailure(const std::string& containerPath) { return LegacyResultOfCurrentException(containerPath); }
    static LegacyResult QueryFailure(const std::string& containerPath) { return LegacyResultOfCurrentException(containerPath); }
    // Whole characters only, so a double-byte character is never cut in half: a buffer of
    // non-zero size is zero-filled and receives what fits in size - 1 bytes; returns the
    // text's length + 1, or 0 for an empty text (the buffer left alone).
    static uint32_t CopyTextOut(const std::string& text, char* buffer, uint32_t size);
    static bool IsFolder(const std::string& path);
    static void OpenForReading(CAnsiFile& file, const std::string& path) { file.Open(path, CAnsiFile::kOpenRead); }
};

}  // namespace SLTDLibV1
