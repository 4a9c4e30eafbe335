/*
 * Compares UTF-16 code units exactly, with no case folding.
 */
#include "engine/path_compare.h"

namespace SLTDLibV2 {

bool IsSamePath(std::u16string_view a, std::u16string_view b) { return a == b; }

}  // namespace SLTDLibV2
