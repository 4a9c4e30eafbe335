#pragma once
// Reading a legacy container for restoring it: header, chunk directory, data key, entry
// descriptor, index and each file's contents. Everything read from the container is
// untrusted: the descriptor's ranges, every record, name, parent link and stored range are
// checked against the container before any caller acts on them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cipher/secure_buffer.h"
#include "legacy/ansi_file.h"
#include "legacy/legacy_container.h"
#include "legacy/legacy_entry_record.h"

namespace SLTDLibV1 {

struct LegacyEntry {
    LegacyEntryRecord record;
    std::string relativePath;  // stored names from the top-level entry down, platform separator
};

class CLegacyContainerReader {
public:
    // What the constructor does with a file that is no legacy container.
    enum class ForeignFile {
        kFormatError,  // the format error, as for any damage
        kRefuse,       // a refusal with code 1 without the magic, code 2 for another version
    };

    // Opens the container for reading (others may read, not write) and reads its header and
    // chunk directory; a header other than a legacy container's is met as `foreign` says.
    explicit CLegacyContainerReader(const std::string& path, ForeignFile foreign = ForeignFile::kFormatError);


    // Checks the cipher chunk and unwraps the data key with the password. The format error
    // when there is no (well-formed) cipher chunk or its parameters are not the format's;
    // CEngineRefusal{6} when the password does not unwrap the key.
    void Unlock(std::string_view password);

    // Decrypts the descriptor and the index. The format error unless the data area lies
    // inside the container and holds the index, the records fill the index exactly, ids
    // ascend, every name is one acceptable path component of the code page, every parent is
    // a folder listed before its contents, and every file's stored bytes lie in the data
    // area after the index.
    void ReadIndex();

    const std::vector<LegacyEntry>& Entries() const { return m_entries; }
    // All file sizes added up (saturating).
    uint64_t TotalFileBytes() const;

    // Receives a file's plain contents, piece by piece.
    class ContentSink {
    public:
        virtual void Write(const uint8_t* data, size_t size) = 0;

    protected:
        ~ContentSink() = default;
    };
    // Decrypts a file entry's contents (exactly its size) into the sink.
    void ReadContents(const LegacyEntry& entry, ContentSink& sink);

private:
    // Reads count bytes at offset; the format error when the container ends before them.
    void ReadExactly(uint64_t offset, uint8_t* buffer, size_t count);
    void ValidateEntries();

    std::string m_path;
    CAnsiFile m_file;
    uint64_t m_length = 0;
    LegacyDirectory m_directory;
    CipherChunk m_cipher;
    SecureBuffer m_dataKey;
    LegacyDescriptor m_descriptor;
    std::vector<LegacyEntry> m_entries;
    SecureBuffer m_piece;
};

// True when a stored name may become one path component on the system this runs on: it is
// text of the code page and passes the engines' common gate for this system's rules.
bool IsRestorableLegacyName(const std::string& name);

}  // namespace SLTDLibV1
