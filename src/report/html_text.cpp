#include "report/html_text.hpp"

#include <algorithm>
#include <charconv>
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

}  // namespace

void append_html(std::string_view t, std::string& out) {
    for (std::size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) {
            switch (c) {
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '"': out += "&quot;"; break;
                case '\'': out += "&#39;"; break;
                default:
                    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) out += replacement;
                    else out += static_cast<char>(c);
            }
            ++i;
            continue;
        }
        const Decoded d = decode(t, i);
        if (d.n == 0 || html_forbidden(d.cp)) {
            out += replacement;
            i += d.n ? d.n : 1;
            continue;
        }
        out += t.substr(i, d.n);
        i += d.n;
    }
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

void append_fixed(double v, int decimals, std::string& out) {
    static constexpr double scales[] = {1, 10, 100, 1000, 1e4, 1e5, 1e6};
    decimals = std::clamp(decimals, 0, 6);
    if (!std::isfinite(v)) v = 0;
    const double scaled = std::round(v * scales[decimals]);
    char buf[64];
    if (!(std::fabs(scaled) < 1e15)) {
        // printf's %f is what to_chars's fixed form is defined as; the
        // WebAssembly build's library has only the latter for whole numbers.
        // The program keeps the C locale's point.
        char big[330];  // the largest double's 309 digits, a sign, a point and 6 decimals
        std::snprintf(big, sizeof big, "%.*f", decimals, scaled / scales[decimals]);
        out += big;
        return;
    }
    // The digits of the scaled whole number, the point put in by hand: the
    // charts write many of these.
    const long long n = static_cast<long long>(scaled);
    if (n < 0) out += '-';
    const auto r = std::to_chars(buf, buf + sizeof buf, n < 0 ? -n : n);
    std::string_view digits(buf, static_cast<std::size_t>(r.ptr - buf));
    const auto d = static_cast<std::size_t>(decimals);
    if (digits.size() <= d) {
        out += "0.";
        out.append(d - digits.size(), '0');
        out += digits;
        return;
    }
    out += digits.substr(0, digits.size() - d);
    if (d == 0) return;
    out += '.';
    out += digits.substr(digits.size() - d);
}

}  // namespace report
