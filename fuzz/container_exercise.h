#pragma once
// Runs every reader of an engine over one container file: the queries, the container reader
// with its contents, the listing and test functions, and a full decryption job into a fresh
// output folder. Each must fail cleanly or succeed truthfully; the checks stop the fuzzer
// when a success is not backed by what was restored, or when anything lands outside the
// output folder.
#include "fuzz/fuzz_support.h"

namespace Fuzz {

void ExerciseCurrentContainer(const Bytes& container);
void ExerciseLegacyContainer(const Bytes& container);

}  // namespace Fuzz
