#pragma once
// Message boxes in the program's conventions: the product name (string 128) as caption,
// the information icon and an OK button unless the caller asks for other buttons.
#include <windows.h>

#include <string_view>

inline constexpr UINT kInformationBox = MB_OK | MB_ICONINFORMATION;

// A UTF-16 text; returns the button pressed.
int ShowMessageW(HWND owner, std::u16string_view text, UINT type = kInformationBox);
// A text in the ANSI code page, with the caption loaded in that code page.
int ShowMessageA(HWND owner, std::string_view text, UINT type = kInformationBox);
// The string-table text `id`.
int ShowMessageId(HWND owner, unsigned id, UINT type = kInformationBox);
