/*
 * Does nothing on POSIX, where no hidden attribute exists.
 */
#include "settings/hidden_attribute.h"

void SetHiddenAttribute(const std::u16string&) {}
