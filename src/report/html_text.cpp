#include "report/html_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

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
    if (!(std::fabs(scaled) < 1e15)) {
        // printf's %f is what to_chars's fixed form is defined as; the
        // WebAssembly build's library has only the latter for whole numbers.
        // The program keeps the C locale's point.
        const int written = std::snprintf(at, fixed_room, "%.*f", decimals, scaled / scales[decimals]);
        return at + std::clamp(written, 0, static_cast<int>(fixed_room) - 1);
    }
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
