// A legacy container assembled around a fuzzed plain descriptor, index and contents area
// (see plain_container.h), then run through every reader and a decryption job.
#include "fuzz/container_exercise.h"
#include "fuzz/plain_container.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::ExerciseLegacyContainer(Fuzz::AssembleLegacy(Fuzz::DecodePlainLegacy(data, size)));
    return 0;
}
