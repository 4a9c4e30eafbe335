/*
 * Builds and recognises the container header, which is the magic followed by a little-endian
 * 32-bit version that is compared against the current version.
 */
#include "engine/container_header.h"

#include <algorithm>

#include "engine/byte_reader.h"
#include "engine/byte_writer.h"

namespace SLTDLibV2 {

using namespace ContainerFormat;

std::array<uint8_t, kHeaderSize> BuildHeader(uint32_t version) {
    // Value-initialised, so any bytes after the version stay zero.
    std::array<uint8_t, kHeaderSize> header{};
    std::copy(kMagic.begin(), kMagic.end(), header.begin());
    StoreLittleEndian32(header.data() + kMagicSize, version);
    return header;
}

bool HasMagic(const uint8_t* bytes, size_t length) {
    return length >= kMagicSize && std::equal(kMagic.begin(), kMagic.end(), bytes);
}

HeaderKind ClassifyHeader(const uint8_t* bytes, size_t length) {
    // The length is checked first, so the version read below never runs past the given bytes.
    if (length < kHeaderSize || !HasMagic(bytes, length)) return HeaderKind::NotContainer;
    return LoadLittleEndian32(bytes + kMagicSize) == kCurrentVersion ? HeaderKind::Current : HeaderKind::OtherVersion;
}

}  // namespace SLTDLibV2
