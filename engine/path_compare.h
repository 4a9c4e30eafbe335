#pragma once
// Whether two full paths name the same item by their text, the way the platform's file
// system compares names: without regard to letter case on Windows, exactly elsewhere.
#include <string_view>

namespace SLTDLibV2 {

bool IsSamePath(std::u16string_view a, std::u16string_view b);

}  // namespace SLTDLibV2
