#pragma once
// The engine's own file-utility and format errors, thrown by value and turned into
// result pairs at the engine boundary.

namespace SLTDLibV2 {

class UOZFile {
public:
    enum _tagEroor {
        Cancelled = 1,        // the user interface answered a notification with cancellation
        InternalError = 0x1000,  // compression failed, or an entry is missing from our own tables
        FormatError = 0x2000,    // damaged or unreadable container, or no usable data key
    };
};

}  // namespace SLTDLibV2
