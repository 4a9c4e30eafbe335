#pragma once
// A fixed-size byte buffer for secrets (keys, passwords, decrypted key material) that
// overwrites its bytes before the memory is released, in a way the compiler cannot drop.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Overwrites size bytes at data with zeros; never optimised away.
void SecureWipe(void* data, size_t size);

// Overwrites a standard string's whole buffer, its spare capacity included (a string that
// shrank still holds the old characters there), and empties it. For strings that held a
// secret on their way into a SecureBuffer or a wiping owner.
template <class Char>
void WipeString(std::basic_string<Char>& text) {
    text.resize(text.capacity());
    SecureWipe(text.data(), text.size() * sizeof(Char));
    text.clear();
}

class SecureBuffer {
public:
    SecureBuffer() = default;
    // size zero bytes.
    explicit SecureBuffer(size_t size);
    // A copy of size bytes at data.
    SecureBuffer(const void* data, size_t size);
    ~SecureBuffer();

    SecureBuffer(SecureBuffer&& other) noexcept;
    SecureBuffer& operator=(SecureBuffer&& other) noexcept;
    SecureBuffer(const SecureBuffer&) = delete;
    SecureBuffer& operator=(const SecureBuffer&) = delete;

    uint8_t* data() { return m_data.get(); }
    const uint8_t* data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    uint8_t& operator[](size_t i) { return m_data[i]; }
    const uint8_t& operator[](size_t i) const { return m_data[i]; }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + m_size; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + m_size; }

    // Wipes and releases the bytes; the buffer becomes empty.
    void Clear();

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_size = 0;
};
