// CSV records from a byte stream: fields separated by a comma, a semicolon
// or a tab (given, named by a first line "sep=X" as spreadsheets write it, or
// found from the header line), records ended by LF, CR LF or CR alone, double
// quotes around a field that holds separators, quotes ("") or line ends.
// Lines that hold only separators and blanks are passed over.
// The fields are views into the reader's buffer, valid until the next
// record: nothing is allocated per field. Memory stays bounded whatever the
// input: a field keeps at most max_field_bytes (max_whole_field_bytes for the
// fields kept whole), a record at most max_fields fields; beyond that the
// record is marked and read on to its end.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "batch/byte_source.hpp"

namespace batch {

struct CsvRecord {
    enum class Problem { none, unterminated_quote, text_after_quote, field_too_long, too_many_fields };

    std::vector<std::string_view> fields;  // the first count are this record's
    std::size_t count = 0;
    long line = 0;      // the line the record starts on, from 1
    long end_line = 0;  // the line it ends on
    Problem problem = Problem::none;
    std::size_t problem_field = 0;  // the field the problem is in, from 0
    // For a quote not closed, or text after one: the lines the quoted field began and ended on.
    long quote_line = 0;
    long quote_end_line = 0;
    // Every byte of the record is below 0x80; false when not known.
    bool known_ascii = false;
    // No field was quoted and none holds a quote, a line end or the
    // separator; false when not known.
    bool known_plain = false;
    // Its fields stand as read, back to back on one line, one separator
    // between each and the next; false when not known.
    bool one_line = false;

    std::string_view field(std::size_t i) const { return fields[i]; }
    // Field i's text from now on (a decoded copy, say); the record keeps it.
    void replace_field(std::size_t i, std::string_view text);

private:
    std::deque<std::string> replaced_;
};

// What is wrong with a record, for the error row.
std::string_view problem_text(CsvRecord::Problem p);

class CsvReader {
public:
    // Enough for any field the screens could take (an entry line is 255).
    static constexpr std::size_t max_field_bytes = 4096;
    // The fields that are the user's own text (the name, columns carried through).
    static constexpr std::size_t max_whole_field_bytes = std::size_t{16} << 20;
    static constexpr std::size_t max_fields = 1024;

    // separator 0: named by a "sep=" line, else found from the header line
    // (the one of , ; tab that it holds most often outside quotes; a comma
    // when none).
    explicit CsvReader(ByteSource& src, char separator = 0);

    // The next record into r; false at the end of input or on a read error.
    bool next(CsvRecord& r);
    bool read_failed() const { return failed_; }
    int read_errno() const { return src_.error(); }
    // Known once the first record is read.
    char separator() const { return sep_; }
    // The input began with a "sep=" line (not a record).
    bool separator_line() const { return sep_line_; }
    // How the first record's line ends: "\n", "\r\n", "\r", or empty when it
    // ends the input.
    std::string_view first_line_end() const { return first_end_; }
    // Fields at these indexes are kept up to max_whole_field_bytes.
    void keep_whole(const std::vector<bool>& whole) {
        for (std::size_t i = 0; i < limits_.size(); ++i)
            limits_[i] = i < whole.size() && whole[i] ? max_whole_field_bytes : max_field_bytes;
    }

private:
    bool more();
    bool available() { return pos_ < end_ || more(); }
    void start();
    bool buffer_line(bool quotes);
    void start_field(CsvRecord& r);
    void keep(CsvRecord& r, std::size_t from, std::size_t n);
    void count_lines(std::size_t from, std::size_t to);
    bool read_quoted(CsvRecord& r);
    void read_record(CsvRecord& r);
    bool read_plain_line(CsvRecord& r);

    ByteSource& src_;
    char sep_;
    bool sep_line_ = false;
    std::string_view first_end_;
    bool first_done_ = false;
    std::vector<char> buf_;
    // Unread input is buf_[pos_, end_), and buf_[end_] is a line end that
    // stops a scan (with a few readable bytes after it for a wide load);
    // the record being read keeps its fields' bytes in
    // buf_[rec_, w_), each field in spans_.
    struct Span {
        std::size_t start, size;
    };
    std::size_t pos_ = 0, end_ = 0, rec_ = 0, w_ = 0;
    std::vector<Span> spans_;
    bool eof_ = false, failed_ = false, started_ = false;
    bool spilling_ = false;  // past max_fields: the field is dropped
    long line_ = 1;
    bool after_cr_ = false;  // the byte taken last was a CR (an LF next is the same line end)
    bool ended_line_ = false;
    std::vector<std::size_t> limits_ = std::vector<std::size_t>(max_fields, max_field_bytes);  // by field
    std::size_t limit_ = max_field_bytes;  // of the field being read
    bool content_ = false;                 // the record holds more than separators and blanks
    unsigned char stop_[256] = {};         // the bytes that end an unquoted stretch
    // For read_plain_line: the separator, a line end, a quote; 0 for the others.
    enum ByteClass : unsigned char { ordinary, separator_byte, line_end_byte, quote_byte };
    ByteClass class_[256] = {};
};

}  // namespace batch
