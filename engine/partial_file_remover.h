#pragma once
// Deletes a file a restore has just created unless its contents were completed, so that a
// failure part-way (damaged contents, a full disk, a cancellation) leaves no partial file
// under an entry's name. Declare it before the file object, so the file is closed first.
#include <string>

#include "engine/mfcex/file_system.h"

namespace SLTDLibV2 {

class PartialFileRemover {
public:
    PartialFileRemover() = default;
    ~PartialFileRemover() {
        if (m_path != nullptr) MFCEx::RemoveFile(*m_path);
    }
    PartialFileRemover(const PartialFileRemover&) = delete;
    PartialFileRemover& operator=(const PartialFileRemover&) = delete;

    // From now on the file at path (which must outlive this object) is deleted on failure.
    void Arm(const std::u16string& path) { m_path = &path; }
    // The file is complete: it stays.
    void Disarm() { m_path = nullptr; }

private:
    const std::u16string* m_path = nullptr;
};

}  // namespace SLTDLibV2
