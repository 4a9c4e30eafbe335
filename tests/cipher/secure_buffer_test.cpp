// SecureBuffer: holds a copy of its bytes, moves without copying, and wipes on Clear.
#include <gtest/gtest.h>

#include <utility>

#include "cipher/secure_buffer.h"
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

TEST(SecureBuffer, SecureWipeZeroesExactlyTheGivenRange) {
    Bytes bytes(8, 0xff);
    SecureWipe(bytes.data() + 2, 4);
    EXPECT_EQ(FromHex("ffff00000000ffff"), bytes);
}

}  // namespace
