/*
 * Builds a copy of a DIALOGEX template whose font fields name the system GUI font.
 * LoadDialogTemplate locks the resource, and SystemDialogFont reads the stock GUI font and
 * converts its height to points. ReplaceTemplateFont walks the head (menu, class, title, old font
 * block) to find where the items start. It then copies the head, writes the new font block, pads
 * to a DWORD boundary and appends the items unchanged. A template it cannot parse is used as
 * loaded.
 */
#include "framework/ui/dialog_template.h"

#include <cstring>
#include <cwchar>

namespace {

// Layout of the fixed head of an extended template (after it: menu, class, title, font).
constexpr size_t kExtendedHeadSize = 26;
// The style comes after the version, signature, help id and extended style words: 2+2+4+4 = 12.
// The item count and four coordinates then bring the head to 26.
constexpr size_t kStyleOffset = 12;

// Skips a "string or ordinal" field: 0 (none), 0xFFFF plus an ordinal, or a terminated string.
bool SkipStringOrOrdinal(const BYTE* bytes, size_t size, size_t& at) {
    if (at + 2 > size) return false;
    WORD first;
    std::memcpy(&first, bytes + at, 2);
    if (first == 0) {
        at += 2;
    } else if (first == 0xFFFF) {
        // An ordinal is the 0xFFFF marker plus one WORD; the final check catches it running past
        // the end.
        at += 4;
    } else {
        for (;;) {
            if (at + 2 > size) return false;
            WORD unit;
            std::memcpy(&unit, bytes + at, 2);
            at += 2;
            if (unit == 0) break;
        }
    }
    return at <= size;
}

// Rounds up to a multiple of 4, for example 37 becomes 40 and 40 stays 40.
size_t AlignToDword(size_t offset) { return (offset + 3) & ~size_t{3}; }

template <class T>
void Append(std::vector<BYTE>& out, const T& value) {
    const auto* raw = reinterpret_cast<const BYTE*>(&value);
    out.insert(out.end(), raw, raw + sizeof value);
}

}  // namespace

DialogFont SystemDialogFont() {
    DialogFont font;
    LOGFONTW logFont{};
    // If the stock font cannot be read, the DialogFont defaults are returned.
    if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof logFont, &logFont) == 0) return font;
    HDC screen = GetDC(nullptr);
    // Falls back to 96 pixels per inch when no screen device context is available.
    const int pixelsPerInch = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    // A negative height is the character height, a positive one the cell height; both are
    // close enough to the em size for a dialog font.
    const int height = logFont.lfHeight < 0 ? -logFont.lfHeight : logFont.lfHeight;
    // MulDiv rounds to the nearest point. A height of 11 pixels at 96 dpi gives 11*72/96 = 8.25,
    // so 8 points.
    if (height > 0) font.pointSize = static_cast<WORD>(MulDiv(height, 72, pixelsPerInch));
    // A weight of 0 means any weight, so the FW_NORMAL default is kept.
    if (logFont.lfWeight != 0) font.weight = static_cast<WORD>(logFont.lfWeight);
    font.italic = logFont.lfItalic;
    font.charset = logFont.lfCharSet;
    font.faceName = logFont.lfFaceName;
    return font;
}

std::optional<std::vector<BYTE>> ReplaceTemplateFont(const BYTE* bytes, size_t size, const DialogFont& font) {
    if (bytes == nullptr || size < kExtendedHeadSize) return std::nullopt;
    WORD version, signature;
    std::memcpy(&version, bytes, 2);
    std::memcpy(&signature, bytes + 2, 2);
    // Only a DIALOGEX starts with version 1 and 0xFFFF. A classic template fails here and is used
    // unpatched.
    if (version != 1 || signature != 0xFFFF) return std::nullopt;
    DWORD style;
    std::memcpy(&style, bytes + kStyleOffset, 4);

    size_t at = kExtendedHeadSize;
    for (int field = 0; field < 3; ++field) {  // menu, window class, title
        if (!SkipStringOrOrdinal(bytes, size, at)) return std::nullopt;
    }
    // The new font block is written from here, so the old block that follows is dropped.
    const size_t headEnd = at;
    if (style & DS_SETFONT) {  // point size, weight, italic, charset, face name
        // Skips the point size and weight (WORD each) and the italic and charset bytes before the
        // face name.
        at += 6;
        if (at > size) return std::nullopt;
        for (;;) {
            if (at + 2 > size) return std::nullopt;
            WORD unit;
            std::memcpy(&unit, bytes + at, 2);
            at += 2;
            if (unit == 0) break;
        }
    }
    // Items begin on a DWORD boundary after the font block.
    const size_t itemsStart = AlignToDword(at);
    if (itemsStart > size) return std::nullopt;

    std::vector<BYTE> out(bytes, bytes + headEnd);
    const DWORD patchedStyle = style | DS_SETFONT;
    // With DS_SETFONT set, the system reads the font block appended below even if the original
    // template had none.
    std::memcpy(out.data() + kStyleOffset, &patchedStyle, 4);
    Append(out, font.pointSize);
    Append(out, font.weight);
    Append(out, font.italic);
    Append(out, font.charset);
    for (wchar_t c : font.faceName) Append(out, static_cast<WORD>(c));
    Append(out, WORD{0});
    // Pads the new head to a DWORD boundary so the copied items start aligned, as they did in the
    // original.
    out.resize(AlignToDword(out.size()), 0);
    out.insert(out.end(), bytes + itemsStart, bytes + size);
    return out;
}

std::vector<BYTE> LoadDialogTemplate(HINSTANCE module, UINT id) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), reinterpret_cast<LPCWSTR>(RT_DIALOG));
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const auto* bytes = static_cast<const BYTE*>(LockResource(loaded));
    const size_t size = SizeofResource(module, found);
    if (bytes == nullptr || size == 0) return {};
    // If patching fails, the original bytes are returned as a copy.
    if (auto patched = ReplaceTemplateFont(bytes, size, SystemDialogFont())) return std::move(*patched);
    return std::vector<BYTE>(bytes, bytes + size);
}
