#include "terminal/key_decoder.hpp"

#include <limits>
#include <string_view>

#include "terminal/key_table.hpp"

namespace terminal {

using keys::Key;
namespace scan = keys::scan;

namespace {

constexpr unsigned char esc = 0x1B, bel = 0x07;
constexpr Key esc_key = Key::ch(27);

// Byte classes of an escape sequence: parameters and intermediates continue
// it, a final byte ends it.
constexpr bool is_param(unsigned char b) { return b >= 0x30 && b <= 0x3F; }
constexpr bool is_intermediate(unsigned char b) { return b >= 0x20 && b <= 0x2F; }
constexpr bool is_final(unsigned char b) { return b >= 0x40 && b <= 0x7E; }
// "<", "=", ">" or "?" first: a private sequence, which no key is.
constexpr bool is_private_marker(unsigned char b) { return b >= 0x3C && b <= 0x3F; }

// What the byte after ESC begins. Any other byte begins nothing: in the
// ESC's own read the two are an Alt key, from a later read Esc and a key.
enum class Begins : std::uint8_t { csi, ss3, string, string_or_bel };
constexpr struct {
    unsigned char byte;
    Begins begins;
} introducers[] = {
    {'[', Begins::csi},    {'O', Begins::ss3}, {']', Begins::string_or_bel},  // OSC, which BEL ends as well as ST
    {'P', Begins::string},                                                    // DCS
    {'X', Begins::string},                                                    // SOS
    {'^', Begins::string},                                                    // PM
    {'_', Begins::string},                                                    // APC
};

std::optional<Begins> begins_sequence(unsigned char b) {
    for (const auto& i : introducers)
        if (i.byte == b) return i.begins;
    return std::nullopt;
}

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

// One step per state, in the order of State.
const std::array<KeyDecoder::Step, std::size_t(KeyDecoder::State::count)> KeyDecoder::steps = {
    &KeyDecoder::ground_byte,     &KeyDecoder::esc_byte,        &KeyDecoder::esc_esc_byte,  &KeyDecoder::csi_byte,
    &KeyDecoder::csi_dollar_byte, &KeyDecoder::ss3_byte,        &KeyDecoder::linux_fn_byte, &KeyDecoder::mouse_byte,
    &KeyDecoder::string_byte,     &KeyDecoder::string_esc_byte, &KeyDecoder::skip_byte,     &KeyDecoder::utf8_byte,
};

void KeyDecoder::feed(const unsigned char* p, std::size_t n, std::int64_t now_ms) {
    expire_if_due(now_ms);
    if (n == 0) return;
    last_ms_ = now_ms;
    for (std::size_t i = 0; i < n; ++i) {
        first_in_read_ = i == 0;
        last_in_read_ = i + 1 == n;
        byte(p[i]);
    }
    first_in_read_ = last_in_read_ = false;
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
    const std::size_t escs = alt_prefix_ ? 2 : 1;
    switch (state_) {
        case State::ground:
        case State::skip:
        case State::count: return 0;
        case State::esc: return 1;
        case State::esc_esc: return 2;
        case State::csi:
        case State::csi_dollar:
        case State::ss3:
        case State::linux_fn:
        case State::string: return escs + len_;
        case State::string_esc: return escs + len_ + 1;
        case State::mouse: return 6 - mouse_left_;
        case State::utf8: return utf8_have_;
    }
    return 0;
}

// A sequence given back as typed may end inside a character: resolve that too.
void KeyDecoder::flush() {
    while (pending()) resolve_incomplete();
}

void KeyDecoder::clear() {
    out_.clear();
    reset_sequence();
}

void KeyDecoder::expire_if_due(std::int64_t now_ms) {
    while (pending() && now_ms >= *deadline()) resolve_incomplete();
}

void KeyDecoder::emit(Key k) {
    if (k.kind != Key::Kind::none) out_.push_back(k);
}

void KeyDecoder::reset_sequence() {
    state_ = State::ground;
    len_ = 0;
    alt_prefix_ = false;
    intro_same_read_ = false;
    split_ = false;
    overflow_ = false;
    string_bel_ends_ = false;
    mouse_left_ = 0;
    mouse_utf8_tail_ = false;
    cp_ = 0;
    utf8_need_ = 0;
    utf8_have_ = 0;
}

bool KeyDecoder::append(unsigned char b) {
    if (len_ == buf_.size()) return false;
    buf_[len_++] = b;
    if (first_in_read_) split_ = true;
    return true;
}

void KeyDecoder::ground_byte(unsigned char b) {
    if (b == esc) {
        state_ = State::esc;
    } else if (b == 0) {
        emit(Key::scan_code(scan::ctrl_2));  // Ctrl-Space / Ctrl-2
    } else if (b == 0x7F || b == 0x08) {
        emit(Key::ch(8));  // Backspace, whichever the terminal sends
    } else if (b < 0x80 || !utf8_) {
        emit(Key::ch(b));
    } else {
        utf8_lead(b);
    }
}

// Lead byte of a multi-byte character; the range of its second byte
// excludes overlong forms, surrogates and values past U+10FFFF.
void KeyDecoder::utf8_lead(unsigned char b) {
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

void KeyDecoder::esc_byte(unsigned char b) {
    if (b == esc) {
        // Two ESCs in one read may prefix an Alt sequence; in two reads they
        // are two Esc keys.
        if (first_in_read_ || !alt_keys_) emit(esc_key);
        else state_ = State::esc_esc;
        return;
    }
    if (std::optional<Begins> begins = begins_sequence(b)) {
        intro_same_read_ = !first_in_read_;
        append(b);
        switch (*begins) {
            case Begins::csi: state_ = State::csi; break;
            case Begins::ss3: state_ = State::ss3; break;
            case Begins::string_or_bel: string_bel_ends_ = true; [[fallthrough]];
            case Begins::string: state_ = State::string; break;
        }
        return;
    }
    const Key alt = first_in_read_ || !alt_keys_ ? Key{} : key_table::alt_key(b);
    reset_sequence();
    if (alt.kind != Key::Kind::none) {
        emit(alt);
    } else {
        emit(esc_key);
        byte(b);
    }
}

void KeyDecoder::esc_esc_byte(unsigned char b) {
    if (b == '[' || b == 'O') {
        // ESC ESC [ A: some terminals send Alt as a leading ESC.
        state_ = b == '[' ? State::csi : State::ss3;
        alt_prefix_ = true;
        intro_same_read_ = !first_in_read_;
        append(b);
    } else {
        emit(esc_key);
        state_ = State::esc;
        byte(b);
    }
}

void KeyDecoder::csi_byte(unsigned char b) {
    if (b == '$' && !(len_ > 1 && is_private_marker(buf_[1]))) {
        // rxvt ends its Shift keys with "$", which is an intermediate byte of
        // replies (ESC [ 1 $ p). A "$" at the end of its read is the key.
        if (!append(b)) {
            reset_sequence();
            state_ = State::skip;
        } else if (last_in_read_) {
            complete_sequence();
        } else {
            state_ = State::csi_dollar;
        }
        return;
    }
    if (is_param(b) || is_intermediate(b)) {
        if (!append(b)) {
            reset_sequence();
            state_ = State::skip;
        }
        return;
    }
    if (is_final(b)) {
        if (len_ == 1 && !alt_prefix_ && b == '[') {
            append(b);
            state_ = State::linux_fn;
        } else if (len_ == 1 && !alt_prefix_ && b == 'M') {
            // X10 mouse report: three coordinate bytes follow, raw or UTF-8.
            reset_sequence();
            state_ = State::mouse;
            mouse_left_ = 3;
        } else if (append(b)) {
            complete_sequence();
        } else {
            reset_sequence();  // overlong: dropped with its final byte
        }
        return;
    }
    resolve_incomplete();
    byte(b);
}

void KeyDecoder::csi_dollar_byte(unsigned char b) {
    if (is_final(b) || is_intermediate(b)) {
        // The "$" was an intermediate: a reply, dropped whole.
        if (!append(b)) {
            reset_sequence();
            state_ = State::skip;
        } else if (is_final(b)) {
            reset_sequence();
        } else {
            state_ = State::csi;
        }
        return;
    }
    complete_sequence();
    byte(b);
}

void KeyDecoder::ss3_byte(unsigned char b) {
    if (is_param(b)) {
        if (!append(b)) {
            reset_sequence();
            state_ = State::skip;
        }
    } else if (is_final(b)) {
        if (append(b)) complete_sequence();
        else reset_sequence();
    } else {
        resolve_incomplete();
        byte(b);
    }
}

void KeyDecoder::linux_fn_byte(unsigned char b) {
    if (is_final(b)) {
        append(b);
        complete_sequence();
    } else {
        resolve_incomplete();
        byte(b);
    }
}

void KeyDecoder::mouse_byte(unsigned char b) {
    if (b < 0x20) {
        // No coordinate is below 32: the report was cut off.
        reset_sequence();
        byte(b);
        return;
    }
    if (mouse_utf8_tail_) {
        mouse_utf8_tail_ = false;
        const bool tail = b >= 0x80 && b <= 0xBF;
        if (--mouse_left_ == 0) {
            reset_sequence();
            if (!tail) byte(b);
            return;
        }
        if (tail) return;
    }
    if (b >= 0xC2 && b <= 0xDF) {
        mouse_utf8_tail_ = true;  // a coordinate above 95 in the UTF-8 form
        return;
    }
    if (--mouse_left_ == 0) reset_sequence();
}

void KeyDecoder::string_byte(unsigned char b) {
    if (b == esc) {
        state_ = State::string_esc;
    } else if (b == bel && string_bel_ends_) {
        reset_sequence();  // a whole OSC string: dropped
    } else if (b < 0x20 || b == 0x7F) {
        // No reply holds a control byte: it cuts the string off, and is a
        // key, so that Ctrl-U or Enter after a stray introducer still acts.
        resolve_incomplete();
        byte(b);
    } else if (!overflow_ && !append(b)) {
        overflow_ = true;  // too long to give back; skipped to its end
    }
}

void KeyDecoder::string_esc_byte(unsigned char b) {
    if (b == '\\') {
        reset_sequence();  // ST: a whole string, dropped
        return;
    }
    // ESC began something new: the string was cut off before it.
    state_ = State::string;
    resolve_incomplete();
    state_ = State::esc;
    byte(b);
}

void KeyDecoder::skip_byte(unsigned char b) {
    if (is_final(b)) {
        reset_sequence();
    } else if (!is_param(b) && !is_intermediate(b)) {
        reset_sequence();
        byte(b);
    }
}

void KeyDecoder::utf8_byte(unsigned char b) {
    if (b < utf8_lo_ || b > utf8_hi_) {
        reset_sequence();  // the broken character is dropped
        byte(b);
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

// A sequence cut off by the timeout or by a byte that cannot go on with it.
// One that came in a single read is a terminal's, cut short: dropped, except
// ESC and one byte, which is that byte's Alt key. One that came in parts was
// typed: it is given back as its keys.
void KeyDecoder::resolve_incomplete() {
    switch (state_) {
        case State::esc: emit(esc_key); break;
        case State::esc_esc:
            emit(esc_key);
            emit(esc_key);
            break;
        case State::csi_dollar: complete_sequence(); return;
        case State::csi:
        case State::ss3:
        case State::linux_fn:
        case State::string:
        case State::string_esc:
            if (!overflow_ && (split_ || len_ == 1)) {
                const bool trailing_esc = state_ == State::string_esc;
                give_back_as_typed();
                if (trailing_esc) emit(esc_key);
                return;
            }
            break;
        case State::ground:
        case State::mouse:
        case State::skip:
        case State::utf8:
        case State::count: break;
    }
    reset_sequence();
}

void KeyDecoder::give_back_as_typed() {
    const auto bytes = buf_;
    const std::size_t n = len_;
    const bool alt_prefix = alt_prefix_;
    const bool same_read = intro_same_read_;
    reset_sequence();
    if (alt_prefix) emit(esc_key);
    if (n == 0) return;
    const Key alt = same_read ? key_table::alt_key(bytes[0]) : Key{};
    if (alt.kind != Key::Kind::none) {
        emit(alt);
    } else {
        emit(esc_key);
        byte(bytes[0]);
    }
    // None of these is ESC, so none starts a sequence again.
    for (std::size_t i = 1; i < n; ++i) byte(bytes[i]);
}

}  // namespace terminal
