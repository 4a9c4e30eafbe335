#pragma once
// The operating system's own description of a Windows error number, as it gives it (line
// breaks included); empty when it has none. On POSIX the C library's description of the
// matching errno value.
#include <cstdint>
#include <string>

std::u16string SystemErrorDescriptionW(uint32_t osError);
std::string SystemErrorDescriptionA(uint32_t osError);
