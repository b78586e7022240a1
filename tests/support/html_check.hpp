// A strict reader for the HTML the report writes: every element closed in
// order (or void, or self-closed inside svg), attributes quoted, every & a
// known or numeric reference, no stray < in text, well-formed UTF-8
// throughout. It is not a general HTML parser: it holds the report to the
// narrow form it means to write. Returns the first problem, or "".
#pragma once

#include <cctype>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

// Walks the markup once from front to back and hands back the first fault as text. html_problem
// runs utf8_valid over the whole input first, so the byte-wise scan after it never meets a broken
// sequence. It then goes from one < to the next, puts the text between tags and the attribute
// values through the same check_text, and keeps the names of open elements on a stack. A closing
// tag must match the top of that stack, which must be empty at the end.
inline bool utf8_valid(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length. C0 and C1 could only begin overlong forms and F5 and up
        // would pass U+10FFFF, so they get 0, like a stray continuation byte. E2 gives 3: two more
        // bytes must follow.
        std::size_t n = c < 0x80                 ? 1
                        : c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        if (n == 0 || i + n > s.size()) return false;
        unsigned char lo = 0x80, hi = 0xBF;
        // These four leads narrow the second byte: E0 and F0 shut out overlong forms, ED the
        // surrogates, F4 values above U+10FFFF. ED A0 80 fails because A0 is above 9F.
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
        for (std::size_t k = 1; k < n; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if (b < (k == 1 ? lo : 0x80) || b > (k == 1 ? hi : 0xBF)) return false;
        }
        i += n;
    }
    return true;
}

inline std::string html_problem(std::string_view h) {
    if (!utf8_valid(h)) return "not UTF-8";
    static constexpr std::string_view voids[] = {"meta", "br", "hr", "img", "link", "input", "col"};
    const auto is_void = [](std::string_view t) {
        for (std::string_view v : voids)
            if (t == v) return true;
        return false;
    };
    const auto name_char = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == ':'; };
    const auto check_text = [&](std::string_view t, std::size_t at) -> std::string {
        for (std::size_t i = 0; i < t.size(); ++i) {
            const auto c = static_cast<unsigned char>(t[i]);
            // Text from the main loop ends before the next <, so a < can be met here only inside
            // an attribute value; a > is refused in both.
            if (t[i] == '<' || t[i] == '>') return "a raw < or > in text at " + std::to_string(at + i);
            if (c < 0x20 && c != '\n' && c != '\t') return "a control character at " + std::to_string(at + i);
            if (t[i] != '&') continue;
            const std::size_t semi = t.find(';', i);
            // At most seven characters may stand between & and ; so that a semicolon further on in
            // the text is not taken for the end of a reference.
            if (semi == std::string_view::npos || semi - i > 8) return "a bare & at " + std::to_string(at + i);
            const std::string_view ref = t.substr(i + 1, semi - i - 1);
            const bool numeric =
                ref.size() > 1 && ref[0] == '#' && ref.find_first_not_of("0123456789", 1) == std::string_view::npos;
            if (!numeric && ref != "amp" && ref != "lt" && ref != "gt" && ref != "quot")
                return "an unknown reference &" + std::string(ref) + "; at " + std::to_string(at + i);
        }
        return {};
    };
    std::vector<std::string> open;
    std::size_t i = 0;
    while (i < h.size()) {
        const std::size_t lt = h.find('<', i);
        const std::string_view text = h.substr(i, lt == std::string_view::npos ? std::string_view::npos : lt - i);
        if (std::string p = check_text(text, i); !p.empty()) return p;
        if (lt == std::string_view::npos) break;
        i = lt + 1;
        if (h.substr(i, 8) == "!DOCTYPE") {
            i = h.find('>', i);
            if (i == std::string_view::npos) return "unterminated doctype";
            ++i;
            continue;
        }
        const bool closing = i < h.size() && h[i] == '/';
        if (closing) ++i;
        std::size_t n = i;
        while (n < h.size() && name_char(h[n])) ++n;
        const std::string tag(h.substr(i, n - i));
        if (tag.empty()) return "a < that starts no tag at " + std::to_string(lt);
        i = n;
        bool self_closed = false;
        while (true) {  // attributes
            while (i < h.size() && h[i] == ' ') ++i;
            if (i >= h.size()) return "unterminated tag <" + tag;
            if (h[i] == '>') break;
            // i is left on the >, as for a plain tag, so the one step after the loop passes both
            // forms.
            if (h.substr(i, 2) == "/>") {
                self_closed = true;
                ++i;
                break;
            }
            if (closing) return "attributes on </" + tag;
            std::size_t a = i;
            while (a < h.size() && (name_char(h[a]))) ++a;
            // A character that starts no name leaves a equal to i and ends here. The length test
            // comes before h[a + 1] is read.
            if (a == i || a + 1 >= h.size() || h[a] != '=' || h[a + 1] != '"')
                return "an unquoted or broken attribute in <" + tag + " at " + std::to_string(i);
            const std::size_t end = h.find('"', a + 2);
            if (end == std::string_view::npos) return "unterminated attribute in <" + tag;
            if (std::string p = check_text(h.substr(a + 2, end - a - 2), a + 2); !p.empty()) return p;
            i = end + 1;
            if (i < h.size() && h[i] != ' ' && h[i] != '>' && h[i] != '/') return "attributes run together in <" + tag;
        }
        ++i;  // past '>'
        if (closing) {
            if (open.empty() || open.back() != tag)
                return "</" + tag + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">");
            open.pop_back();
        } else if (self_closed) {
            bool in_svg = false;
            // Any open ancestor counts, not just the parent, so a shape in a group inside svg may
            // close itself.
            for (const std::string& o : open) in_svg |= o == "svg";
            if (!in_svg && !is_void(tag)) return "<" + tag + "/> outside svg";
        } else if (!is_void(tag)) {
            if (tag == "style") {  // raw text to its end tag
                const std::size_t end = h.find("</style>", i);
                if (end == std::string_view::npos) return "unterminated style";
                // i stops on the end tag, not past it: the next turn reads </style> as an ordinary
                // closing tag and pops the name pushed below.
                i = end;
            }
            open.push_back(tag);
        }
    }
    if (!open.empty()) return "<" + open.back() + "> never closed";
    return {};
}

}  // namespace test_support
