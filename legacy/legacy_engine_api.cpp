/*
 * Gives the legacy engine its plain functions by forwarding to the shared boundary built from
 * LegacyEngineRules. The job functions hand the boundary one encrypt and one extract pipeline, and
 * the boundary picks between them by the job's command. The container queries run their work in a
 * lambda under RunQuery or OnHandle: anything the lambda throws becomes the stored result pair,
 * and the query returns the failure value passed beside it. Queries that need the chunk directory
 * get it through ReadOpenedDirectory, which refuses versions other than kVersion before parsing.
 */
#include "legacy/legacy_engine_api.h"

#include <cstring>
#include <string>

#include "engine/key_wrap.h"
#include "legacy/ansi_file.h"
#include "legacy/ansi_file_find.h"
#include "legacy/legacy_container.h"
#include "legacy/legacy_engine.h"
#include "legacy/legacy_format.h"
#include "legacy/legacy_pipelines.h"

namespace SLTDLibV1 {

using namespace LegacyFormat;
using SLTDLibV2::CEngineRefusal;
namespace EngineCode = SLTDLibV2::EngineCode;

namespace {

// The engine's own number, reported by EngineVersion; it is not the container format version
// kVersion that the queries check.
constexpr uint16_t kEngineVersion = 100;

// A null path becomes the empty string, because building a std::string from a null pointer is
// undefined.
std::string PathOrEmpty(const char* path) { return path != nullptr ? path : ""; }

// The directory of an opened legacy container; other versions are refused.
LegacyDirectory ReadOpenedDirectory(LegacyQueries::Opened& opened) {
    // OpenContainer accepts any version, so each directory query must refuse a handle whose
    // container is not version 1 (kBadVersion, reported as (1,2)).
    if (opened.version != kVersion) throw CEngineRefusal{EngineCode::kBadVersion};
    CAnsiFileSource source(opened.file);
    return ReadLegacyDirectory(source, opened.file.GetLength());
}

}  // namespace

// WalkLegacyInputs lists folders through CAnsiFileFind, so this selection must come before any job
// runs.
void EngineInitialize() { SelectFinderKind(SystemFinderKind()); }

uint16_t EngineVersion() { return kEngineVersion; }

bool IsJobRunning() { return LegacyEngine::IsJobRunning(); }

bool SetNotifyWindow(void* window, uint32_t message) { return LegacyEngine::SetNotifyWindow(window, message); }

void SetNotifyCallback(SLTDLibV2::NotifyCallback callback, void* context, uint32_t message) {
    LegacyEngine::SetNotifyCallback(callback, context, message);
}

int32_t ClearNotifyWindow() { return LegacyEngine::ClearNotifyWindow(); }

int32_t RunJob(const char* command) {
    // Encrypt commands go to the first pipeline and extract commands to the second.
    return LegacyEngine::RunJob(command, &RunLegacyEncryptPipeline, &RunLegacyDecryptPipeline);
}

int32_t RunJobKeepingExisting(const char* command) {
    // Only the encryption pipeline differs from RunJob; extraction is the same.
    return LegacyEngine::RunJob(command, &RunLegacyEncryptPipelineKeepingExisting, &RunLegacyDecryptPipeline);
}

void GetLastResult(int32_t result[2]) { LegacyEngine::GetLastResult(result); }

uint32_t GetLastResultText(char* buffer, uint32_t size) { return LegacyEngine::GetLastResultText(buffer, size); }

int32_t ProbeContainer(const char* path) {
    const std::string p = PathOrEmpty(path);
    // The path is passed so that a refusal's result text can name it, and 0 is what the query
    // returns on failure.
    return LegacyQueries::RunQuery(p, 0, [&] {
        CAnsiFile file;
        LegacyQueries::OpenForQuery(file, p);
        // The magic without room for a version counts as another version here.
        if (LegacyQueries::RequireMagic(file) != kVersion) throw CEngineRefusal{EngineCode::kBadVersion};
        return 1;
    });
}

LegacyContainerHandle OpenContainer(const char* path) { return LegacyQueries::OpenContainer(PathOrEmpty(path)); }

int32_t CloseContainer(LegacyContainerHandle handle) { return LegacyQueries::CloseContainer(handle); }

int32_t CheckContainerCipher(LegacyContainerHandle handle) {
    return LegacyQueries::OnHandle(handle, 0, [](LegacyQueries::Opened& opened) {
        const LegacyDirectory directory = ReadOpenedDirectory(opened);
        // A missing cipher chunk and a cipher other than the legacy AES-CBC one are both reported
        // as a wrong version.
        if (!directory.cipher || !IsLegacyCipher(SLTDLibV2::ParseCipherChunkPayload(directory.cipher->payload))) {
            throw CEngineRefusal{EngineCode::kBadVersion};
        }
        return 1;
    });
}

uint32_t GetContainerComment(LegacyContainerHandle handle, char* buffer, uint32_t size) {
    return LegacyQueries::OnHandle(handle, uint32_t{0}, [&](LegacyQueries::Opened& opened) {
        const LegacyDirectory directory = ReadOpenedDirectory(opened);
        // With no comment chunk, 0 is returned and the buffer is left alone, as CopyTextOut does
        // for an empty text.
        if (!directory.comment) return uint32_t{0};
        const std::vector<uint8_t>& payload = directory.comment->payload;
        // The text up to a zero byte, should one be stored.
        std::string text(payload.begin(), payload.end());
        // For example, a payload of "ab", a zero byte and then "cd" gives the text "ab".
        text.resize(std::strlen(text.c_str()));
        return LegacyEngineRules::CopyTextOut(text, buffer, size);
    });
}

int32_t CheckPassword(LegacyContainerHandle handle, const char* password) {
    return LegacyQueries::OnHandle(handle, 0, [&](LegacyQueries::Opened& opened) {
        const LegacyDirectory directory = ReadOpenedDirectory(opened);
        if (!directory.cipher) throw CEngineRefusal{EngineCode::kBadVersion};
        const CipherChunk cipher = SLTDLibV2::ParseCipherChunkPayload(directory.cipher->payload);
        // A null password is treated as the empty one.
        const SecureBuffer key = LegacyPasswordKey(password != nullptr ? password : "");
        // A failed unwrap is the only sign of a wrong password, and it is reported as (1,6).
        if (!SLTDLibV2::UnwrapDataKey(cipher.wrappedKey, cipher.keyLength, {key.data(), key.size()})) {
            throw CEngineRefusal{EngineCode::kWrongPassword};
        }
        return 1;
    });
}

}  // namespace SLTDLibV1
