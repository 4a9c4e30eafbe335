/*
 * Shows message boxes captioned with the product-name string, loading the caption in UTF-16 or the
 * ANSI code page to match the API used for the body.
 */
#include "framework/ui/message_box.h"

#include <string>

#include "res/string_ids.h"

namespace {

std::wstring LoadTextW(unsigned id) {
    const wchar_t* text = nullptr;
    // With a zero buffer size the call hands out a pointer into the resource itself.
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
    // Resource strings are not terminated, so the text is copied by length; a missing string gives
    // an empty caption.
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

std::string LoadTextA(unsigned id) {
    char buffer[512] = {};
    const int length = LoadStringA(GetModuleHandleW(nullptr), id, buffer, static_cast<int>(sizeof buffer));
    // LoadStringA cuts longer strings to 511 characters plus a terminator and returns 0 when the
    // string is missing.
    return std::string(buffer, static_cast<size_t>(length > 0 ? length : 0));
}

}  // namespace

int ShowMessageW(HWND owner, std::u16string_view text, UINT type) {
    const std::wstring body(text.begin(), text.end());
    return MessageBoxW(owner, body.c_str(), LoadTextW(StringId::kProductName).c_str(), type);
}

int ShowMessageA(HWND owner, std::string_view text, UINT type) {
    const std::string body(text);
    return MessageBoxA(owner, body.c_str(), LoadTextA(StringId::kProductName).c_str(), type);
}

int ShowMessageId(HWND owner, unsigned id, UINT type) {
    const std::wstring text = LoadTextW(id);
    // Loads the text in UTF-16 and shows it through the wide path.
    return ShowMessageW(owner, std::u16string(text.begin(), text.end()), type);
}
