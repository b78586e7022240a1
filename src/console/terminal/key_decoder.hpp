// Turns the byte stream of a terminal keyboard into Keys. A pure object: the
// backend feeds it what it reads together with a millisecond clock, takes
// whole keys out, and polls no longer than deadline() while a sequence is
// incomplete (a lone ESC is the Esc key only once nothing follows it in time).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include "console/keys.hpp"

namespace console {

// How long an incomplete sequence (above all a lone ESC) waits for its next
// byte. Terminals send a whole sequence in one write; a person cannot type
// two keys this fast.
inline constexpr std::int64_t key_sequence_timeout_ms = 50;

// Longest escape sequence kept whole, its ESC bytes included. Longer ones are
// skipped to their final byte without being stored.
inline constexpr std::size_t key_sequence_max = 32;

class KeyDecoder {
public:
    // utf8: the terminal sends UTF-8 (characters are mapped to code page 437,
    // those without a code there are dropped); otherwise bytes 128..255 are
    // characters as they are.
    explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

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
        esc,       // ESC
        esc_esc,   // ESC ESC: Esc, or the Alt prefix of a sequence
        csi,       // ESC [ ...
        ss3,       // ESC O ...
        linux_fn,  // ESC [ [
        skip,      // an overlong sequence, dropped up to its final byte
        utf8,      // inside a multi-byte character
    };

    void byte(unsigned char b);
    void ground_byte(unsigned char b);
    void expire_if_due(std::int64_t now_ms);
    void resolve_incomplete();
    void complete_sequence();
    void emit(Key k);
    void reset_sequence();
    bool append(unsigned char b);

    bool utf8_;
    State state_ = State::ground;
    std::int64_t last_ms_ = 0;  // arrival of the latest byte of the held sequence
    bool alt_prefix_ = false;   // the sequence came after ESC ESC
    std::array<unsigned char, key_sequence_max - 2> buf_{};  // the sequence after its ESC (or ESC ESC)
    std::size_t len_ = 0;
    // Character being decoded in UTF-8 mode.
    char32_t cp_ = 0;
    std::uint8_t utf8_need_ = 0, utf8_have_ = 0;
    unsigned char utf8_lo_ = 0x80, utf8_hi_ = 0xBF;  // range of the next byte
    std::deque<Key> out_;
};

}  // namespace console
