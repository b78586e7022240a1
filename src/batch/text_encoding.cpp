/*
 * Hands a byte source on as UTF-8. The first read looks for a byte-order mark and settles the
 * encoding; after that bytes either pass straight through or are decoded from raw_ into out_, from
 * which the reads are served. A decoding failure is remembered in kind_ and reported only after
 * the text before it has been handed out, and problem() then words it. FieldDecoder works apart
 * from this, on one field at a time.
 */
#include "batch/text_encoding.hpp"

#include <cctype>
#include <cerrno>
#include <cstring>

namespace batch {

namespace {

// Windows-1252 from 0x80 to 0x9F (the rest is Latin-1); the five bytes it
// leaves undefined are the C1 controls of the same number, as the WHATWG
// decoder (and so the page's TextDecoder) reads them.
constexpr std::array<char16_t, 32> windows_1252_80{0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                   0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                   0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                   0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// b must be in capitals, since only a is raised: cp1252 matches CP1252.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

bool names_windows_1252(std::string_view e) {
    for (std::string_view n : {"CP1252", "WINDOWS-1252", "WINDOWS1252", "MS-ANSI"})
        if (same_name(e, n)) return true;
    return false;
}

bool names_utf8(std::string_view e) { return same_name(e, "UTF-8") || same_name(e, "UTF8"); }

}  // namespace

// Gives 0 where no valid character starts at i, which must be inside s. The narrowed second byte
// keeps out overlong forms (E0 80 80), surrogates (ED A0 80) and values above U+10FFFF (F4 90 80
// 80).
std::size_t utf8_length(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else return 0;
    // Must come before the bytes after the first are looked at, as s may end inside the character.
    if (i + n > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
    return n;
}

bool is_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = utf8_length(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

void append_windows_1252(std::string_view bytes, std::string& out) {
    for (const char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
            continue;
        }
        const char16_t u = c < 0xA0 ? windows_1252_80[c - 0x80] : c;
        // Below 0x800 two bytes do, otherwise three: 0xE9 becomes C3 A9, and 0x80, which is
        // U+20AC, becomes E2 82 AC.
        if (u < 0x800) {
            out += static_cast<char>(0xC0 | (u >> 6));
        } else {
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

DecodingSource::DecodingSource(ByteSource& in, std::string encoding) : in_(in), encoding_(std::move(encoding)) {}

DecodingSource::~DecodingSource() {
    if (cd_ != iconv_t(-1)) iconv_close(cd_);
}

bool DecodingSource::start() {
    started_ = true;
    // A pipe may hand the mark over a byte at a time.
    while (pending_ < 3 && !eof_) {
        const std::ptrdiff_t k = in_.read(raw_.data() + pending_, 3 - pending_);
        if (k < 0) {
            error_ = in_.error();
            return false;
        }
        if (k == 0) eof_ = true;
        pending_ += static_cast<std::size_t>(k);
    }
    // At most three bytes are held here, fewer if the input is shorter. Those that are not part of
    // a mark stay pending in raw_ and are the first text to be read.
    const std::string_view head(raw_.data(), pending_);
    from_ = encoding_;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        // The mark counts in consumed_, so the offsets in messages are those of the input itself.
        raw_pos_ = 3, pending_ -= 3, consumed_ = 3;
        had_mark_ = true;
    } else if (from_.empty() && (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF")) {
        // Only without a named encoding. The third byte already read stays pending as the first
        // byte of the text.
        from_ = head[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
        raw_pos_ = 2, pending_ -= 2, consumed_ = 2;
        had_mark_ = true;
    }
    if (from_.empty()) return true;
    not_utf8_ = !names_utf8(from_);
    // Decoded by the table above, which has a character for each byte, so this path needs no iconv
    // and cannot fail.
    if (names_windows_1252(from_)) {
        windows_1252_ = true;
        return true;
    }
    cd_ = iconv_open("UTF-8", from_.c_str());
    if (cd_ == iconv_t(-1)) {
        kind_ = Kind::unknown_encoding;
        error_ = EINVAL;
        return false;
    }
    return true;
}

std::string DecodingSource::problem(std::string_view what) const {
    static constexpr char hex[] = "0123456789ABCDEF";
    switch (kind_) {
        case Kind::unknown_encoding: return "unknown encoding '" + from_ + "'";
        case Kind::undecodable:
            return "cannot read " + std::string(what) + " as " + from_ + ": line " + std::to_string(problem_line_) +
                   ", byte offset " + std::to_string(problem_offset_) + " (0x" + hex[problem_byte_ >> 4] +
                   hex[problem_byte_ & 15] + ")";
        case Kind::cut_short:
            return std::string(what) + " is cut short: it ends inside a " + from_ + " character (line " +
                   std::to_string(problem_line_) + ", byte offset " + std::to_string(problem_offset_) + ")";
        case Kind::none: break;
    }
    return {};
}

std::ptrdiff_t DecodingSource::read(char* buf, std::size_t n) {
    if (!started_ && !start()) return -1;
    if (kind_ == Kind::unknown_encoding) return -1;
    if (converting()) return convert(buf, n);
    // The bytes start() read while looking for a mark go out before the source is read again.
    if (pending_ > 0) {
        const std::size_t k = std::min(n, pending_);
        std::memcpy(buf, raw_.data() + raw_pos_, k);
        raw_pos_ += k, pending_ -= k;
        return static_cast<std::ptrdiff_t>(k);
    }
    const std::ptrdiff_t k = in_.read(buf, n);
    if (k < 0) error_ = in_.error();
    return k;
}

// at counts from raw_pos_, so this has to run before raw_pos_ and consumed_ move past the decoded
// bytes.
void DecodingSource::stop(Kind k, std::size_t at) {
    kind_ = k;
    error_ = EILSEQ;
    problem_line_ = lines_;
    problem_offset_ = consumed_ + static_cast<long long>(at);
    problem_byte_ = static_cast<unsigned char>(raw_[raw_pos_ + at]);
}

// The pending raw bytes into out_, as far as they go.
void DecodingSource::decode_raw() {
    char* const first = raw_.data() + raw_pos_;
    char* src = first;
    std::size_t left = pending_;
    if (windows_1252_) {
        append_windows_1252({src, left}, out_);
        src += left, left = 0;
    }
    bool bad = false, cut = false;
    while (left > 0) {
        std::array<char, 4 * (1 << 14)> tmp;
        char* dst = tmp.data();
        std::size_t room = tmp.size();
        const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
        out_.append(tmp.data(), tmp.size() - room);
        // E2BIG only means tmp is full: what it held is already in out_, and the loop goes on with
        // the rest.
        if (r != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        if (errno == EINVAL && !eof_) break;  // the rest of a sequence is still to come
        // With the input at its end, an incomplete sequence can no longer be completed, so it is
        // cut short; other errors here mean bytes the encoding does not allow.
        cut = errno == EINVAL;
        bad = !cut;
        break;
    }
    // A mark the named encoding decodes is no text either.
    if (first_out_ && !out_.empty()) {
        // Looked at once, on the first text decoded: input named UTF-16LE that begins with FF FE
        // yields EF BB BF here.
        first_out_ = false;
        if (out_.starts_with("\xEF\xBB\xBF")) {
            out_.erase(0, 3);
            had_mark_ = true;
        }
    }
    for (const char c : out_) {
        // CR LF counts as one line end, at the CR. after_cr_ outlives the call, so a pair split
        // between two calls is still counted once.
        if (c == '\r' || (c == '\n' && !after_cr_)) ++lines_;
        after_cr_ = c == '\r';
    }
    const auto done = static_cast<std::size_t>(src - first);
    if (bad || cut) stop(bad ? Kind::undecodable : Kind::cut_short, done);
    consumed_ += static_cast<long long>(done);
    raw_pos_ += done;
    pending_ = left;
}

std::ptrdiff_t DecodingSource::convert(char* buf, std::size_t n) {
    // Loops because a read may bring only part of a character, or just a mark, and so no text;
    // returning 0 then would look like the end of the input.
    while (out_pos_ == out_.size()) {
        // Checked only when out_ is used up, so the good text before a bad byte is still
        // delivered.
        if (kind_ != Kind::none) return -1;
        out_.clear();
        out_pos_ = 0;
        // More raw bytes, keeping an incomplete sequence at the front.
        if (!eof_) {
            std::memmove(raw_.data(), raw_.data() + raw_pos_, pending_);
            raw_pos_ = 0;
            const std::ptrdiff_t k = in_.read(raw_.data() + pending_, raw_.size() - pending_);
            if (k < 0) {
                error_ = in_.error();
                return -1;
            }
            if (k == 0) eof_ = true;
            pending_ += static_cast<std::size_t>(k);
        }
        // Bytes still pending at the end of the input go to decode_raw once more, which reports
        // them if they are an incomplete character.
        if (pending_ == 0) return 0;
        decode_raw();
    }
    const std::size_t k = std::min(n, out_.size() - out_pos_);
    std::memcpy(buf, out_.data() + out_pos_, k);
    out_pos_ += k;
    return static_cast<std::ptrdiff_t>(k);
}

// False means the field stands as it is and out is untouched. One invalid sequence makes the whole
// field Windows-1252, its valid UTF-8 parts included. field must not view out, which is cleared
// before field is read.
bool FieldDecoder::decode(std::string_view field, std::string& out) const {
    bool high = false;
    for (char c : field) high |= static_cast<unsigned char>(c) >= 0x80;
    if (!high || is_utf8(field)) return false;
    out.clear();
    append_windows_1252(field, out);
    return true;
}

}  // namespace batch
