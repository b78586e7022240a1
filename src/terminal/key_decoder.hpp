// Turns the byte stream of a terminal keyboard into Keys. A pure object: the
// backend feeds it each read together with a millisecond clock, takes whole
// keys out, and polls no longer than deadline() while a sequence is
// incomplete.
//
// Where a read ends matters. A terminal sends a key's sequence, an Alt key
// (ESC and the key) and a reply in one write; a person's keys arrive in reads
// of their own. So ESC and a byte that begins no sequence are an Alt key only
// within one read; from a later read they are Esc and that key. A sequence
// split across reads completes as long as each part comes within the
// timeout; one that never completes after coming in parts is given back as
// the keys typed. Replies and reports (strings, CSI with intermediates, mouse
// reports) are dropped whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "keys/key.hpp"

namespace terminal {

using keys::Key;

// How long an incomplete sequence waits for its next byte.
inline constexpr std::int64_t key_sequence_timeout_ms = 50;

// Longest escape sequence kept whole, its ESC bytes included. Longer ones are
// skipped to their end without being stored.
inline constexpr std::size_t key_sequence_max = 32;

class KeyDecoder {
public:
    // utf8: the terminal sends UTF-8 (characters are mapped to code page 437,
    // those without a code there are dropped); otherwise bytes 128..255 are
    // characters as they are.
    // alt_keys: ESC and a byte in one read may be an Alt key. A keyboard that
    // is not a terminal (a pipe, a file) has no Alt keys, and its reads cut
    // the bytes anywhere: there ESC is always the Esc key.
    explicit KeyDecoder(bool utf8 = true, bool alt_keys = true) : utf8_(utf8), alt_keys_(alt_keys) {}

    // One read of n bytes, arrived at now_ms.
    void feed(const unsigned char* p, std::size_t n, std::int64_t now_ms);
    // The oldest whole key, or nothing yet.
    std::optional<Key> next(std::int64_t now_ms);
    // When the incomplete sequence held now is resolved by timing out.
    std::optional<std::int64_t> deadline() const;
    // An incomplete sequence is held.
    bool pending() const { return state_ != State::ground; }
    // Whole keys waiting to be taken.
    std::size_t queued() const { return out_.size(); }
    // Bytes of the incomplete sequence held (never above key_sequence_max).
    std::size_t held_bytes() const;
    // Resolve the incomplete sequence now, as its timeout would (end of input).
    void flush();
    // Forget everything: held bytes and waiting keys.
    void clear();

private:
    enum class State : std::uint8_t {
        ground,
        esc,         // ESC
        esc_esc,     // ESC ESC in one read: Esc, or the Alt prefix of a sequence
        csi,         // ESC [ ...
        csi_dollar,  // ESC [ n $ with more in the same read: an intermediate or rxvt's Shift
        ss3,         // ESC O ...
        linux_fn,    // ESC [ [
        mouse,       // ESC [ M and its three coordinate bytes
        string,      // ESC ] / P / X / ^ / _ ... up to its terminator
        string_esc,  // ESC inside a string: ST (ESC \) or the start of something new
        skip,        // an overlong CSI, dropped up to its final byte
        utf8,        // inside a multi-byte character
        count
    };

    using Step = void (KeyDecoder::*)(unsigned char);
    static const std::array<Step, std::size_t(State::count)> steps;

    void byte(unsigned char b) { (this->*steps[std::size_t(state_)])(b); }
    void ground_byte(unsigned char b);
    void esc_byte(unsigned char b);
    void esc_esc_byte(unsigned char b);
    void csi_byte(unsigned char b);
    void csi_dollar_byte(unsigned char b);
    void ss3_byte(unsigned char b);
    void linux_fn_byte(unsigned char b);
    void mouse_byte(unsigned char b);
    void string_byte(unsigned char b);
    void string_esc_byte(unsigned char b);
    void skip_byte(unsigned char b);
    void utf8_byte(unsigned char b);

    void utf8_lead(unsigned char b);
    void expire_if_due(std::int64_t now_ms);
    void resolve_incomplete();
    void give_back_as_typed();
    void complete_sequence();
    void emit(Key k);
    void reset_sequence();
    bool append(unsigned char b);

    bool utf8_;
    bool alt_keys_;
    State state_ = State::ground;
    std::int64_t last_ms_ = 0;  // arrival of the latest byte of the held sequence
    // Where the byte being decoded stands in its read.
    bool first_in_read_ = false, last_in_read_ = false;
    bool alt_prefix_ = false;                                // the sequence came after ESC ESC
    bool intro_same_read_ = false;                           // the byte after ESC came in the ESC's read
    bool split_ = false;                                     // the held sequence came in more than one read
    bool overflow_ = false;                                  // a string too long to keep: never given back
    bool string_bel_ends_ = false;                           // OSC: BEL ends it as well as ST
    std::uint8_t mouse_left_ = 0;                            // coordinate bytes still to come
    bool mouse_utf8_tail_ = false;                           // the last one was a UTF-8 lead byte
    std::array<unsigned char, key_sequence_max - 2> buf_{};  // the sequence after its ESC (or ESC ESC)
    std::size_t len_ = 0;
    // Character being decoded in UTF-8 mode.
    char32_t cp_ = 0;
    std::uint8_t utf8_need_ = 0, utf8_have_ = 0;
    unsigned char utf8_lo_ = 0x80, utf8_hi_ = 0xBF;  // range of the next byte
    std::deque<Key> out_;
};

}  // namespace terminal
