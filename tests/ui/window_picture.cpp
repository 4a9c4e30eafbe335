/*
 * Takes screenshots of windows for the documentation, but only when VAULTRIX_SCREENSHOTS names a
 * folder. SaveWindowPicture copies the window's screen rectangle into a top-down 32-bit DIB
 * section and keeps the pixels. EncodePng then turns these BGRX rows into RGB rows, each with
 * filter byte 0, and deflates them with zlib at level 9. The result is wrapped in IHDR, IDAT and
 * IEND chunks, each with its length and CRC-32.
 */
#include "window_picture.h"

#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "window_driver.h"

namespace UiTest {

namespace {

void PutBigEndian32(std::string& out, uint32_t value) {
    // PNG numbers are written most significant byte first: 300 becomes 00 00 01 2C.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
    // The length counts only the data. The CRC covers the type and the data but not the length.
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutBigEndian32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                    static_cast<uInt>(body.size()))));
}

// An RGB PNG of rows given top to bottom as B, G, R, x quadruples.
std::string EncodePng(const std::vector<uint8_t>& bgrx, int width, int height) {
    std::string raw;
    // Each row is one filter byte plus three bytes per pixel: a 2×2 image gives 2 × (6 + 1) = 14
    // bytes.
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        const uint8_t* row = bgrx.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x) {
            // R, G and B are taken from offsets 2, 1 and 0, and the fourth byte is dropped.
            raw += static_cast<char>(row[x * 4 + 2]);
            raw += static_cast<char>(row[x * 4 + 1]);
            raw += static_cast<char>(row[x * 4 + 0]);
        }
    }
    // compressBound is zlib's worst case, so compress2 always has room. It then stores the real
    // size in packedSize, which the resize applies.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 9);
    packed.resize(packedSize);

    std::string header;
    PutBigEndian32(header, static_cast<uint32_t>(width));
    PutBigEndian32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace

std::u16string PictureFolder() {
    wchar_t folder[1024] = {};
    const DWORD length = GetEnvironmentVariableW(L"VAULTRIX_SCREENSHOTS", folder, 1024);
    // GetEnvironmentVariableW returns 0 when the variable is unset and the needed size when it
    // does not fit. Both cases give an empty folder.
    return length > 0 && length < 1024 ? U16(folder) : std::u16string();
}

bool SaveWindowPicture(HWND window, const std::string& name) {
    const std::u16string folder = PictureFolder();
    // Returns true when pictures are not wanted, so callers can treat that as success.
    if (folder.empty()) return true;
    // Let the window finish painting before it is copied.
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    Sleep(300);
    RECT rect{};
    GetWindowRect(window, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return false;

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // A negative height makes the DIB top-down, so row 0 is the top row, as EncodePng expects. At
    // 32 bits per pixel each row is width × 4 bytes, in B, G, R, x order.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The copy comes from the screen, so whatever lies over the window on screen ends up in the
    // picture.
    const bool copied = BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != FALSE;
    std::vector<uint8_t> pixels;
    if (copied && bits != nullptr) {
        const auto* start = static_cast<const uint8_t*>(bits);
        pixels.assign(start, start + static_cast<size_t>(width) * height * 4);
    }
    // The old object is selected back into the DC before the bitmap is deleted. The pixels were
    // copied out first, because bits belongs to the section.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (pixels.empty()) return false;

    // trunc overwrites any earlier picture with the same name.
    std::ofstream out(std::filesystem::path(W(folder)) / (name + ".png"), std::ios::binary | std::ios::trunc);
    out << EncodePng(pixels, width, height);
    return static_cast<bool>(out);
}

}  // namespace UiTest
