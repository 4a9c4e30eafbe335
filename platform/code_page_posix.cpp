// Code page 932 through iconv, for both code-page kinds.
#include <iconv.h>

#include <cerrno>

#include "platform/code_page.h"

namespace Platform {
namespace {

constexpr const char* kCodePage = "CP932";
constexpr const char* kUtf16 = "UTF-16LE";

class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // All of the input converted, or nullopt when any of it has no form in the target (EILSEQ),
    // is cut short (EINVAL), or iconv would substitute something for it.
    std::optional<std::string> Convert(const char* data, size_t size) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        std::string out;
        char buffer[256];
        char* in = const_cast<char*>(data);
        size_t inLeft = size;
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            const size_t rc = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) return std::nullopt;
            if (rc != static_cast<size_t>(-1) && rc > 0) return std::nullopt;
        }
        return out;
    }

private:
    iconv_t m_cd;
};

// One converter each way per thread, kept: opening one loads iconv's tables, and names are
// converted once or more per listed, walked and restored item. Convert resets the state.
Converter& ToUtf16Converter() {
    thread_local Converter converter(kUtf16, kCodePage);
    return converter;
}

Converter& ToCodePageConverter() {
    thread_local Converter converter(kCodePage, kUtf16);
    return converter;
}

std::string ToUnitBytes(std::u16string_view text) {
    std::string bytes(text.size() * 2, '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
}

std::optional<std::u16string> FromUnitBytes(const std::optional<std::string>& bytes) {
    if (!bytes || bytes->size() % 2 != 0) return std::nullopt;
    std::u16string wide(bytes->size() / 2, u'\0');
    for (size_t i = 0; i < wide.size(); ++i) {
        wide[i] = static_cast<char16_t>(static_cast<uint8_t>((*bytes)[2 * i]) |
                                        (static_cast<uint8_t>((*bytes)[2 * i + 1]) << 8));
    }
    return wide;
}

}  // namespace

std::optional<std::string> Utf16ToCodePage(CodePage /*both are 932 here*/, std::u16string_view text) {
    const std::string units = ToUnitBytes(text);
    std::optional<std::string> bytes = ToCodePageConverter().Convert(units.data(), units.size());
    if (!bytes) return std::nullopt;
    const std::optional<std::u16string> back = FromUnitBytes(ToUtf16Converter().Convert(bytes->data(), bytes->size()));
    if (!back || *back != text) return std::nullopt;
    return bytes;
}

std::optional<std::u16string> CodePageToUtf16(CodePage /*both are 932 here*/, std::string_view text) {
    return FromUnitBytes(ToUtf16Converter().Convert(text.data(), text.size()));
}

bool IsAnsiLeadByte(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC); }

}  // namespace Platform
