#pragma once
// A file written beside its target and moved onto the target only when the work succeeded,
// so that a failed or cancelled job never leaves a partial file at the target path nor
// disturbs a file already there. On Linux the file has no name until then where the file
// system allows, so even a killed process leaves nothing behind; elsewhere it has a
// temporary name that a later run can recognise (see temporary_name.h).
#include <string>

#include "engine/mfcex/file.h"
#include "engine/mfcex/file_system.h"

namespace SLTDLibV2 {

// What a commit does with a file found at the target.
enum class ExistingTarget { kReplace, kKeep };

class TemporaryFile {
public:
    // Nothing is created here. A commit is written through to the device as `sync` says.
    explicit TemporaryFile(std::u16string target, MFCEx::MoveSync sync = MFCEx::MoveSync::kWriteThrough);
    // Deletes the temporary file unless it was committed. Close the file object opened on
    // it first (Windows cannot delete or move an open file).
    ~TemporaryFile();

    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::u16string& Target() const { return m_target; }

    // Creates the temporary file (on Linux, one without a name where the file system
    // allows) and opens it in `file` for reading and writing (others may read it
    // meanwhile; with ownerOnly, POSIX keeps it to its owner alone, 0600, until its
    // permissions are set). Failures here and of the open file name the target: the user
    // knows the file by that name, never by the temporary one. Throws MFCEx::CFileExceptionW.
    void Open(MFCEx::CFileW& file, bool ownerOnly = false);

    // Moves the (closed) temporary file onto the target, replacing a file there (a file
    // without a name gets the temporary name first).
    // Throws MFCEx::CFileExceptionW naming the target on failure; the temporary file is
    // then still deleted by the destructor.
    void CommitOver();
    // Moves the (closed) temporary file onto the target only when nothing is there, not
    // even a file that appeared after the job began. Throws MFCEx::CFileExceptionW naming
    // the target (OS error 80 when the target exists); the temporary file is then still
    // deleted by the destructor.
    void CommitNew();
    // CommitOver or CommitNew, as the rule says.
    void Commit(ExistingTarget rule);

private:
    // The temporary name, chosen on first use (a file without a name needs one only for a
    // replacing commit): one that does not exist yet in the target's folder (see
    // temporary_name.h). Throws UOZFile::InternalError when no free name can be found.
    const std::u16string& NamedPath();

    std::u16string m_target;
    std::u16string m_path;
    MFCEx::MoveSync m_sync;
    int m_unnamed = -1;  // descriptor of the file without a name, kept to give it one
    bool m_named = false;  // the file exists under m_path
    bool m_committed = false;
};

}  // namespace SLTDLibV2
