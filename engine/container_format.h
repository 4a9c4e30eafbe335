#pragma once
// The byte layout of a current (version 2) container: header, chunk directory, cipher and
// entry chunks, entry records and their sub-records, as named constants. All integers in a
// container are little-endian and unsigned.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/oz_file_error.h"
#include "engine/format_error.h"

namespace SLTDLibV2::ContainerFormat {

// Header: 16 magic bytes (the text ends in two blanks) and a 32-bit version.
inline constexpr std::array<uint8_t, 16> kMagic = {'O', 'r', 'm', 'a', 'z', ' ', 'V', 'a',
                                                   'u', 'l', 't', 'r', 'i', 'x', ' ', ' '};
inline constexpr size_t kMagicSize = kMagic.size();
inline constexpr uint32_t kLegacyVersion = 1;
inline constexpr uint32_t kCurrentVersion = 2;
inline constexpr size_t kHeaderSize = 20;  // magic + version; the chunk directory starts here

// Chunk directory: [4-byte size, header included][2-byte type][payload].
inline constexpr size_t kChunkHeaderSize = 6;
namespace ChunkType {
inline constexpr uint16_t kCipher = 0x10;
inline constexpr uint16_t kEntry = 0x12;
inline constexpr uint16_t kComment = 0x13;
inline constexpr uint16_t kCompressedEntry = 0x14;
inline constexpr uint16_t kIdentityCipher = 0x15;
inline constexpr uint16_t kEnd = 0xFFFF;
}  // namespace ChunkType

// Cipher and identity cipher chunks: four 32-bit parameters, then the wrapped data key.
inline constexpr size_t kCipherParametersSize = 16;
inline constexpr size_t kCipherChunkFixedSize = kChunkHeaderSize + kCipherParametersSize;  // 22
// The wrapped key: AES-ECB over R, MD5(R) and zero padding, in 16-byte blocks.
inline constexpr size_t kWrapBlockSize = 16;
inline constexpr size_t kDigestSize = 16;  // MD5

// Entry chunk descriptor (before encryption): data area offset, data area length, index
// length, MD5 of those 24 bytes; zero-padded to the data cipher's block length.
inline constexpr size_t kDescriptorDigestedSize = 24;
inline constexpr size_t kDescriptorPlainSize = kDescriptorDigestedSize + kDigestSize;  // 40

// Entry records: [4-byte record size, itself included][sub-records ...][end sub-record].
inline constexpr size_t kRecordSizeFieldSize = 4;
inline constexpr size_t kSubRecordHeaderSize = 6;  // [4-byte size, header included][2-byte type]
namespace SubRecordType {
inline constexpr uint16_t kName = 0x1101;
inline constexpr uint16_t kAttribute = 0x1102;
inline constexpr uint16_t kStoredLength = 0x1103;
// Ours: the POSIX permission bits of the item (payload below). Kept apart from the run that
// starts at 0x1101 so that a sub-record added there later cannot take its number. Readers
// that do not know it skip it, as they skip every type they do not use.
inline constexpr uint16_t kPermissions = 0x1180;
inline constexpr uint16_t kEnd = 0xFFFF;
}  // namespace SubRecordType
// Name sub-record payload: id, parent id, data offset (8 each), name length (4), the name,
// size (8), three MS-DOS date/time pairs (12), masked attributes (4), reserved (4).
inline constexpr size_t kNamePayloadFixedSize = 56;
inline constexpr size_t kNameSubRecordFixedSize = kSubRecordHeaderSize + kNamePayloadFixedSize;  // 62 + 2n
inline constexpr size_t kAttributePayloadSize = 36;
inline constexpr size_t kAttributeSubRecordSize = kSubRecordHeaderSize + kAttributePayloadSize;  // 42
inline constexpr size_t kStoredLengthSubRecordSize = kSubRecordHeaderSize + 8;                   // 14
// Permissions sub-record payload: one 32-bit word holding the item's permission bits as
// POSIX numbers them (owner, group and others' read/write/execute, 0777, and the sticky bit,
// 01000). Written last before the end sub-record, by a POSIX writer only; a record without it
// came from Windows or from a writer that did not keep permissions.
inline constexpr size_t kPermissionsPayloadSize = 4;
inline constexpr size_t kPermissionsSubRecordSize = kSubRecordHeaderSize + kPermissionsPayloadSize;  // 10
// The permission bits a container keeps. Set-user-id and set-group-id (04000, 02000) are
// neither written nor taken from a container: the restored item belongs to whoever restores
// it, so those bits would lend that user's rights to anyone who runs the program.
inline constexpr uint32_t kPermissionMask = 01777;
inline constexpr size_t kEndSubRecordSize = kSubRecordHeaderSize;                                // 6
// The attribute bits kept in a name sub-record: read-only, hidden, system, directory, archive.
inline constexpr uint32_t kAttributeMask = 0x37;

// Reader limits. No writer comes near them; they bound what a damaged or hostile directory
// can make a reader hold in memory, on top of the check against the bytes left in the file.
inline constexpr uint32_t kMaxChunkSize = 16u * 1024 * 1024;
inline constexpr size_t kMaxChunkCount = 65536;

// The smallest multiple of blockLength (non-zero) that is not below length. A length so
// large that the result would not fit in 64 bits can only come from a damaged container:
// the format error.
constexpr uint64_t RoundUpToBlock(uint64_t length, uint32_t blockLength) {
    const uint64_t rest = length % blockLength;
    if (rest == 0) return length;
    if (length > UINT64_MAX - (blockLength - rest)) ThrowFormatError(FormatReason::kSizeOverflow);
    return length + (blockLength - rest);
}

}  // namespace SLTDLibV2::ContainerFormat
