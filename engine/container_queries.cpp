#include "engine/container_queries.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/chunk_directory.h"
#include "engine/cipher_chunk.h"
#include "engine/comment_chunk.h"
#include "engine/container_format.h"
#include "engine/container_header.h"
#include "engine/engine_api.h"
#include "engine/engine_result.h"
#include "engine/file_byte_source.h"
#include "engine/key_wrap.h"
#include "engine/mfcex/file.h"
#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/file_system.h"
#include "engine/oz_file_error.h"
#include "platform/os_error.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

namespace {

// What OpenContainer hands out.
struct OpenedContainer {
    MFCEx::CFileW file;
    std::u16string path;
};

// A query's answer other than success, thrown inside a query and stored as (1, code).
struct QueryRefusal {
    int32_t code;
};

// A damaged chunk directory: the queries have no code of their own for it; they answer as
// for a container this engine cannot use.
constexpr int32_t kDamagedDirectory = EngineCode::kBadVersion;

// Runs a query body, stores its result and returns the body's value, or `failed` after
// storing the failure. File exceptions without a path of their own (reads) name the
// container.
template <typename T, typename Body>
T RunQuery(const char16_t* path, T failed, Body body) {
    try {
        if (path == nullptr) throw QueryRefusal{EngineCode::kNoOsCode};
        const T value = body(std::u16string(path));
        StoreLastResult(ResultKind::kSuccess, 0);
        return value;
    } catch (QueryRefusal refusal) {
        StoreLastResult(ResultKind::kEngine, refusal.code);
    } catch (UOZFile::_tagEroor) {
        StoreLastResult(ResultKind::kEngine, kDamagedDirectory);
    } catch (const MFCEx::CFileExceptionW& error) {
        StoreLastResult(ResultKind::kOsError, error.m_lOsError, error.m_strFileName.empty() ? std::u16string(path) : error.m_strFileName);
    } catch (...) {
        StoreLastResult(ResultOfCurrentException());
    }
    return failed;
}

// Opens the file for reading, others may read but not write. A folder is not a container.
void OpenForQuery(MFCEx::CFileW& file, const std::u16string& path) {
    if (MFCEx::IsDirectory(path)) throw QueryRefusal{EngineCode::kNotContainer};
    MFCEx::CFileExceptionW error;
    if (!file.Open(path, MFCEx::CFileW::modeRead | MFCEx::CFileW::shareDenyWrite, &error)) throw error;
}

std::array<uint8_t, kHeaderSize> ReadHeader(MFCEx::CFileW& file, size_t& length) {
    std::array<uint8_t, kHeaderSize> header{};
    length = file.ReadAt(0, header.data(), header.size());
    return header;
}

// The header's kind, refusing files without the magic.
HeaderKind RequireMagic(MFCEx::CFileW& file) {
    size_t length = 0;
    const auto header = ReadHeader(file, length);
    if (!HasMagic(header.data(), length)) throw QueryRefusal{EngineCode::kNotContainer};
    return ClassifyHeader(header.data(), length);
}

// The chunk directory of a current container; other versions are refused.
std::vector<Chunk> ReadCurrentDirectory(MFCEx::CFileW& file) {
    if (RequireMagic(file) != HeaderKind::Current) throw QueryRefusal{EngineCode::kBadVersion};
    FileByteSource source(file);
    return ReadChunkDirectory(source, file.GetLength());
}

std::vector<Chunk> ReadCurrentDirectory(const std::u16string& path) {
    MFCEx::CFileW file;
    OpenForQuery(file, path);
    return ReadCurrentDirectory(file);
}

OpenedContainer& Opened(ContainerHandle handle) {
    if (handle == nullptr) throw QueryRefusal{EngineCode::kNoOsCode};
    return *static_cast<OpenedContainer*>(handle);
}

const char16_t* PathOf(ContainerHandle handle) {
    return handle == nullptr ? nullptr : static_cast<OpenedContainer*>(handle)->path.c_str();
}

}  // namespace

int ProbeContainer(const char16_t* path) {
    return RunQuery(path, 0, [](const std::u16string& p) {
        MFCEx::CFileW file;
        OpenForQuery(file, p);
        switch (RequireMagic(file)) {
            case HeaderKind::Current: return 1;
            case HeaderKind::OtherVersion: throw QueryRefusal{EngineCode::kBadVersion};
            default: throw QueryRefusal{EngineCode::kNotContainer};  // too short to hold a version
        }
    });
}

ContainerHandle OpenContainer(const char16_t* path) {
    return RunQuery(path, ContainerHandle{nullptr}, [](const std::u16string& p) {
        auto opened = std::make_unique<OpenedContainer>();
        opened->path = p;
        OpenForQuery(opened->file, p);
        RequireMagic(opened->file);
        return static_cast<ContainerHandle>(opened.release());
    });
}

int CloseContainer(ContainerHandle handle) {
    // The handle is released whatever happens to the close itself.
    std::unique_ptr<OpenedContainer> opened(static_cast<OpenedContainer*>(handle));
    const std::u16string path = opened ? opened->path : std::u16string();
    RunQuery(handle == nullptr ? nullptr : path.c_str(), 0, [&](const std::u16string&) {
        opened->file.Close();
        return 0;
    });
    return 0;
}

int CheckContainerCipher(ContainerHandle handle) {
    return RunQuery(PathOf(handle), 0, [&](const std::u16string&) {
        for (const Chunk& chunk : ReadCurrentDirectory(Opened(handle).file)) {
            if (chunk.type != ChunkType::kCipher && chunk.type != ChunkType::kIdentityCipher) continue;
            if (!IsUsableCombination(ParseCipherChunkPayload(chunk.payload))) break;
            return 1;
        }
        throw QueryRefusal{EngineCode::kBadVersion};
    });
}

uint32_t GetContainerComment(const char16_t* path, char16_t* buffer, uint32_t bufferBytes) {
    return RunQuery(path, uint32_t{0}, [&](const std::u16string& p) {
        for (const Chunk& chunk : ReadCurrentDirectory(p)) {
            if (chunk.type == ChunkType::kComment) return CopyWideTextOut(CommentText(chunk), buffer, bufferBytes);
        }
        return uint32_t{0};
    });
}

int CheckPassword(ContainerHandle handle, const char16_t* password) {
    return RunQuery(PathOf(handle), 0, [&](const std::u16string&) {
        for (const Chunk& chunk : ReadCurrentDirectory(Opened(handle).file)) {
            if (chunk.type != ChunkType::kCipher) continue;
            const CipherChunk parsed = ParseCipherChunkPayload(chunk.payload);
            const SecureBuffer key = PasswordKey(password != nullptr ? std::u16string_view(password) : std::u16string_view());
            if (!UnwrapDataKey(parsed.wrappedKey, parsed.keyLength, {key.data(), key.size()})) {
                throw QueryRefusal{EngineCode::kWrongPassword};
            }
            return 1;
        }
        throw QueryRefusal{EngineCode::kNoCipherChunk};
    });
}

int HasPasswordChunk(const char16_t* path) {
    return RunQuery(path, 0, [](const std::u16string& p) {
        for (const Chunk& chunk : ReadCurrentDirectory(p)) {
            if (chunk.type == ChunkType::kCipher) return 1;
        }
        throw QueryRefusal{EngineCode::kNoCipherChunk};
    });
}

}  // namespace SLTDLibV2
