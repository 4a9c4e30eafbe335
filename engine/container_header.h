#pragma once
// The 20-byte container header: magic and format version.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/container_format.h"

namespace SLTDLibV2 {

enum class HeaderKind {
    NotContainer,  // no magic (or fewer bytes than a header holds)
    OtherVersion,  // the magic with a version other than the current one
    Current,       // the magic with the current version
};

std::array<uint8_t, ContainerFormat::kHeaderSize> BuildHeader(uint32_t version = ContainerFormat::kCurrentVersion);

// True when the first bytes are the magic (the version is not looked at).
bool HasMagic(const uint8_t* bytes, size_t length);

// Classifies the first `length` bytes of a file. A file shorter than the header is not a
// container even when it begins with the magic: its version cannot be read.
HeaderKind ClassifyHeader(const uint8_t* bytes, size_t length);

}  // namespace SLTDLibV2
