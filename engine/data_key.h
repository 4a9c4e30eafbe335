#pragma once
// The data key R of a new container and the chunks that store it: one cipher chunk under
// the password key, one identity cipher chunk under each identity code, all wrapping the
// same R.
#include <cstddef>
#include <vector>

#include "cipher/secure_buffer.h"
#include "engine/chunk_directory.h"
#include "engine/data_cipher.h"
#include "engine/job_command.h"

namespace SLTDLibV2 {

// Fills a buffer with random bytes; false when the source failed.
using RandomSource = bool (*)(void* buffer, size_t size);

// A new data key of `length` bytes from the operating system's cryptographic source, every
// byte value equally likely. A source that fails leaves the job without a data key: the
// format error, as for any job that ends up with no usable key.
SecureBuffer NewDataKey(size_t length, RandomSource source);
SecureBuffer NewDataKey(size_t length);

struct KeyChunks {
    std::vector<Chunk> chunks;  // cipher chunk (password), then identity cipher chunks in job order
    SecureBuffer dataKey;       // R
};

// Makes R and wraps it for every way the job opens the container. The first wrap is
// unwrapped again and R taken from it, so a key that does not survive its own wrapping is
// never used; that failure, and a job with neither password nor identity code, is the
// format error. An identity code AES does not take as a key is the cipher layer's error.
KeyChunks MakeKeyChunks(const CJobRecord& job, const CipherParameters& cipher, RandomSource source);
KeyChunks MakeKeyChunks(const CJobRecord& job, const CipherParameters& cipher);

}  // namespace SLTDLibV2
