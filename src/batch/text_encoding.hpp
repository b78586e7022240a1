// The input's bytes as UTF-8. A UTF-8 byte-order mark is dropped; a UTF-16
// one switches the stream to UTF-16 of that byte order; an encoding given by
// name converts the whole stream, and a mark it decodes to is dropped too.
// Windows-1252 is decoded here, as the WHATWG decoder does (its five
// undefined bytes are the C1 controls of the same number); everything else
// but UTF-8 goes through iconv. A sequence the encoding cannot hold, or a
// stream cut inside a character, ends the stream with a problem. Without a
// mark or a name the bytes pass as they are, and a field that is not valid
// UTF-8 is read as Windows-1252 (what spreadsheets write) by FieldDecoder.
#pragma once

#include <iconv.h>

#include <array>
#include <string>
#include <string_view>

#include "batch/byte_source.hpp"

namespace batch {

// The length of the well-formed UTF-8 sequence at s[i], or 0.
std::size_t utf8_length(std::string_view s, std::size_t i);
bool is_utf8(std::string_view s);

// Windows-1252 bytes appended to out as UTF-8.
void append_windows_1252(std::string_view bytes, std::string& out);

class DecodingSource : public ByteSource {
public:
    // encoding empty: found from the byte-order mark, else UTF-8 as above.
    DecodingSource(ByteSource& in, std::string encoding);
    ~DecodingSource() override;
    DecodingSource(const DecodingSource&) = delete;
    DecodingSource& operator=(const DecodingSource&) = delete;

    std::ptrdiff_t read(char* buf, std::size_t n) override;
    bool would_block() override { return pending_ == 0 && out_pos_ == out_.size() && in_.would_block(); }
    // Why the stream ended early, for a message where what names the input
    // ("'cases.csv'", "the input"); empty when it did not.
    std::string problem(std::string_view what) const;
    bool has_problem() const { return kind_ != Kind::none; }
    // True when the stream is converted (no per-field guessing then).
    bool converting() const { return cd_ != iconv_t(-1) || windows_1252_; }
    // Known after the first read: the input began with a byte-order mark,
    // or was in another encoding than UTF-8.
    bool had_mark() const { return had_mark_; }
    bool not_utf8() const { return not_utf8_; }

private:
    enum class Kind { none, unknown_encoding, undecodable, cut_short };
    bool start();
    std::ptrdiff_t convert(char* buf, std::size_t n);
    void decode_raw();
    void stop(Kind k, std::size_t at);

    ByteSource& in_;
    std::string encoding_;
    std::string from_;  // the encoding read
    Kind kind_ = Kind::none;
    long problem_line_ = 0;
    long long problem_offset_ = 0;
    unsigned char problem_byte_ = 0;
    bool started_ = false, eof_ = false, windows_1252_ = false, first_out_ = true;
    bool had_mark_ = false, not_utf8_ = false;
    iconv_t cd_ = iconv_t(-1);
    std::array<char, 1 << 14> raw_{};
    std::size_t raw_pos_ = 0, pending_ = 0;  // undecoded bytes raw_[raw_pos_, raw_pos_ + pending_)
    long long consumed_ = 0;                 // input bytes before raw_[raw_pos_]
    std::string out_;                        // decoded and not yet read
    std::size_t out_pos_ = 0;
    long lines_ = 1;  // of the decoded text so far, for a problem's line
    bool after_cr_ = false;
};

// Windows-1252 for a field that is not valid UTF-8.
class FieldDecoder {
public:
    // True, with the field decoded into out, when it is not valid UTF-8;
    // false for a field that stays as it is.
    bool decode(std::string_view field, std::string& out) const;
};

}  // namespace batch
