/*
 * Turns result codes into English sentences. Windows error numbers are found in a fixed table, and
 * the engine's own codes go through a switch in which the text for kJobFailed depends on the
 * Activity. CauseFor in engine_outcome chooses between the two functions by the result kind.
 * Windows texts end with a full stop; engine sentences do not.
 */
#include "cli/error_text.h"

#include <array>
#include <utility>

#include "cli/engine_outcome.h"
#include "platform/os_error.h"

namespace Cli {

std::string WindowsErrorText(uint32_t code) {
    using namespace Platform::WinError;
    // The declared count must equal the number of pairs listed. Order does not matter, because the
    // scan below returns the first pair whose number is equal.
    static constexpr std::array<std::pair<uint32_t, const char*>, 33> kTexts{{
        {kInvalidFunction, "Incorrect function."},
        {kFileNotFound, "The system cannot find the file specified."},
        {kPathNotFound, "The system cannot find the path specified."},
        {kTooManyOpenFiles, "The system cannot open the file."},
        {kAccessDenied, "Access is denied."},
        {kInvalidHandle, "The handle is invalid."},
        {kNotEnoughMemory, "Not enough memory resources are available to process this command."},
        {kInvalidDrive, "The system cannot find the drive specified."},
        {kCurrentDirectory, "The directory cannot be removed."},
        {kNotSameDevice, "The system cannot move the file to a different disk drive."},
        {kNoMoreFiles, "There are no more files."},
        {kWriteProtect, "The file system is read-only (the media is write protected)."},
        {kCrc, "Data error (cyclic redundancy check)."},
        {kSeek, "The drive cannot locate a specific area or track on the disk."},
        {kWriteFault, "The system cannot write to the specified device."},
        {kReadFault, "The system cannot read from the specified device."},
        {kGenFailure, "A device attached to the system is not functioning."},
        {kSharingViolation, "The process cannot access the file because it is being used by another process."},
        {kLockViolation, "The process cannot access the file because another process has locked a portion of the file."},
        {kHandleEof, "Reached the end of the file."},
        {kHandleDiskFull, "The disk is full."},
        {kNotSupported, "The request is not supported."},
        {kFileExists, "The file exists."},
        {kInvalidParameter, "The parameter is incorrect."},
        {kBrokenPipe, "The pipe has been ended."},
        {kDiskFull, "There is not enough space on the disk."},
        {kInvalidName, "The filename, directory name, or volume label syntax is incorrect."},
        {kDirNotEmpty, "The directory is not empty."},
        {kBadPathname, "The specified path is invalid."},
        {kAlreadyExists, "Cannot create a file when that file already exists."},
        {kFilenameExcedRange, "The filename or extension is too long."},
        {kDirectory, "The directory name is invalid."},
        {kCantResolveFilename, "The name of the file cannot be resolved by the system."},
    }};
    // This is a linear scan over the 33 pairs, and the matching C string is copied into the
    // returned std::string.
    for (const auto& [number, text] : kTexts) {
        if (number == code) return text;
    }
    // A number missing from the table still gets a sentence: 1234 gives "Windows error 1234.".
    return "Windows error " + std::to_string(code) + ".";
}

std::string EngineCodeText(int32_t code, Activity activity) {
    // Every case returns a sentence without a final full stop.
    switch (code) {
        case EngineCode::kNotContainer: return "not a Vaultrix container";
        case EngineCode::kBadVersion: return "a container of another format version, or with cipher parameters this version cannot use";
        // This sentence stands beside the rename hint that ReportOutcome prints for the same code.
        case EngineCode::kUnrepresentableName:
            return "a file or folder name cannot be stored in the legacy format: the legacy format holds only names "
                   "in code page 932 (Shift_JIS), and this name has a character outside it";
        case EngineCode::kBusy: return "another job is already running in this process";
        case EngineCode::kBadCommand: return "the engine rejected the job command";
        case EngineCode::kWrongPassword: return "wrong password";
        case EngineCode::kNoCipherChunk: return "the container cannot be opened with a password (its key is bound to machine identities)";
        // One code, three meanings. During creation it is a failure while writing. During kRead
        // the key was already checked, so only damage is left. During kRawRead no key was checked,
        // so it may also mean that no key opened the container.
        case EngineCode::kJobFailed:
            if (activity == Activity::kCreate) return "the engine failed while writing the container (compression or cipher failure)";
            return activity == Activity::kRead ? "the container is damaged or truncated"
                                               : "the container is damaged, or none of its keys opens it";
        case EngineCode::kCancelled: return "cancelled";
        case EngineCode::kNoOsCode: return "the operation failed without an operating-system error code";
        // An unknown code still yields a sentence, for example "engine error 42", so callers never
        // receive an empty cause.
        default: return "engine error " + std::to_string(code);
    }
}

}  // namespace Cli
