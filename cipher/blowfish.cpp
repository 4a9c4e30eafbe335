// Blowfish (Schneier, 1993). The initial P-array and S-boxes are the fractional hexadecimal
// digits of pi; they are computed once per process (at the first key) instead of being typed
// in, so a wrong digit cannot hide in a table (the published test vectors check the result).
#include "cipher/blowfish.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

#include "cipher/secure_buffer.h"

namespace {

constexpr int kRounds = 16;
constexpr size_t kPWords = kRounds + 2;
constexpr size_t kSBoxWords = 4 * 256;
constexpr size_t kInitialWords = kPWords + kSBoxWords;

// A fixed-point number: word 0 is the integer part, word i the i-th 32-bit fraction word.
using FixedPoint = std::vector<uint32_t>;

// Divides x by a small divisor; the words before `from` (the most significant) are zero.
// A divisor given as std::integral_constant is known when compiling, and the compiler turns
// the division into multiplications (a hardware division per word is what makes computing
// the digits slow).
template <class Divisor>
void DivideBy(FixedPoint& x, Divisor divisor, size_t from = 0) {
    uint64_t remainder = 0;
    for (size_t i = from; i < x.size(); ++i) {
        const uint64_t current = (remainder << 32) | x[i];
        const uint64_t quotient = current / divisor;
        x[i] = static_cast<uint32_t>(quotient);
        remainder = current - quotient * divisor;
    }
}

void MultiplyBy(FixedPoint& x, uint32_t factor) {
    uint64_t carry = 0;
    for (size_t i = x.size(); i-- > 0;) {
        const uint64_t current = static_cast<uint64_t>(x[i]) * factor + carry;
        x[i] = static_cast<uint32_t>(current);
        carry = current >> 32;
    }
}

void Add(FixedPoint& x, const FixedPoint& y) {
    uint64_t carry = 0;
    for (size_t i = x.size(); i-- > 0;) {
        const uint64_t sum = static_cast<uint64_t>(x[i]) + y[i] + carry;
        x[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
}

void Subtract(FixedPoint& x, const FixedPoint& y) {
    uint64_t borrow = 0;
    for (size_t i = x.size(); i-- > 0;) {
        const uint64_t subtrahend = static_cast<uint64_t>(y[i]) + borrow;
        borrow = x[i] < subtrahend ? 1 : 0;
        x[i] = static_cast<uint32_t>((static_cast<uint64_t>(x[i]) + (borrow << 32)) - subtrahend);
    }
}

// arctan(1/x) = 1/x - 1/(3x^3) + 1/(5x^5) - ...
template <uint32_t x>
FixedPoint ArctanOfInverse(size_t words) {
    FixedPoint sum(words, 0);
    FixedPoint power(words, 0);
    FixedPoint term(words, 0);
    power[0] = 1;
    DivideBy(power, std::integral_constant<uint32_t, x>{});
    // The powers shrink fast: skip their leading zero words, and stop when nothing is left.
    size_t leading = 0;
    for (uint32_t k = 0;; ++k) {
        while (leading < words && power[leading] == 0) ++leading;
        if (leading == words) break;
        std::fill(term.begin(), term.begin() + leading, 0);
        std::copy(power.begin() + leading, power.end(), term.begin() + leading);
        DivideBy(term, 2 * k + 1, leading);
        if (k % 2 == 0) {
            Add(sum, term);
        } else {
            Subtract(sum, term);
        }
        DivideBy(power, std::integral_constant<uint32_t, x * x>{}, leading);
    }
    return sum;
}

// The first kInitialWords 32-bit words of pi's fraction, by Machin's formula
// pi = 16 arctan(1/5) - 4 arctan(1/239). Each truncating division loses under one unit of
// the last word; two guard words absorb the tens of thousands of them.
std::array<uint32_t, kInitialWords> ComputePiFractionWords() {
    constexpr size_t kGuardWords = 2;
    constexpr size_t kWords = 1 + kInitialWords + kGuardWords;
    FixedPoint pi = ArctanOfInverse<5>(kWords);
    MultiplyBy(pi, 16);
    FixedPoint correction = ArctanOfInverse<239>(kWords);
    MultiplyBy(correction, 4);
    Subtract(pi, correction);
    std::array<uint32_t, kInitialWords> fraction{};
    std::copy(pi.begin() + 1, pi.begin() + 1 + kInitialWords, fraction.begin());
    return fraction;
}

const std::array<uint32_t, kInitialWords>& InitialValues() {
    static const std::array<uint32_t, kInitialWords> values = ComputePiFractionWords();
    return values;
}

uint32_t LoadLittleEndian(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void StoreLittleEndian(uint32_t value, uint8_t* p) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value >> 16);
    p[3] = static_cast<uint8_t>(value >> 24);
}

}  // namespace

struct CBlowfishCipher::Schedule {
    uint32_t p[kPWords];
    uint32_t s[4][256];

    ~Schedule() { SecureWipe(this, sizeof(*this)); }

    uint32_t F(uint32_t x) const {
        return ((s[0][x >> 24] + s[1][(x >> 16) & 0xFF]) ^ s[2][(x >> 8) & 0xFF]) + s[3][x & 0xFF];
    }

    void Encrypt(uint32_t& left, uint32_t& right) const {
        uint32_t l = left, r = right;
        for (int i = 0; i < kRounds; i += 2) {
            l ^= p[i];
            r ^= F(l);
            r ^= p[i + 1];
            l ^= F(r);
        }
        left = r ^ p[kRounds + 1];
        right = l ^ p[kRounds];
    }

    void Decrypt(uint32_t& left, uint32_t& right) const {
        uint32_t l = left, r = right;
        for (int i = kRounds + 1; i > 1; i -= 2) {
            l ^= p[i];
            r ^= F(l);
            r ^= p[i - 1];
            l ^= F(r);
        }
        left = r ^ p[0];
        right = l ^ p[1];
    }
};

CBlowfishCipher::CBlowfishCipher() : m_schedule(std::make_unique<Schedule>()) {}

CBlowfishCipher::~CBlowfishCipher() = default;

int CBlowfishCipher::SetKey(const uint8_t* key, int keyLength, int blockLength) {
    m_blockLength = blockLength;
    m_keyLength = keyLength;
    if (keyLength < 8 || keyLength > 56) Raise(KeyLengthNotAllowed);
    if (blockLength != 8) Raise(BlockLengthNotAllowed);

    Schedule& schedule = *m_schedule;
    const auto& initial = InitialValues();
    std::memcpy(schedule.p, initial.data(), sizeof(schedule.p));
    std::memcpy(schedule.s, initial.data() + kPWords, sizeof(schedule.s));

    // The key, taken cyclically four bytes at a time with the first byte most significant.
    int position = 0;
    for (auto& word : schedule.p) {
        uint32_t keyWord = 0;
        for (int i = 0; i < 4; ++i) {
            keyWord = keyWord << 8 | key[position];
            position = (position + 1) % keyLength;
        }
        word ^= keyWord;
    }

    // Every P and S word in turn is replaced by the running encryption of a zero block.
    uint32_t left = 0, right = 0;
    for (size_t i = 0; i < kPWords; i += 2) {
        schedule.Encrypt(left, right);
        schedule.p[i] = left;
        schedule.p[i + 1] = right;
    }
    for (auto& box : schedule.s) {
        for (size_t i = 0; i < 256; i += 2) {
            schedule.Encrypt(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
    return 0;
}

int CBlowfishCipher::EncryptBlock(const uint8_t* in, uint8_t* out) {
    uint32_t left = LoadLittleEndian(in), right = LoadLittleEndian(in + 4);
    m_schedule->Encrypt(left, right);
    StoreLittleEndian(left, out);
    StoreLittleEndian(right, out + 4);
    return 0;
}

int CBlowfishCipher::DecryptBlock(const uint8_t* in, uint8_t* out) {
    uint32_t left = LoadLittleEndian(in), right = LoadLittleEndian(in + 4);
    m_schedule->Decrypt(left, right);
    StoreLittleEndian(left, out);
    StoreLittleEndian(right, out + 4);
    return 0;
}
