// The header and chunk directory of a current container, read from memory: chunk framing,
// cipher chunks, the comment, the search for the data key (the password slots through the
// engine's search, the identity slots under the seeds' identity key) and the entry
// descriptor it unlocks. What is read must write back to the same bytes.
#include <algorithm>

#include "cipher/endecrypt_error.h"
#include "engine/byte_source.h"
#include "engine/byte_writer.h"
#include "engine/chunk_directory.h"
#include "engine/cipher_chunk.h"
#include "engine/comment_chunk.h"
#include "engine/container_format.h"
#include "engine/container_header.h"
#include "engine/container_reader.h"
#include "engine/entry_descriptor.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/plain_container.h"

using namespace SLTDLibV2;
using namespace SLTDLibV2::ContainerFormat;

// Returns 0 for every input it does not reject; findings abort through Fuzz::Check.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Fuzz::Bytes bytes(data, data + size);
    // The result is discarded; the call only has to survive arbitrary bytes.
    ClassifyHeader(data, size);
    MemoryByteSource source(bytes);
    std::vector<Chunk> chunks;
    try {
        // A UOZFile error means the input was rejected cleanly, which ends this input.
        chunks = ReadChunkDirectory(source, bytes.size());
    } catch (UOZFile::_tagEroor) {
        return 0;
    }
    Fuzz::Check(!chunks.empty() && chunks.back().type == ChunkType::kEnd, "a directory without its end chunk");
    const uint64_t end = DataAreaOffset(chunks);
    Fuzz::Check(end <= size, "a directory reaching past the file");
    // The header bytes are copied as they stand, so only the chunks' encoding is compared.
    Fuzz::Bytes rewritten(data, data + kHeaderSize);
    ByteWriter out(rewritten);
    for (const Chunk& chunk : chunks) AppendChunk(out, chunk);
    // Only bytes up to the data area are compared; whatever follows the directory is not written
    // back.
    Fuzz::Check(std::equal(rewritten.begin(), rewritten.end(), bytes.begin()) && rewritten.size() == end,
                "the directory does not write back to its own bytes");

    size_t entryChunks = 0;
    const Chunk* entry = nullptr;
    for (const Chunk& chunk : chunks) {
        switch (chunk.type) {
            case ChunkType::kComment:
                // Comment text is in UTF-16 units, so it can hold at most half the payload's byte
                // count; for example, a 10-byte payload allows 5 units.
                Fuzz::Check(CommentText(chunk).size() <= chunk.payload.size() / 2, "a comment longer than its chunk");
                break;
            case ChunkType::kCipher:
            case ChunkType::kIdentityCipher:
                // A payload that fails to parse is acceptable; one that parses must rebuild to
                // exactly the same bytes.
                try {
                    const CipherChunk parsed = ParseCipherChunkPayload(chunk.payload);
                    Fuzz::Check(BuildCipherChunkPayload(parsed) == chunk.payload, "a cipher chunk does not write back");
                } catch (UOZFile::_tagEroor) {
                }
                break;
            case ChunkType::kEntry:
            case ChunkType::kCompressedEntry:
                ++entryChunks;
                // Remembers the last entry chunk; it is used only when it is the only one.
                entry = &chunk;
                break;
            default:
                break;
        }
    }

    std::optional<FoundDataKey> found;
    try {
        // A UOZFile error during the key search rejects the input like a failed directory read.
        found = Fuzz::FindSeedKey(chunks);
    } catch (UOZFile::_tagEroor) {
        return 0;
    }
    if (!found) return 0;
    Fuzz::Check(IsUsableCombination(found->cipher) && found->key.size() == found->cipher.keyLength,
                "a data key that does not fit its cipher");
    // With zero or several entry chunks, it is not clear which descriptor the key belongs to, so
    // the input stops here.
    if (entryChunks != 1) return 0;
    try {
        const EntryDescriptor descriptor = DecryptEntryDescriptor(entry->payload, found->cipher, {found->key.data(), found->key.size()});
        const std::vector<uint8_t> again =
            EncryptEntryDescriptor(descriptor, found->cipher, {found->key.data(), found->key.size()});
        // Decrypted descriptors are compared rather than ciphertexts, so the check holds whether
        // or not encryption repeats its bytes.
        Fuzz::Check(DecryptEntryDescriptor(again, found->cipher, {found->key.data(), found->key.size()}) == descriptor,
                    "an entry descriptor does not survive being written again");
    } catch (UOZFile::_tagEroor) {
    } catch (SLTDLibV2::_tagENDECRYPTERROR) {
    }
    return 0;
}
