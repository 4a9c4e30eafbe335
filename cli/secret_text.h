#pragma once
// A wide string for secrets (passwords, job commands that carry a password). It never lets
// the standard string reallocate behind its back: growth moves the text into a larger buffer
// and wipes the old one, and destruction wipes the whole capacity.
#include <string>
#include <string_view>

#include "cipher/secure_buffer.h"

namespace Cli {

class SecretText {
public:
    SecretText();
    explicit SecretText(std::u16string_view text);
    ~SecretText();
    SecretText(SecretText&& other) noexcept;
    SecretText& operator=(SecretText&& other) noexcept;
    SecretText(const SecretText&) = delete;
    SecretText& operator=(const SecretText&) = delete;

    void Append(std::u16string_view text);
    void Append(char16_t c) { Append(std::u16string_view(&c, 1)); }
    void Clear();

    bool empty() const { return m_text.empty(); }
    size_t size() const { return m_text.size(); }
    const char16_t* c_str() const { return m_text.c_str(); }
    std::u16string_view view() const { return m_text; }

private:
    void Reserve(size_t capacity);
    void Wipe();

    std::u16string m_text;
};

}  // namespace Cli
