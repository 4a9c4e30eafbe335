#include <windows.h>

#include "engine/path_compare.h"

namespace SLTDLibV2 {

bool IsSamePath(std::u16string_view a, std::u16string_view b) {
    // NTFS folds case by its upper-case table, which ordinal ignore-case comparison follows.
    if (a.size() != b.size()) return false;
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()), static_cast<int>(a.size()),
                                reinterpret_cast<const wchar_t*>(b.data()), static_cast<int>(b.size()),
                                TRUE) == CSTR_EQUAL;
}

}  // namespace SLTDLibV2
