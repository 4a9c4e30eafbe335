#pragma once
// What the current engine brings to the shared engine boundary: UTF-16 text, its job record
// and notifier, the wide file layer, and its way of turning failures into result pairs.
#include <cstdint>
#include <string>

#include "engine/engine_result.h"
#include "engine/job_command.h"
#include "engine/job_notifier.h"
#include "engine/mfcex/file.h"
#include "engine/progress_records.h"

namespace SLTDLibV2 {

struct CurrentEngineRules {
    using Char = char16_t;
    using Text = std::u16string;
    using JobRecord = CJobRecord;
    using Notifier = JobNotifier;
    using JobEndRecord = SLTDLibV2::JobEndRecord;
    using File = MFCEx::CFileW;

    static constexpr uint32_t kEncryptEnd = Notify::kEncryptEnd;
    static constexpr uint32_t kDecryptEnd = Notify::kDecryptEnd;
    static constexpr uint32_t kHandleTag = 0x32485856;  // "VXH2"

    // Deliberately unlike the legacy engine: a refusal here leaves the result text empty,
    // and CloseContainer answers a handle it refuses with 0 (the result pair tells).
    static constexpr bool kRefusalsNameTheContainer = false;
    static constexpr int32_t kInvalidHandleCloseReturn = 0;

    static bool IsEncrypt(const CJobRecord& job) { return job.m_command == JobCommand::kEncrypt; }
    // A job's failure does not name the container; a file exception names its own file.
    static EngineResult JobFailure(const std::u16string&) { return ResultOfCurrentException(); }
    // As a job's, except that a file exception without a path of its own (a read) names the
    // container.
    static EngineResult QueryFailure(const std::u16string& containerPath);
    static uint32_t CopyTextOut(const std::u16string& text, char16_t* buffer, uint32_t bufferBytes);
    static bool IsFolder(const std::u16string& path);
    static void OpenForReading(MFCEx::CFileW& file, const std::u16string& path);
};

}  // namespace SLTDLibV2
