#pragma once
// The message a progress dialog shows when its job failed, from the engine's last result
// pair and text: stopped on request (136), a name the legacy format cannot hold (159, legacy
// encryption only), a file-system error (the file-access message headed by the path, with
// the long-path advice), a current-engine decryption stopped at a damaged entry (152 headed
// by the entry's path in the container), otherwise the default text of the direction (153
// or 152).
#include <cstdint>
#include <string>

enum class JobDirection { kEncrypt, kDecrypt };

template <class Char>
std::basic_string<Char> JobFailureText(JobDirection direction, int32_t kind, int32_t code,
                                       const std::basic_string<Char>& resultText);
