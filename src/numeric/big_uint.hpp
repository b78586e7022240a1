// Just enough unsigned big-integer arithmetic for exact decimal conversion,
// at compile time (the literals) and at run time (number entry). The largest
// number built is 10^342 shifted left by 63 bits, the divisor of the last
// step of reading a number, about 1200 bits; the capacity leaves room.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace numeric {

class BigUint {
public:
    constexpr BigUint() = default;
    constexpr explicit BigUint(std::uint64_t v) {
        w_[0] = static_cast<std::uint32_t>(v);
        w_[1] = static_cast<std::uint32_t>(v >> 32);
        n_ = w_[1] ? 2 : (w_[0] ? 1 : 0);
    }

    constexpr bool is_zero() const { return n_ == 0; }

    // *this * m + a.
    constexpr void mul_add(std::uint32_t m, std::uint32_t a = 0) {
        std::uint64_t carry = a;
        for (int i = 0; i < n_; ++i) {
            const std::uint64_t p = std::uint64_t{w_[i]} * m + carry;
            w_[i] = static_cast<std::uint32_t>(p);
            carry = p >> 32;
        }
        if (carry) w_[n_++] = static_cast<std::uint32_t>(carry);
        trim();
    }

    constexpr void shift_left(int bits) {
        if (n_ == 0 || bits == 0) return;
        const int words = bits / 32;
        const int rest = bits % 32;
        const int top = n_ + words;
        w_[top] = 0;
        for (int i = n_ - 1; i >= 0; --i) {
            const std::uint64_t v = std::uint64_t{w_[i]} << rest;
            w_[i + words + 1] |= static_cast<std::uint32_t>(v >> 32);
            w_[i + words] = static_cast<std::uint32_t>(v);
        }
        for (int i = 0; i < words; ++i) w_[i] = 0;
        n_ = top + 1;
        trim();
    }

    constexpr int bit_length() const {
        if (n_ == 0) return 0;
        return (n_ - 1) * 32 + (32 - std::countl_zero(w_[n_ - 1]));
    }

    constexpr bool bit(int i) const {
        const int word = i / 32;
        return word < n_ && ((w_[word] >> (i % 32)) & 1u);
    }

    // Any bit below bit i set.
    constexpr bool any_below(int i) const {
        const int word = std::min(i / 32, n_);
        for (int k = 0; k < word; ++k)
            if (w_[k]) return true;
        return word < n_ && (w_[word] & ((1u << (i % 32)) - 1u));
    }

    // Bits pos .. pos+63.
    constexpr std::uint64_t bits_from(int pos) const {
        std::uint64_t r = 0;
        for (int k = 0; k < 64; ++k)
            if (bit(pos + k)) r |= std::uint64_t{1} << k;
        return r;
    }

    friend constexpr int compare(const BigUint& a, const BigUint& b) {
        if (a.n_ != b.n_) return a.n_ < b.n_ ? -1 : 1;
        for (int i = a.n_ - 1; i >= 0; --i)
            if (a.w_[i] != b.w_[i]) return a.w_[i] < b.w_[i] ? -1 : 1;
        return 0;
    }

    // *this -= o, with *this >= o.
    constexpr void subtract(const BigUint& o) {
        std::int64_t borrow = 0;
        for (int i = 0; i < n_; ++i) {
            std::int64_t d = std::int64_t{w_[i]} - (i < o.n_ ? o.w_[i] : 0) - borrow;
            borrow = d < 0;
            if (d < 0) d += std::int64_t{1} << 32;
            w_[i] = static_cast<std::uint32_t>(d);
        }
        trim();
    }

private:
    constexpr void trim() {
        while (n_ > 0 && w_[n_ - 1] == 0) --n_;
    }

    std::array<std::uint32_t, 48> w_{};
    int n_ = 0;  // words in use; the highest one is not zero
};

constexpr void multiply_by_power_of_ten(BigUint& b, int k) {
    for (; k >= 9; k -= 9) b.mul_add(1000000000u);
    for (; k > 0; --k) b.mul_add(10u);
}

// floor(num / den) for a quotient below 2^quotient_bits (at most 64); num
// becomes the remainder. A larger quotient comes out at 2^(quotient_bits-1)
// or more.
constexpr std::uint64_t divide_small(BigUint& num, const BigUint& den, int quotient_bits) {
    std::uint64_t q = 0;
    for (int k = quotient_bits - 1; k >= 0; --k) {
        BigUint t = den;
        t.shift_left(k);
        if (compare(num, t) >= 0) {
            num.subtract(t);
            q |= std::uint64_t{1} << k;
        }
    }
    return q;
}

}  // namespace numeric
