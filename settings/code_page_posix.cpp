// POSIX has no OEM code page of its own; we use code page 932, the one of the systems whose
// settings files and legacy texts we read, through iconv.
#include <iconv.h>

#include <cerrno>

#include "settings/code_page.h"

namespace CodePage {
namespace {
constexpr const char* kCodePage = "CP932";
constexpr const char* kUtf16 = "UTF-16LE";

// Converts all of input or nothing: a character without a form in the target set (EILSEQ)
// or a cut sequence (EINVAL) fails the whole text.
std::optional<std::string> Convert(const char* to, const char* from, const char* data, size_t size) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
        // iconv counts characters it replaced instead of converting them; refuse those too.
        if (rc != static_cast<size_t>(-1) && rc > 0) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::u16string> ToUtf16(std::string_view text) {
    auto bytes = Convert(kUtf16, kCodePage, text.data(), text.size());
    if (!bytes || bytes->size() % 2 != 0) return std::nullopt;
    std::u16string wide(bytes->size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i)
        wide[i] = static_cast<char16_t>(static_cast<unsigned char>((*bytes)[2 * i]) |
                                        (static_cast<unsigned char>((*bytes)[2 * i + 1]) << 8));
    return wide;
}
}  // namespace

std::optional<std::string> Utf16ToOem(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    auto oem = Convert(kCodePage, kUtf16, bytes.data(), bytes.size());
    if (!oem) return std::nullopt;
    // Several Unicode characters share one code-page form; only the one that maps back is exact.
    auto back = ToUtf16(*oem);
    if (!back || *back != text) return std::nullopt;
    return oem;
}

std::optional<std::u16string> OemToUtf16(std::string_view text) { return ToUtf16(text); }

}  // namespace CodePage
