#include "console/terminal/key_decoder.hpp"

#include <limits>
#include <string_view>

#include "console/terminal/key_table.hpp"

namespace console {

namespace {

constexpr unsigned char esc_byte = 0x1B;
constexpr Key esc_key = Key::ch(27);

// Byte classes of an escape sequence: parameters and intermediates continue
// it, a final byte ends it. rxvt ends its Shift forms with "$", which is an
// intermediate byte elsewhere; no key sequence uses "$" as one, so it ends.
constexpr bool is_param(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool is_intermediate(unsigned char b) { return b >= 0x20 && b <= 0x2F && b != '$'; }
constexpr bool is_final(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || b == '$'; }

// Parameters of a sequence: up to four numbers separated by ";", each of
// which may be left out. Anything else (private markers, sub-parameters,
// intermediates) is no key.
struct Params {
    static constexpr std::size_t max = 4;
    unsigned value[max] = {};
    bool given[max] = {};
    std::size_t count = 0;

    unsigned get(std::size_t i, unsigned dflt) const { return i < count && given[i] ? value[i] : dflt; }
};

std::optional<Params> parse_params(std::string_view body) {
    Params p;
    if (body.empty()) return p;
    p.count = 1;
    for (unsigned char b : body) {
        if (b == ';') {
            if (p.count == Params::max) return std::nullopt;
            ++p.count;
        } else if (b >= '0' && b <= '9') {
            unsigned& v = p.value[p.count - 1];
            v = v * 10 + (b - '0');
            if (v > 9999) return std::nullopt;
            p.given[p.count - 1] = true;
        } else {
            return std::nullopt;
        }
    }
    return p;
}

// The modifier parameter m (1 + modifier bits) as bits, or nothing when it
// is out of range.
std::optional<unsigned> modifier_bits(unsigned m) {
    if (m < 1 || m > 16) return std::nullopt;
    return m - 1;
}

// A cursor or function key named by its final byte: ESC [ A, ESC [ 1 ; 5 A,
// and the older ESC [ 5 A / ESC O 5 P with the modifier alone.
Key letter_key(const Params& p, std::optional<key_table::Named> named, unsigned extra) {
    if (!named) return {};
    std::optional<unsigned> bits;
    if (p.count <= 1) {
        bits = modifier_bits(p.get(0, 1));
    } else if (p.count == 2 && p.get(0, 1) == 1) {
        bits = modifier_bits(p.get(1, 1));
    }
    if (!bits) return {};
    return key_table::resolve(*named, *bits | extra);
}

// ESC [ n ~, ESC [ n ; m ~ and rxvt's ESC [ n ^ / $ / @.
Key tilde_key(const Params& p, std::uint8_t suffix_mods, unsigned extra) {
    if (p.count < 1 || p.count > 2 || !p.given[0]) return {};
    std::optional<key_table::Named> named = key_table::tilde_number(p.value[0]);
    std::optional<unsigned> bits = modifier_bits(p.get(1, 1));
    if (!named || !bits) return {};
    return key_table::resolve(*named, *bits | suffix_mods | extra);
}

std::int64_t saturating_add(std::int64_t a, std::int64_t b) {
    if (a > std::numeric_limits<std::int64_t>::max() - b) return std::numeric_limits<std::int64_t>::max();
    return a + b;
}

}  // namespace

void KeyDecoder::feed(const unsigned char* p, std::size_t n, std::int64_t now_ms) {
    expire_if_due(now_ms);
    if (n == 0) return;
    last_ms_ = now_ms;
    for (std::size_t i = 0; i < n; ++i) byte(p[i]);
}

std::optional<Key> KeyDecoder::next(std::int64_t now_ms) {
    expire_if_due(now_ms);
    if (out_.empty()) return std::nullopt;
    Key k = out_.front();
    out_.pop_front();
    return k;
}

std::optional<std::int64_t> KeyDecoder::deadline() const {
    if (!pending()) return std::nullopt;
    return saturating_add(last_ms_, key_sequence_timeout_ms);
}

std::size_t KeyDecoder::held_bytes() const {
    switch (state_) {
        case State::ground:
        case State::skip: return 0;
        case State::esc: return 1;
        case State::esc_esc: return 2;
        case State::csi:
        case State::ss3:
        case State::linux_fn: return (alt_prefix_ ? 2 : 1) + len_;
        case State::utf8: return utf8_have_;
    }
    return 0;
}

void KeyDecoder::flush() { resolve_incomplete(); }

void KeyDecoder::clear() {
    out_.clear();
    reset_sequence();
}

void KeyDecoder::expire_if_due(std::int64_t now_ms) {
    if (pending() && now_ms >= *deadline()) resolve_incomplete();
}

void KeyDecoder::emit(Key k) {
    if (k.kind != Key::Kind::none) out_.push_back(k);
}

void KeyDecoder::reset_sequence() {
    state_ = State::ground;
    len_ = 0;
    alt_prefix_ = false;
    cp_ = 0;
    utf8_need_ = 0;
    utf8_have_ = 0;
}

bool KeyDecoder::append(unsigned char b) {
    if (len_ == buf_.size()) return false;
    buf_[len_++] = b;
    return true;
}

void KeyDecoder::ground_byte(unsigned char b) {
    if (b == esc_byte) {
        state_ = State::esc;
    } else if (b == 0) {
        emit(Key::scan_code(scan::ctrl_2));  // Ctrl-Space / Ctrl-2
    } else if (b == 0x7F || b == 0x08) {
        emit(Key::ch(8));  // Backspace, whichever the terminal sends
    } else if (b < 0x80 || !utf8_) {
        emit(Key::ch(b));
    } else {
        // Lead byte of a multi-byte character; the range of its second byte
        // excludes overlong forms, surrogates and values past U+10FFFF.
        utf8_lo_ = 0x80;
        utf8_hi_ = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            utf8_need_ = 1;
            cp_ = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            utf8_need_ = 2;
            cp_ = b & 0x0F;
            if (b == 0xE0) utf8_lo_ = 0xA0;
            if (b == 0xED) utf8_hi_ = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            utf8_need_ = 3;
            cp_ = b & 0x07;
            if (b == 0xF0) utf8_lo_ = 0x90;
            if (b == 0xF4) utf8_hi_ = 0x8F;
        } else {
            return;  // a stray continuation byte or one that never starts a character
        }
        utf8_have_ = 1;
        state_ = State::utf8;
    }
}

void KeyDecoder::byte(unsigned char b) {
    switch (state_) {
        case State::ground:
            ground_byte(b);
            return;

        case State::esc:
            if (b == esc_byte) {
                state_ = State::esc_esc;
            } else if (b == '[' || b == 'O') {
                state_ = b == '[' ? State::csi : State::ss3;
                append(b);
            } else {
                // Alt with a key, or Esc and then a key that is no Alt key.
                Key alt = key_table::alt_key(b);
                reset_sequence();
                if (alt.kind != Key::Kind::none) {
                    emit(alt);
                } else {
                    emit(esc_key);
                    ground_byte(b);
                }
            }
            return;

        case State::esc_esc:
            if (b == '[' || b == 'O') {
                // ESC ESC [ A: some terminals send Alt as a leading ESC.
                state_ = b == '[' ? State::csi : State::ss3;
                alt_prefix_ = true;
                append(b);
            } else {
                emit(esc_key);
                state_ = State::esc;
                byte(b);
            }
            return;

        case State::csi:
        case State::ss3:
            if (is_param(b) || (state_ == State::csi && is_intermediate(b))) {
                if (!append(b)) {
                    reset_sequence();
                    state_ = State::skip;
                }
            } else if (state_ == State::csi ? is_final(b) : (b >= 0x40 && b <= 0x7E)) {
                if (state_ == State::csi && b == '[' && len_ == 1) {
                    append(b);
                    state_ = State::linux_fn;
                } else if (append(b)) {
                    complete_sequence();
                } else {
                    reset_sequence();  // overlong: dropped with its final byte
                }
            } else {
                resolve_incomplete();
                ground_byte(b);
            }
            return;

        case State::linux_fn:
            if (b >= 0x40 && b <= 0x7E) {
                append(b);
                complete_sequence();
            } else {
                resolve_incomplete();
                ground_byte(b);
            }
            return;

        case State::skip:
            if (is_final(b)) {
                reset_sequence();
            } else if (!is_param(b) && !is_intermediate(b)) {
                reset_sequence();
                ground_byte(b);
            }
            return;

        case State::utf8:
            if (b < utf8_lo_ || b > utf8_hi_) {
                reset_sequence();  // the broken character is dropped
                ground_byte(b);
                return;
            }
            cp_ = (cp_ << 6) | (b & 0x3F);
            ++utf8_have_;
            utf8_lo_ = 0x80;
            utf8_hi_ = 0xBF;
            if (--utf8_need_ == 0) {
                std::uint8_t code = key_table::cp437_of(cp_);
                reset_sequence();
                if (code != 0) emit(Key::ch(code));
            }
            return;
    }
}

void KeyDecoder::complete_sequence() {
    const std::string_view seq(reinterpret_cast<const char*>(buf_.data()), len_);
    const unsigned extra = alt_prefix_ ? key_table::mod_alt : 0;
    Key k;
    if (std::optional<key_table::Named> lit = key_table::literal(seq)) {
        k = key_table::resolve(*lit, extra);
    } else if (std::optional<Params> p = parse_params(seq.substr(1, seq.size() - 2))) {
        const unsigned char final = buf_[len_ - 1];
        if (buf_[0] == 'O') {
            k = letter_key(*p, key_table::ss3_final(final), extra);
        } else if (std::optional<std::uint8_t> suffix = key_table::tilde_suffix(final)) {
            k = tilde_key(*p, *suffix, extra);
        } else {
            k = letter_key(*p, key_table::csi_final(final), extra);
        }
    }
    reset_sequence();
    emit(k);  // an unknown sequence gives nothing: it is dropped whole
}

void KeyDecoder::resolve_incomplete() {
    switch (state_) {
        case State::esc:
            emit(esc_key);
            break;
        case State::esc_esc:
            emit(esc_key);
            emit(esc_key);
            break;
        case State::csi:
        case State::ss3:
            // ESC [ or ESC O with nothing after it is Alt with "[" or "O";
            // a sequence cut off later is dropped.
            if (len_ == 1) {
                if (alt_prefix_) emit(esc_key);
                emit(key_table::alt_key(buf_[0]));
            }
            break;
        case State::ground:
        case State::linux_fn:
        case State::skip:
        case State::utf8:
            break;
    }
    reset_sequence();
}

}  // namespace console
