// CSV records from a byte stream: fields separated by a comma, a semicolon
// or a tab (found from the header line unless given), records by LF or
// CR LF, double quotes around a field that holds separators, quotes ("") or
// line ends. Lines that hold only separators and blanks are passed over.
// Memory stays bounded whatever the input: a field keeps at most
// max_field_bytes (max_whole_field_bytes for the fields kept whole), a
// record at most max_fields fields; beyond that the record is marked and
// read on to its end.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/byte_source.hpp"

namespace batch {

struct CsvRecord {
    enum class Problem { none, unterminated_quote, text_after_quote, field_too_long, too_many_fields };

    std::vector<std::string> fields;  // the first count are this record's; kept for reuse
    std::size_t count = 0;
    long line = 0;      // the line the record starts on, from 1
    long end_line = 0;  // the line it ends on
    Problem problem = Problem::none;
    std::size_t problem_field = 0;  // the field the problem is in, from 0
    long quote_line = 0;            // for a quote not closed: the line it opened on

    std::string_view field(std::size_t i) const { return fields[i]; }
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

    // separator 0: found from the first line (the one of , ; tab that it
    // holds most often outside quotes; a comma when none).
    explicit CsvReader(ByteSource& src, char separator = 0) : src_(src), sep_(separator) {}

    // The next record into r; false at the end of input or on a read error.
    bool next(CsvRecord& r);
    bool read_failed() const { return failed_; }
    int read_errno() const { return src_.error(); }
    // Known once the first record is read.
    char separator() const { return sep_; }
    // Fields at these indexes are kept up to max_whole_field_bytes.
    void keep_whole(const std::vector<bool>& whole) { whole_.assign(whole.begin(), whole.end()); }

private:
    int get();   // next byte or -1
    int peek();  // the same without taking it
    bool fill();
    void fill_to(std::size_t n);
    void find_separator();
    void add_char(CsvRecord& r, std::string& f, char c);
    std::string& start_field(CsvRecord& r);
    void read_record(CsvRecord& r);

    ByteSource& src_;
    char sep_;
    std::array<char, 1 << 16> buf_{};
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false, failed_ = false, started_ = false;
    long line_ = 1;
    int last_ = -1;      // the byte taken last
    std::string spill_;  // fields past max_fields are read into it and dropped
    std::vector<unsigned char> whole_;
    std::size_t limit_ = max_field_bytes;  // of the field being read
    long quote_line_ = 0;
    bool content_ = false;  // the record holds more than separators and blanks
};

}  // namespace batch
