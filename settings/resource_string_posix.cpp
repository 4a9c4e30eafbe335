// POSIX has no resources: the texts come from the built-in copy of the string table.
#include "res/built_in_strings.h"
#include "platform/code_page.h"
#include "settings/resource_string.h"

std::u16string LoadResourceStringW(unsigned id) {
    const char16_t* text = FindBuiltInString(id);
    return text ? std::u16string(text) : std::u16string();
}

std::string LoadResourceStringA(unsigned id) {
    // The OEM and the ANSI code page are the same one (932) here.
    return Platform::Utf16ToCodePage(Platform::CodePage::kOem, LoadResourceStringW(id)).value_or(std::string());
}
