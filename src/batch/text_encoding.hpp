// The input's bytes as UTF-8. A UTF-8 byte-order mark is dropped; a UTF-16
// one switches the stream to UTF-16 of that byte order; an encoding given by
// name converts the whole stream. Everything but UTF-8 goes through iconv,
// and a sequence the encoding cannot hold becomes U+FFFD. Without a mark or
// a name the bytes pass as they are, and a field that is not valid UTF-8 is
// read as Windows-1252 (what spreadsheets write) by fix_field_encoding.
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

class DecodingSource : public ByteSource {
public:
    // encoding empty: found from the byte-order mark, else UTF-8 as above.
    DecodingSource(ByteSource& in, std::string encoding);
    ~DecodingSource() override;
    DecodingSource(const DecodingSource&) = delete;
    DecodingSource& operator=(const DecodingSource&) = delete;

    std::ptrdiff_t read(char* buf, std::size_t n) override;
    bool would_block() override { return pending_ == 0 && out_pos_ == out_.size() && in_.would_block(); }
    // Set when the encoding named is one iconv does not know.
    const std::string& problem() const { return problem_; }
    // True when the stream is converted (no per-field guessing then).
    bool converting() const { return cd_ != iconv_t(-1); }

private:
    bool start();
    std::ptrdiff_t convert(char* buf, std::size_t n);

    ByteSource& in_;
    std::string encoding_;
    std::string problem_;
    bool started_ = false, eof_ = false;
    iconv_t cd_ = iconv_t(-1);
    std::size_t bad_step_ = 1;  // bytes skipped at an invalid sequence
    std::array<char, 1 << 14> raw_{};
    std::size_t raw_pos_ = 0, pending_ = 0;  // undecoded bytes raw_[raw_pos_, raw_pos_ + pending_)
    std::string out_;                        // decoded and not yet read
    std::size_t out_pos_ = 0;
};

// Windows-1252 for a field that is not valid UTF-8; fields that are stay as
// they are. The converter is opened once, when first needed, and kept.
class FieldDecoder {
public:
    FieldDecoder();
    ~FieldDecoder();
    FieldDecoder(const FieldDecoder&) = delete;
    FieldDecoder& operator=(const FieldDecoder&) = delete;
    void fix(std::string& field);

private:
    iconv_t cd_ = iconv_t(-1);
    bool opened_ = false;
    std::string out_;
};

}  // namespace batch
