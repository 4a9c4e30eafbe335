/*
 * Owns heap bytes that are wiped before release on Clear, on destruction and on move assignment. A
 * moved-from buffer is left empty with nothing to wipe.
 */
#include "cipher/secure_buffer.h"

#include <cstring>
#include <utility>

// The () value-initialises the bytes so they start as zeros; size zero allocates nothing.
SecureBuffer::SecureBuffer(size_t size) : m_data(size ? new uint8_t[size]() : nullptr), m_size(size) {}

SecureBuffer::SecureBuffer(const void* data, size_t size) : SecureBuffer(size) {
    if (size != 0) std::memcpy(m_data.get(), data, size);
}

SecureBuffer::~SecureBuffer() { Clear(); }

SecureBuffer::SecureBuffer(SecureBuffer&& other) noexcept
    : m_data(std::move(other.m_data)), m_size(std::exchange(other.m_size, 0)) {}

SecureBuffer& SecureBuffer::operator=(SecureBuffer&& other) noexcept {
    if (this != &other) {
        Clear();
        m_data = std::move(other.m_data);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void SecureBuffer::Clear() {
    if (m_data) SecureWipe(m_data.get(), m_size);
    m_data.reset();
    m_size = 0;
}
