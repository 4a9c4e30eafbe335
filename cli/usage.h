#pragma once
#include <string>

namespace Cli {

// The full usage text with options, exit statuses and examples.
std::string UsageText();

}  // namespace Cli
