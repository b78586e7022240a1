#include "report/html_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace report {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// The code point of the well-formed UTF-8 sequence at s[i] and its length,
// or length 0.
struct Decoded {
    char32_t cp;
    std::size_t n;
};

Decoded decode(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cp = c & 0x0F;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cp = c & 0x07;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else return {0, 0};
    if (i + n > s.size() || b(i + 1) < lo || b(i + 1) > hi) return {0, 0};
    for (std::size_t k = 1; k < n; ++k) {
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return {0, 0};
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    return {cp, n};
}

// Characters an HTML parser reports as errors in the input stream.
bool html_forbidden(char32_t cp) {
    return (cp >= 0x7F && cp <= 0x9F) || (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
}

// The ASCII bytes that go out as they are.
constexpr std::array<bool, 128> plain_ascii = [] {
    std::array<bool, 128> t{};
    for (int c = 0x20; c < 0x7F; ++c) t[static_cast<std::size_t>(c)] = true;
    t['\t'] = t['\n'] = true;
    for (const char c : {'&', '<', '>', '"', '\''}) t[static_cast<std::size_t>(c)] = false;
    return t;
}();

}  // namespace

void append_html(std::string_view t, std::string& out) {
    // Bytes that need nothing go out in runs, one append each.
    std::size_t i = 0, run = 0;
    const auto put = [&](std::string_view s, std::size_t next) {
        out.append(t.data() + run, i - run);
        out += s;
        i = run = next;
    };
    while (i < t.size()) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) {
            if (plain_ascii[c]) {
                ++i;
                continue;
            }
            switch (c) {
                case '&': put("&amp;", i + 1); break;
                case '<': put("&lt;", i + 1); break;
                case '>': put("&gt;", i + 1); break;
                case '"': put("&quot;", i + 1); break;
                case '\'': put("&#39;", i + 1); break;
                default: put(replacement, i + 1);
            }
            continue;
        }
        const Decoded d = decode(t, i);
        if (d.n == 0 || html_forbidden(d.cp)) put(replacement, i + (d.n ? d.n : 1));
        else i += d.n;
    }
    out.append(t.data() + run, i - run);
}

void append_css_string(std::string_view t, std::string& out) {
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '&') {
                // A CSS escape: the code point in hex and a blank that ends it.
                const unsigned cp = c < 0x20 || c == 0x7F ? 0xFFFDu : unsigned{c};
                out += '\\';
                for (int shift = cp > 0xFF ? 12 : 4; shift >= 0; shift -= 4)
                    out += "0123456789abcdef"[(cp >> shift) & 0xF];
                out += ' ';
            } else {
                out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const Decoded d = decode(t, i);
        if (d.n == 0 || html_forbidden(d.cp)) {
            out += "\\fffd ";
            i += d.n ? d.n : 1;
            continue;
        }
        out += t.substr(i, d.n);
        i += d.n;
    }
}

namespace {

constexpr std::uint32_t scales9[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// x's exact decimal value rounded to `decimals` places, ties to even: what
// printf's %.*f writes, without the C library's printf (8 kB of the
// WebAssembly build for this one rare case). x is m 2^e: its digits are those
// of m 2^e, or of m 5^-e with the point -e places from the right. For |x| of
// at least 1, so the digits fit fixed_room.
char* put_exact_fixed(double x, int decimals, char* at) {
    if (std::signbit(x)) *at++ = '-';
    if (!std::isfinite(x)) return std::copy_n("inf", 3, at);
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>(bits >> 52 & 0x7FF);
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (biased ? std::uint64_t{1} << 52 : 0);
    int e = (biased ? biased : 1) - 1075;
    // The whole number, in base 10^9 digits from the lowest.
    std::array<std::uint32_t, 40> limb{static_cast<std::uint32_t>(m % 1000000000),
                                       static_cast<std::uint32_t>(m / 1000000000 % 1000000000),
                                       static_cast<std::uint32_t>(m / 1000000000 / 1000000000)};
    std::size_t used = 3;
    const auto times = [&](std::uint32_t f) {
        std::uint64_t carry = 0;
        for (std::size_t i = 0; i < used; ++i) {
            const std::uint64_t t = std::uint64_t{limb[i]} * f + carry;
            limb[i] = static_cast<std::uint32_t>(t % 1000000000);
            carry = t / 1000000000;
        }
        while (carry && used < limb.size()) {
            limb[used++] = static_cast<std::uint32_t>(carry % 1000000000);
            carry /= 1000000000;
        }
    };
    const int point = e < 0 ? -e : 0;  // digits after the point
    for (; e >= 31; e -= 31) times(std::uint32_t{1} << 31);
    if (e > 0) times(std::uint32_t{1} << e);
    for (; e <= -13; e += 13) times(1220703125);  // 5^13
    for (; e < 0; ++e) times(5);
    char digits[fixed_room];
    char* end = digits;
    while (used > 1 && limb[used - 1] == 0) --used;
    int k = 8;
    while (k > 0 && limb[used - 1] < scales9[k]) --k;  // the top digit's place
    for (std::size_t i = used; i-- > 0; k = 8)
        for (; k >= 0; --k) *end++ = static_cast<char>('0' + limb[i] / scales9[k] % 10);
    // Rounded to `decimals` places, or zeros added to them.
    const std::ptrdiff_t whole = (end - digits) - point;
    const std::ptrdiff_t kept = whole + decimals;
    if (point > decimals) {
        const char first = digits[kept];
        const bool more = std::any_of(digits + kept + 1, end, [](char c) { return c != '0'; });
        end = digits + kept;
        if (first > '5' || (first == '5' && (more || (digits[kept - 1] - '0') % 2))) {
            char* p = end;
            while (p != digits && *(p - 1) == '9') *--p = '0';
            if (p == digits) {
                *at++ = '1';
            } else {
                ++*(p - 1);
            }
        }
    }
    at = std::copy(digits, digits + whole, at);
    if (decimals > 0) {
        *at++ = '.';
        at = std::copy(digits + whole, end, at);
        at = std::fill_n(at, decimals - std::min<std::ptrdiff_t>(point, decimals), '0');
    }
    return at;
}

}  // namespace

char* put_fixed(double v, int decimals, char* at) {
    static constexpr double scales[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6};
    decimals = std::clamp(decimals, 0, 6);
    if (!std::isfinite(v)) v = 0;
    const double y = v * scales[decimals];
    // Rounded half away from zero, as std::round does, without the call: below
    // 2^52 the fraction y - trunc(y) is exact. The charts write many of these.
    double scaled;
    long long n = 0;
    if (std::fabs(y) < 0x1p52) {
        n = static_cast<long long>(y);
        const double fraction = y - static_cast<double>(n);
        if (fraction >= 0.5) ++n;
        else if (fraction <= -0.5) --n;
        scaled = static_cast<double>(n);
    } else scaled = std::round(y);
    if (!(std::fabs(scaled) < 1e15)) return put_exact_fixed(scaled / scales[decimals], decimals, at);
    // The digits of the scaled whole number from the right, the point put in
    // by hand.
    char buf[24];
    char* const end = buf + sizeof buf;
    char* p = end;
    auto u = static_cast<unsigned long long>(n < 0 ? -n : n);
    for (int k = 0; k < decimals; ++k, u /= 10) *--p = static_cast<char>('0' + u % 10);
    if (decimals > 0) *--p = '.';
    do *--p = static_cast<char>('0' + u % 10);
    while (u /= 10);
    if (n < 0) *--p = '-';
    return std::copy(p, end, at);
}

void append_fixed(double v, int decimals, std::string& out) {
    char buf[fixed_room];
    const char* const end = put_fixed(v, decimals, buf);
    out.append(buf, static_cast<std::size_t>(end - buf));
}

}  // namespace report
