// SecureBuffer: holds a copy of its bytes, moves without copying, and wipes its memory
// before giving it back; SecureWipe and WipeString zero exactly what they are given.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "cipher/secure_buffer.h"
#include "released_memory.h"
#include "test_bytes.h"

namespace {

TEST(SecureBuffer, HoldsACopyAndMovesOwnership) {
    const Bytes secret = FromHex("00112233445566778899");
    SecureBuffer buffer(secret.data(), secret.size());
    ASSERT_EQ(secret.size(), buffer.size());
    EXPECT_EQ(secret, Bytes(buffer.begin(), buffer.end()));

    const uint8_t* storage = buffer.data();
    SecureBuffer moved(std::move(buffer));
    EXPECT_EQ(storage, moved.data());
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(nullptr, buffer.data());

    SecureBuffer assigned(4);
    assigned = std::move(moved);
    EXPECT_EQ(storage, assigned.data());
    EXPECT_TRUE(moved.empty());

    assigned.Clear();
    EXPECT_TRUE(assigned.empty());
    const SecureBuffer zeros(3);
    EXPECT_EQ(Bytes(3, 0), Bytes(zeros.begin(), zeros.end()));
}

// Every way a buffer gives its memory back: the bytes it held at that moment are all zero.
TEST(SecureBuffer, ItsMemoryIsZeroWhenReleased) {
    const Bytes secret = FromHex("0123456789abcdeffedcba9876543210");
    const struct {
        const char* name;
        void (*release)(SecureBuffer& buffer);
    } cases[] = {
        {"Clear", [](SecureBuffer& buffer) { buffer.Clear(); }},
        {"destruction", [](SecureBuffer& buffer) { SecureBuffer ending(std::move(buffer)); }},
        {"move assignment over it", [](SecureBuffer& buffer) { buffer = SecureBuffer(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SecureBuffer buffer(secret.data(), secret.size());
        ReleasedMemory::Watch(buffer.data(), buffer.size());
        c.release(buffer);
        ASSERT_TRUE(ReleasedMemory::Released());
        EXPECT_EQ(Bytes(secret.size(), 0), ReleasedMemory::BytesAtRelease());
    }
}

TEST(SecureBuffer, SecureWipeZeroesExactlyTheGivenRange) {
    Bytes bytes(8, 0xff);
    SecureWipe(bytes.data() + 2, 4);
    EXPECT_EQ(FromHex("ffff00000000ffff"), bytes);
}

// The whole buffer of the string, spare capacity included, is zero after the wipe: a string
// that shrank keeps its old characters beyond its new end.
template <class Char>
void ExpectWholeBufferWiped(std::basic_string<Char> text, size_t shrinkTo) {
    text.resize(shrinkTo);
    const Char* storage = text.data();
    const size_t capacity = text.capacity();
    WipeString(text);
    EXPECT_TRUE(text.empty());
    ASSERT_EQ(storage, text.data()) << "the buffer was given up instead of wiped";
    for (size_t i = 0; i < capacity; ++i) EXPECT_EQ(Char{0}, storage[i]) << "at " << i;
}

TEST(SecureBuffer, WipeStringZeroesTheWholeStringBuffer) {
    const struct {
        const char* name;
        size_t length;
        size_t shrinkTo;
    } cases[] = {
        {"short string held inside the object", 7, 7},
        {"long string on the heap", 100, 100},
        {"long string shrunk", 100, 3},
        {"empty", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectWholeBufferWiped(std::string(c.length, 's'), c.shrinkTo);
        ExpectWholeBufferWiped(std::u16string(c.length, u'\u79D8'), c.shrinkTo);
    }
}

}  // namespace
