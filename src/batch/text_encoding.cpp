#include "batch/text_encoding.hpp"

#include <cerrno>
#include <cstring>

namespace batch {

namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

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
    const std::string_view head(raw_.data(), pending_);
    std::string from = encoding_;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") {
        raw_pos_ = 3, pending_ -= 3;
    } else if (from.empty() && (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF")) {
        from = head[0] == '\xFF' ? "UTF-16LE" : "UTF-16BE";
        raw_pos_ = 2, pending_ -= 2;
    }
    if (from.empty()) return true;
    cd_ = iconv_open("UTF-8", from.c_str());
    if (cd_ == iconv_t(-1)) {
        problem_ = "unknown encoding '" + from + "'";
        error_ = EINVAL;
        return false;
    }
    if (from.rfind("UTF-16", 0) == 0 || from.rfind("UCS-2", 0) == 0) bad_step_ = 2;
    return true;
}

std::ptrdiff_t DecodingSource::read(char* buf, std::size_t n) {
    if (!started_ && !start()) return -1;
    if (!problem_.empty()) return -1;
    if (cd_ != iconv_t(-1)) return convert(buf, n);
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

std::ptrdiff_t DecodingSource::convert(char* buf, std::size_t n) {
    while (out_pos_ == out_.size()) {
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
        if (pending_ == 0) return 0;
        std::array<char, 4 * (1 << 14)> tmp;
        char* src = raw_.data() + raw_pos_;
        std::size_t left = pending_;
        while (left > 0) {
            char* dst = tmp.data();
            std::size_t room = tmp.size();
            const std::size_t r = iconv(cd_, &src, &left, &dst, &room);
            out_.append(tmp.data(), tmp.size() - room);
            if (r != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) continue;
            if (errno == EINVAL && !eof_) break;  // the rest of a sequence is still to come
            // Invalid, or cut off by the end of the input.
            out_ += replacement;
            const std::size_t step = std::min(left, bad_step_);
            src += step, left -= step;
        }
        raw_pos_ = static_cast<std::size_t>(src - raw_.data());
        pending_ = left;
        if (eof_ && pending_ == 0 && out_.empty()) return 0;
    }
    const std::size_t k = std::min(n, out_.size() - out_pos_);
    std::memcpy(buf, out_.data() + out_pos_, k);
    out_pos_ += k;
    return static_cast<std::ptrdiff_t>(k);
}

FieldDecoder::FieldDecoder() = default;

FieldDecoder::~FieldDecoder() {
    if (cd_ != iconv_t(-1)) iconv_close(cd_);
}

void FieldDecoder::fix(std::string& field) {
    bool high = false;
    for (char c : field) high |= static_cast<unsigned char>(c) >= 0x80;
    if (!high || is_utf8(field)) return;
    // Opened on the first field that needs it: loading the converter slows
    // the rest of the run measurably, which a file in UTF-8 need not pay.
    if (!opened_) {
        opened_ = true;
        cd_ = iconv_open("UTF-8", "WINDOWS-1252");
    }
    out_.clear();
    char* src = field.data();
    std::size_t left = field.size();
    std::array<char, 1024> tmp;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (left > 0) {
        char* dst = tmp.data();
        std::size_t room = tmp.size();
        const std::size_t r = cd_ == iconv_t(-1) ? static_cast<std::size_t>(-1) : iconv(cd_, &src, &left, &dst, &room);
        out_.append(tmp.data(), tmp.size() - room);
        if (r != static_cast<std::size_t>(-1) || (cd_ != iconv_t(-1) && errno == E2BIG)) continue;
        // The five bytes Windows-1252 leaves undefined: the C1 controls of the same number.
        const auto c = static_cast<unsigned char>(*src);
        if (c < 0x80) {
            out_ += static_cast<char>(c);
        } else {
            out_ += static_cast<char>(0xC0 | (c >> 6));
            out_ += static_cast<char>(0x80 | (c & 0x3F));
        }
        ++src, --left;
    }
    field.swap(out_);
}

}  // namespace batch
