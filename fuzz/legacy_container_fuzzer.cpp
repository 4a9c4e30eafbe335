// A whole legacy container file as it arrives, run through every reader and a decryption job.
#include "fuzz/container_exercise.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::ExerciseLegacyContainer(Fuzz::Bytes(data, data + size));
    return 0;
}
