#pragma once
// The byte layout of a legacy (version 1) container as named constants. The header, the
// chunk directory and the chunk types are those of the current format; what differs is the
// fixed cipher (AES-128 in CBC mode), the 8-bit names and the flat entry records.
#include <cstddef>
#include <cstdint>

#include "engine/container_format.h"

namespace SLTDLibV1::LegacyFormat {

using namespace SLTDLibV2::ContainerFormat;

inline constexpr uint32_t kVersion = kLegacyVersion;

// The only cipher the format uses: AES with a 16-byte key and block, in CBC mode.
inline constexpr uint32_t kAlgorithmAes = 2;
inline constexpr uint32_t kModeCbc = 2;
inline constexpr uint32_t kKeyLength = 16;
inline constexpr uint32_t kBlockLength = 16;

// Chunk sizes as written: cipher 6 + 16 + 32 (the wrapped key), entry 6 + 48, end 6.
inline constexpr size_t kWrappedKeySize = 32;
inline constexpr size_t kCipherChunkSize = kCipherChunkFixedSize + kWrappedKeySize;  // 54
inline constexpr size_t kEntryDescriptorSize = 48;  // 40 bytes padded to the block length
inline constexpr size_t kEntryChunkSize = kChunkHeaderSize + kEntryDescriptorSize;  // 54
inline constexpr size_t kEndChunkSize = kChunkHeaderSize;

// Entry record: size (4), id (8), parent id (8), kind (1), the name and its zero byte; a
// file adds its data offset (8) and attribute data (36).
inline constexpr size_t kRecordNameOffset = 21;
inline constexpr size_t kFolderRecordFixedSize = 22;  // + name length
inline constexpr size_t kFileRecordFixedSize = 66;    // + name length
inline constexpr uint8_t kKindFile = 0;
inline constexpr uint8_t kKindFolder = 1;

// Data moves in pieces of the block length x 1024.
inline constexpr size_t kPieceSize = kBlockLength * 1024;

// Deepest relative path (in bytes) a reader builds: no file system takes a longer one, and
// a longer chain of names can only come from a damaged or hostile index.
inline constexpr size_t kMaxRelativePathLength = 32767;

}  // namespace SLTDLibV1::LegacyFormat
