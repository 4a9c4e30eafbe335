/*
 * Answers quick container questions on the current engine through CurrentQueries. Path queries go
 * through QueryPath, which refuses a null path and runs the body under RunQuery. Handle queries go
 * through OnHandle, which looks the opened file up first. Opening a handle accepts any version
 * with the magic, but the directory reads behind the later queries refuse every version except the
 * current one.
 */
#include "engine/container_queries.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/chunk_directory.h"
#include "engine/cipher_chunk.h"
#include "engine/comment_chunk.h"
#include "engine/container_format.h"
#include "engine/current_engine.h"
#include "engine/engine_api.h"
#include "engine/file_byte_source.h"
#include "engine/key_wrap.h"
#include "engine/mfcex/file.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

namespace {

using Queries = CurrentQueries;

// The chunk directory of a current container; other versions are refused.
std::vector<Chunk> ReadCurrentDirectory(MFCEx::CFileW& file, const std::optional<uint32_t>& version) {
    // An empty optional, from a file too short to hold a version, differs from kCurrentVersion and
    // is also refused as a bad version here.
    if (version != kCurrentVersion) throw CEngineRefusal{EngineCode::kBadVersion};
    FileByteSource source(file);
    return ReadChunkDirectory(source, file.GetLength());
}

std::vector<Chunk> ReadCurrentDirectory(const std::u16string& path) {
    MFCEx::CFileW file;
    // Each path query opens its own file and checks the magic before the version.
    Queries::OpenForQuery(file, path);
    return ReadCurrentDirectory(file, Queries::RequireMagic(file));
}

std::vector<Chunk> ReadCurrentDirectory(CurrentQueries::Opened& opened) {
    return ReadCurrentDirectory(opened.file, opened.version);
}

// Runs a query on the container at the path; no path is an invalid argument.
template <typename T, typename Body>
T QueryPath(const char16_t* path, T failed, Body body) {
    // A null path is refused before RunQuery, so the stored result names no container.
    if (path == nullptr) return Queries::RefuseArgument(failed);
    const std::u16string p(path);
    return Queries::RunQuery(p, failed, [&] { return body(p); });
}

}  // namespace

int ProbeContainer(const char16_t* path) {
    return QueryPath(path, 0, [](const std::u16string& p) {
        MFCEx::CFileW file;
        Queries::OpenForQuery(file, p);
        const std::optional<uint32_t> version = Queries::RequireMagic(file);
        // The magic without room for a version is no container of this engine.
        if (!version) throw CEngineRefusal{EngineCode::kNotContainer};
        if (*version != kCurrentVersion) throw CEngineRefusal{EngineCode::kBadVersion};
        return 1;
    });
}

ContainerHandle OpenContainer(const char16_t* path) {
    if (path == nullptr) return Queries::RefuseArgument(ContainerHandle{nullptr});
    return Queries::OpenContainer(path);
}

int CloseContainer(ContainerHandle handle) { return Queries::CloseContainer(handle); }

int CheckContainerCipher(ContainerHandle handle) {
    return Queries::OnHandle(handle, 0, [](CurrentQueries::Opened& opened) {
        // Only the first cipher or identity cipher chunk decides: a usable one returns 1, while an
        // unusable one stops the scan and falls through to the same refusal as no such chunk at
        // all.
        for (const Chunk& chunk : ReadCurrentDirectory(opened)) {
            if (chunk.type != ChunkType::kCipher && chunk.type != ChunkType::kIdentityCipher) continue;
            if (!IsUsableCombination(ParseCipherChunkPayload(chunk.payload))) break;
            return 1;
        }
        throw CEngineRefusal{EngineCode::kBadVersion};
    });
}

uint32_t GetContainerComment(const char16_t* path, char16_t* buffer, uint32_t bufferBytes) {
    return QueryPath(path, uint32_t{0}, [&](const std::u16string& p) {
        for (const Chunk& chunk : ReadCurrentDirectory(p)) {
            // Returns at the first comment chunk; with no comment chunk, 0 is returned as a
            // success, not a failure.
            if (chunk.type == ChunkType::kComment) return CopyWideTextOut(CommentText(chunk), buffer, bufferBytes);
        }
        return uint32_t{0};
    });
}

int CheckPassword(ContainerHandle handle, const char16_t* password) {
    return Queries::OnHandle(handle, 0, [&](CurrentQueries::Opened& opened) {
        for (const Chunk& chunk : ReadCurrentDirectory(opened)) {
            // Identity cipher chunks are skipped, since only a password slot can be checked
            // against a password.
            if (chunk.type != ChunkType::kCipher) continue;
            const CipherChunk parsed = ParseCipherChunkPayload(chunk.payload);
            const SecureBuffer key = PasswordKey(password != nullptr ? std::u16string_view(password) : std::u16string_view());
            // The first cipher chunk alone decides, and a wrong password is not tried against
            // later chunks, so the key is derived at most once.
            if (!UnwrapDataKey(parsed.wrappedKey, parsed.keyLength, {key.data(), key.size()})) {
                throw CEngineRefusal{EngineCode::kWrongPassword};
            }
            return 1;
        }
        throw CEngineRefusal{EngineCode::kNoCipherChunk};
    });
}

int HasPasswordChunk(const char16_t* path) {
    return QueryPath(path, 0, [](const std::u16string& p) {
        for (const Chunk& chunk : ReadCurrentDirectory(p)) {
            // Any cipher chunk answers, whatever its parameters; usability is not checked here.
            if (chunk.type == ChunkType::kCipher) return 1;
        }
        throw CEngineRefusal{EngineCode::kNoCipherChunk};
    });
}

}  // namespace SLTDLibV2
