#pragma once
// A file whose content is stored block-encrypted: on disk only the ciphertext of the content,
// padded with zero bytes to whole cipher blocks; no header and no length. The logical length
// is read back from the zero padding of the last block, so content that itself ends in zero
// bytes loses them.
//
// Every Read and Write restarts the crypter's chain (reset 1) at a block boundary inside the
// file, so the crypter must be ECB: with any chaining mode a block would depend on blocks that
// were not read along with it, and random access (appends, reads at odd positions) would
// decrypt garbage.
//
// File-system failures throw CFileException (by value); cipher failures throw the crypter's
// error type.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cipher/crypter.h"
#include "framework/file.h"

class CCryptFile {
public:
    CCryptFile() = default;
    // Closes the file when it is open.
    virtual ~CCryptFile();
    CCryptFile(const CCryptFile&) = delete;
    CCryptFile& operator=(const CCryptFile&) = delete;

    // The crypter is not owned and must outlive the file's last operation.
    virtual void SetCrypter(CCrypter* crypter);
    // CFile open flags; throws the CFileException of a failed open.
    virtual void Open(const std::u16string& path, unsigned openFlags);
    // Sets the physical length to `length` rounded up to whole blocks (position moves there).
    virtual void SetLength(uint64_t length);
    // The logical length: the physical length less the zero padding of the last block.
    // The position is kept.
    virtual uint64_t GetLength();
    // Reads up to `count` decrypted bytes from the current position (padding bytes included
    // up to the physical end); returns the number delivered and moves past them.
    virtual size_t Read(void* buffer, size_t count);
    // Writes `count` bytes at the current position, completing a partly written last block
    // with zero bytes. A write that starts inside a block first reads that block back, so the
    // file must then be open for reading as well. Serves whole-content writes from the start
    // and appends; the position ends just after the bytes written.
    virtual void Write(const void* buffer, size_t count);
    virtual void Close();

    void SeekToBegin();

private:
    size_t BlockLength() const;

    CCrypter* m_crypter = nullptr;
    CFile m_file;
};
