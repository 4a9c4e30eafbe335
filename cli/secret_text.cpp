/*
 * Keeps the secret in one std::u16string and wipes any buffer it gives up: on growth, on move, on
 * Clear and on destruction.
 */
#include "cli/secret_text.h"

#include <utility>

namespace Cli {

// The initial reservation lets short secrets be appended without any growth.
SecretText::SecretText() { m_text.reserve(64); }

SecretText::SecretText(std::u16string_view text) : SecretText() { Append(text); }

SecretText::~SecretText() { Wipe(); }

SecretText::SecretText(SecretText&& other) noexcept : m_text(std::move(other.m_text)) {
    // A moved-from short string keeps its characters in place; wipe them there.
    other.Wipe();
}

SecretText& SecretText::operator=(SecretText&& other) noexcept {
    if (this != &other) {
        Wipe();
        // Swapping and then wiping leaves `other` holding this object's old text, erased.
        m_text.swap(other.m_text);
        other.Wipe();
    }
    return *this;
}

void SecretText::Reserve(size_t capacity) {
    if (capacity <= m_text.capacity()) return;
    std::u16string larger;
    // Reserving twice the request makes a further copy rare; a request for 65 reserves 130.
    larger.reserve(capacity * 2);
    larger.append(m_text);
    Wipe();
    m_text.swap(larger);
}

void SecretText::Append(std::u16string_view text) {
    Reserve(m_text.size() + text.size());
    m_text.append(text);
}

void SecretText::Clear() { Wipe(); }

void SecretText::Wipe() { WipeString(m_text); }

}  // namespace Cli
