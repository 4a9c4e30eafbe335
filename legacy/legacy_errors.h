#pragma once
// What the legacy engine throws inside a job; RunJob and the queries turn it into their
// result pair. The engine file errors (cancel, internal, format) are the current engine's
// UOZFile codes, shared with the container pieces both engines use.
#include <cstdint>
#include <string>

#include "engine/oz_file_error.h"

namespace SLTDLibV1 {

using SLTDLibV2::UOZFile;

class UUnicodeUtility {
public:
    enum _ThrowCode {
        // A path or name holds a character the ANSI code page cannot express.
        UnrepresentableCharacter = 1,
    };
};

// A failed file-system operation of the legacy engine: the Windows error number and the 8-bit
// path concerned (the framework's CFileException, with a wide path and a cause, is another type).
class CAnsiFileException {
public:
    CAnsiFileException(int32_t osError, std::string fileName) : m_lOsError(osError), m_strFileName(std::move(fileName)) {}

    int32_t m_lOsError;
    std::string m_strFileName;
};

}  // namespace SLTDLibV1
