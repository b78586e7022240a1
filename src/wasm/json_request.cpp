/*
 * Reads a text into a tree of JsonValue by recursive descent. The methods share one position, at_:
 * value() chooses the form by the first character, and object() and array() call it again for what
 * they hold. A false return goes straight up to document(), which reports the byte where at_
 * stopped; the tree may then be half filled.
 */
#include "wasm/json_request.hpp"

#include <cstdint>

namespace wasm {

namespace {

// Deep enough for any request; a deeper text is refused, not recursed into.
constexpr int max_depth = 16;

// Holds a view of the text, not a copy, so the text must outlive the parser. One parser reads one
// document, as at_ is not set back to the start.
class Parser {
public:
    explicit Parser(std::string_view t) : t_(t) {}

    std::optional<std::string> document(JsonValue& out) {
        if (!value(out, 0)) return problem();
        blanks();
        // Blanks after the value are allowed, anything else is not: "{} x" is refused at byte 3.
        if (at_ < t_.size()) return "request: text after the JSON value at byte " + std::to_string(at_);
        return std::nullopt;
    }

private:
    std::string problem() const { return "request: not JSON at byte " + std::to_string(at_); }

    void blanks() {
        while (at_ < t_.size() && (t_[at_] == ' ' || t_[at_] == '\t' || t_[at_] == '\n' || t_[at_] == '\r')) ++at_;
    }
    // The blanks stay skipped even when the character does not match, so a caller can try one
    // character after another.
    bool take(char c) {
        blanks();
        if (at_ < t_.size() && t_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool word(std::string_view w) {
        if (t_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }

    bool value(JsonValue& v, int depth) {
        // The outermost value has depth 0, so 17 arrays one inside the other are read and an 18th
        // is refused.
        if (depth > max_depth) return false;
        blanks();
        if (at_ >= t_.size()) return false;
        const char c = t_[at_];
        if (c == '"') {
            v.kind = JsonValue::Kind::string;
            return string(v.text);
        }
        if (c == '{') return object(v, depth);
        if (c == '[') return array(v, depth);
        if (word("true")) return v.kind = JsonValue::Kind::boolean, v.boolean = true, true;
        // The boolean is left at its default false, which holds because each value handed in here
        // is a fresh one.
        if (word("false")) return v.kind = JsonValue::Kind::boolean, true;
        if (word("null")) return v.kind = JsonValue::Kind::null, true;
        const std::size_t start = at_;
        while (at_ < t_.size() && std::string_view("+-.0123456789eE").find(t_[at_]) != std::string_view::npos) ++at_;
        // No number character at all means no known form begins here; at_ has not moved, so the
        // problem names this byte.
        if (at_ == start) return false;
        v.kind = JsonValue::Kind::number;
        v.text = t_.substr(start, at_ - start);
        return true;
    }

    bool object(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::object;
        ++at_;
        // The empty object is taken only here: after a comma the loop wants another key, so
        // {"a":1,} is refused.
        if (take('}')) return true;
        do {
            blanks();
            std::string key;
            if (at_ >= t_.size() || t_[at_] != '"' || !string(key) || !take(':')) return false;
            JsonValue item;
            if (!value(item, depth + 1)) return false;
            // A repeated key is kept as a second entry, and find() gives the first.
            v.fields.emplace_back(std::move(key), std::move(item));
        } while (take(','));
        return take('}');
    }

    bool array(JsonValue& v, int depth) {
        v.kind = JsonValue::Kind::array;
        ++at_;
        if (take(']')) return true;
        do {
            // The item is read in its place in the list; the recursion adds only to the item's own
            // lists, so the reference from back() stays good.
            v.items.emplace_back();
            if (!value(v.items.back(), depth + 1)) return false;
        } while (take(','));
        return take(']');
    }

    // Moves at_ past the digits it has read even when it fails, so a caller that wants to go on
    // must put at_ back itself. 00e9 gives 14 * 16 + 9 = 233.
    bool hex4(std::uint32_t& u) {
        if (at_ + 4 > t_.size()) return false;
        u = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = t_[at_++];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) return false;
            u = u * 16 + static_cast<std::uint32_t>(d);
        }
        return true;
    }

    // Surrogate halves must be replaced before this call, as they would be encoded like any other
    // value. 0x20AC takes the three-byte branch and gives E2 82 AC.
    static void utf8(std::uint32_t u, std::string& out) {
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }

    bool string(std::string& out) {
        ++at_;  // the opening quote
        for (;;) {
            if (at_ >= t_.size()) return false;
            const char c = t_[at_++];
            if (c == '"') return true;
            // Without the unsigned cast, the bytes of a UTF-8 character would be negative where
            // char is signed, and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at_ >= t_.size()) return false;
            const char e = t_[at_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t u;
                    if (!hex4(u)) return false;
                    // A surrogate pair is one character; a lone half is U+FFFD, as a
                    // browser's encoder makes it.
                    if (u >= 0xD800 && u < 0xDC00 && t_.substr(at_, 2) == "\\u") {
                        const std::size_t back = at_;
                        at_ += 2;
                        std::uint32_t lo;
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        if (hex4(lo) && lo >= 0xDC00 && lo < 0xE000) u = 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00);
                        else at_ = back;
                    }
                    if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;
                    utf8(u, out);
                    break;
                }
                default: return false;
            }
        }
    }

    std::string_view t_;
    std::size_t at_ = 0;
};

}  // namespace

// Null also for a value that is no object, since its fields are empty. The pointer is into this
// value's own list and lasts only while that list is unchanged.
const JsonValue* JsonValue::find(std::string_view key) const {
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

std::optional<std::string> parse_json(std::string_view text, JsonValue& out) {
    // Clears what an earlier call left, since the parser only adds to the lists and texts.
    out = JsonValue{};
    return Parser(text).document(out);
}

}  // namespace wasm
