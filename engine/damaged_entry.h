#pragma once
// One rule for both engines' decryption jobs: an entry whose stored bytes turn out damaged
// (the format error while they are checked or read) is reported to the caller, who either
// lets the job go on without that entry or has it fail naming the entry.
#include "engine/oz_file_error.h"

namespace SLTDLibV2 {

// Runs `step`, which checks or reads one entry's stored bytes. True when it completed. On the
// format error `goOn` asks the caller (the damaged-entry notification): false comes back when
// the job goes on without the entry, otherwise `failure` is thrown. Other errors pass through.
template <class Step, class GoOn, class Failure>
bool CompletedUnlessDamaged(Step&& step, GoOn&& goOn, const Failure& failure) {
    try {
        step();
        return true;
    } catch (UOZFile::_tagEroor error) {
        if (error != UOZFile::FormatError) throw;
    }
    if (!goOn()) throw failure;
    return false;
}

}  // namespace SLTDLibV2
