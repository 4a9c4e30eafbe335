#pragma once
// The settings file's encryption, for making and reading its contents in the harness and the
// seed generator: AES-128-ECB under the key fixed in the program, zero-padded to whole blocks.
#include "fuzz/fuzz_support.h"

namespace Fuzz {

Bytes EncryptSettingsContent(const Bytes& plain);
Bytes DecryptSettingsContent(const Bytes& file);  // the length must be whole blocks

}  // namespace Fuzz
