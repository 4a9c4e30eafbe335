#pragma once
// Texts for file-system failures: a heading (usually the path concerned), the system's
// description of the error code in the fixed frame of string 160 (string 164 when the system
// has none) and, on request, one line of advice. Each exists as an ANSI and a UTF-16 text.
#include <cstdint>
#include <string>
#include <string_view>

enum class FileAccessAdvice {
    kNone,
    kLongPath,  // string 162: rename, copy elsewhere, or run again elsewhere
    kOutput,    // string 161: choose the output place again
};

// heading "\n" message ["\n" advice]; without a heading the message comes first.
std::u16string FileAccessMessageW(uint32_t osError, std::u16string_view heading,
                                  FileAccessAdvice advice = FileAccessAdvice::kNone);
std::string FileAccessMessageA(uint32_t osError, std::string_view heading,
                               FileAccessAdvice advice = FileAccessAdvice::kNone);

// The same composition around a given system description (line breaks at its end are
// dropped; an empty description selects string 164).
std::u16string ComposeFileAccessMessageW(std::u16string_view description, std::u16string_view heading,
                                         FileAccessAdvice advice);
std::string ComposeFileAccessMessageA(std::string_view description, std::string_view heading,
                                      FileAccessAdvice advice);
