#pragma once
// Dialog templates in the system's dialog font: a DIALOGEX resource copied with its font
// fields replaced, ready for DialogBoxIndirectParamW (or a property page's indirect template).
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct DialogFont {
    WORD pointSize = 9;
    WORD weight = FW_NORMAL;
    BYTE italic = 0;
    BYTE charset = DEFAULT_CHARSET;
    std::wstring faceName;
};

// The font of the system's default GUI font object, in points for the screen.
DialogFont SystemDialogFont();

// The template with its font replaced (DS_SETFONT set). nullopt when the bytes are not a
// well-formed extended template.
std::optional<std::vector<BYTE>> ReplaceTemplateFont(const BYTE* templateBytes, size_t size, const DialogFont& font);

// The dialog resource `id` of the module in the system dialog font; an empty vector when the
// module has no such resource. A resource that cannot be patched is returned unchanged.
std::vector<BYTE> LoadDialogTemplate(HINSTANCE module, UINT id);
