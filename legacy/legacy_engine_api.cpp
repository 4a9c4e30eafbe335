#include "legacy/legacy_engine_api.h"

#include <cstring>
#include <memory>
#include <string>

#include "engine/container_header.h"
#include "engine/key_wrap.h"
#include "engine/mfcex/file_system.h"
#include "legacy/ansi_file.h"
#include "legacy/ansi_file_find.h"
#include "legacy/ansi_text.h"
#include "legacy/legacy_container.h"
#include "legacy/legacy_engine_state.h"
#include "legacy/legacy_format.h"
#include "legacy/legacy_pipelines.h"
#include "legacy/legacy_result.h"
#include "platform/os_error.h"

namespace SLTDLibV1 {

using namespace LegacyFormat;

namespace {

constexpr uint16_t kEngineVersion = 100;

CLegacyEngineState& State() { return CLegacyEngineState::Instance(); }

void Store(const LegacyResult& result) { State().StoreResult(result.kind, result.code, result.text); }

// Clears the busy flag however the job ends.
class BusyScope {
public:
    BusyScope() = default;
    ~BusyScope() { State().EndJob(); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

int32_t ReturnValueFor(const LegacyResult& result) {
    switch (result.kind) {
        case LegacyResultKind::kSuccess: return 0;
        case LegacyResultKind::kEngine: return result.code;
        default: return -1;
    }
}

// Hands an 8-bit text out by the rule of GetLastResultText; whole characters only, so a
// double-byte character is never cut in half.
uint32_t CopyAnsiTextOut(const std::string& text, char* buffer, uint32_t size) {
    if (text.empty()) return 0;
    if (buffer != nullptr && size != 0) {
        std::memset(buffer, 0, size);
        size_t fits = 0;
        for (size_t pos = 0; pos < text.size();) {
            const size_t next = pos + AnsiCharLength(text, pos);
            if (next > size - 1) break;
            fits = next;
            pos = next;
        }
        std::memcpy(buffer, text.data(), fits);
    }
    return static_cast<uint32_t>(text.size() + 1);
}

// What OpenContainer hands out.
struct OpenedContainer {
    CAnsiFile file;
    std::string path;
    uint32_t version = 0;
};

// A query's answer other than success, stored as (1, code) with the container's path.
struct QueryRefusal {
    int32_t code;
};

// Runs a query body and stores its result: (0,0) on success; a refusal, a damaged
// directory (as another version: the queries have no code of their own for it) or a
// file-system failure otherwise.
template <typename T, typename Body>
T RunQuery(const std::string& path, T failed, Body body) {
    try {
        const T value = body();
        State().StoreResult(LegacyResultKind::kSuccess, 0);
        return value;
    } catch (QueryRefusal refusal) {
        State().StoreResult(LegacyResultKind::kEngine, refusal.code, path);
    } catch (UOZFile::_tagEroor) {
        State().StoreResult(LegacyResultKind::kEngine, LegacyCode::kBadVersion, path);
    } catch (...) {
        Store(LegacyResultOfCurrentException(path));
    }
    return failed;
}

// Opens the file for reading, others may read but not write. A folder is not a container.
void OpenForQuery(CAnsiFile& file, const std::string& path) {
    if (SLTDLibV2::MFCEx::IsDirectory(WidePath(path))) throw QueryRefusal{LegacyCode::kNotContainer};
    file.Open(path, CAnsiFile::kOpenRead);
}

// True for a legacy container; files without the magic are refused. A file that holds the
// magic but is too short for a version counts as another version.
bool RequireMagic(CAnsiFile& file) {
    uint8_t header[kHeaderSize] = {};
    const size_t got = file.ReadAt(0, header, sizeof header);
    if (!SLTDLibV2::HasMagic(header, got)) throw QueryRefusal{LegacyCode::kNotContainer};
    return ClassifyLegacyHeader(header, got) == LegacyHeaderKind::Legacy;
}

OpenedContainer* Opened(LegacyContainerHandle handle) { return static_cast<OpenedContainer*>(handle); }

std::string PathOf(LegacyContainerHandle handle) { return handle == nullptr ? std::string() : Opened(handle)->path; }

// The directory of an opened legacy container; other versions are refused.
LegacyDirectory ReadOpenedDirectory(LegacyContainerHandle handle) {
    if (handle == nullptr) throw QueryRefusal{LegacyCode::kNoOsCode};
    OpenedContainer& opened = *Opened(handle);
    if (opened.version != kVersion) throw QueryRefusal{LegacyCode::kBadVersion};
    CAnsiFileSource source(opened.file);
    return ReadLegacyDirectory(source, opened.file.GetLength());
}

}  // namespace

void EngineInitialize() { SelectFinderKind(SystemFinderKind()); }

uint16_t EngineVersion() { return kEngineVersion; }

bool IsJobRunning() { return State().m_busy.Get(); }

bool SetNotifyWindow(void* window, uint32_t message) {
    const bool isWindow = SLTDLibV2::IsNotifyWindow(window);
    State().m_notifyTarget.Set(isWindow ? SLTDLibV2::NotifyTarget::Window(window) : SLTDLibV2::NotifyTarget{});
    State().m_notifyMessage.Set(isWindow ? message : 0);
    return isWindow;
}

void SetNotifyCallback(SLTDLibV2::NotifyCallback callback, void* context, uint32_t message) {
    State().m_notifyTarget.Set(SLTDLibV2::NotifyTarget::Callback(callback, context));
    State().m_notifyMessage.Set(message);
}

int32_t ClearNotifyWindow() {
    State().m_notifyTarget.Set(SLTDLibV2::NotifyTarget{});
    State().m_notifyMessage.Set(0);
    return 1;
}

int32_t RunJob(const char* command) {
    if (!State().TryBeginJob()) {
        State().StoreResult(LegacyResultKind::kEngine, LegacyCode::kBusy);
        return LegacyCode::kBusy;
    }
    BusyScope busy;
    // A last error left on this thread before the job must not be taken for the job's own.
    Platform::SetLastOsError(0);

    CLegacyJobRecord job;
    try {
        if (!job.Parse(command)) {
            State().StoreResult(LegacyResultKind::kEngine, LegacyCode::kBadCommand);
            return LegacyCode::kBadCommand;
        }
    } catch (...) {
        // Only memory exhaustion can end up here.
        const LegacyResult result = LegacyResultOfCurrentException({});
        Store(result);
        return ReturnValueFor(result);
    }

    LegacyNotifier notifier(State().m_notifyTarget.Get(), State().m_notifyMessage.Get());
    const bool encrypt = job.m_command == LegacyCommand::kEncrypt;
    LegacyResult result;
    try {
        if (encrypt) {
            RunLegacyEncryptPipeline(job, notifier);
        } else {
            RunLegacyDecryptPipeline(job, notifier);
        }
    } catch (...) {
        result = LegacyResultOfCurrentException(job.m_firstPath);
    }
    Store(result);
    const LegacyJobEndRecord end{result.kind == LegacyResultKind::kSuccess ? 1 : 0, job.m_firstPath.c_str()};
    try {
        notifier.JobEnd(encrypt ? LegacyNotify::kEncryptEnd : LegacyNotify::kDecryptEnd, end);
    } catch (...) {
        // The answer to the job-end notification does not matter, and neither does a
        // failure to deliver it: the result is already stored.
    }
    return ReturnValueFor(result);
}

void GetLastResult(int32_t result[2]) {
    if (result == nullptr) return;
    const ResultPair pair = State().m_lastResult.Get();
    result[0] = pair.kind;
    result[1] = pair.code;
}

uint32_t GetLastResultText(char* buffer, uint32_t size) {
    return CopyAnsiTextOut(State().m_lastResultText.Get(), buffer, size);
}

int32_t ProbeContainer(const char* path) {
    const std::string p = path != nullptr ? path : "";
    return RunQuery(p, 0, [&] {
        CAnsiFile file;
        OpenForQuery(file, p);
        if (!RequireMagic(file)) throw QueryRefusal{LegacyCode::kBadVersion};
        return 1;
    });
}

LegacyContainerHandle OpenContainer(const char* path) {
    const std::string p = path != nullptr ? path : "";
    return RunQuery(p, LegacyContainerHandle{nullptr}, [&] {
        auto opened = std::make_unique<OpenedContainer>();
        opened->path = p;
        OpenForQuery(opened->file, p);
        opened->version = RequireMagic(opened->file) ? kVersion : 0;
        return static_cast<LegacyContainerHandle>(opened.release());
    });
}

int32_t CloseContainer(LegacyContainerHandle handle) {
    if (handle == nullptr) {
        State().StoreResult(LegacyResultKind::kEngine, LegacyCode::kNoOsCode);
        return -1;
    }
    // The handle is released whatever happens to the close itself.
    std::unique_ptr<OpenedContainer> opened(Opened(handle));
    RunQuery(opened->path, 0, [&] {
        opened->file.Close();
        return 0;
    });
    return 0;
}

int32_t CheckContainerCipher(LegacyContainerHandle handle) {
    return RunQuery(PathOf(handle), 0, [&] {
        const LegacyDirectory directory = ReadOpenedDirectory(handle);
        if (!directory.cipher || !IsLegacyCipher(SLTDLibV2::ParseCipherChunkPayload(directory.cipher->payload))) {
            throw QueryRefusal{LegacyCode::kBadVersion};
        }
        return 1;
    });
}

uint32_t GetContainerComment(LegacyContainerHandle handle, char* buffer, uint32_t size) {
    return RunQuery(PathOf(handle), uint32_t{0}, [&] {
        const LegacyDirectory directory = ReadOpenedDirectory(handle);
        if (!directory.comment) return uint32_t{0};
        const std::vector<uint8_t>& payload = directory.comment->payload;
        // The text up to a zero byte, should one be stored.
        std::string text(payload.begin(), payload.end());
        text.resize(std::strlen(text.c_str()));
        return CopyAnsiTextOut(text, buffer, size);
    });
}

int32_t CheckPassword(LegacyContainerHandle handle, const char* password) {
    return RunQuery(PathOf(handle), 0, [&] {
        const LegacyDirectory directory = ReadOpenedDirectory(handle);
        if (!directory.cipher) throw QueryRefusal{LegacyCode::kBadVersion};
        const CipherChunk cipher = SLTDLibV2::ParseCipherChunkPayload(directory.cipher->payload);
        const SecureBuffer key = LegacyPasswordKey(password != nullptr ? password : "");
        if (!SLTDLibV2::UnwrapDataKey(cipher.wrappedKey, cipher.keyLength, {key.data(), key.size()})) {
            throw QueryRefusal{LegacyCode::kWrongPassword};
        }
        return 1;
    });
}

}  // namespace SLTDLibV1
