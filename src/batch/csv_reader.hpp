// CSV records from a byte stream: fields separated by commas, records by LF
// or CR LF, double quotes around a field that holds commas, quotes ("") or
// line ends. A UTF-8 byte-order mark before the first record is skipped, and
// lines that are empty or hold only blanks are passed over. Memory stays bounded whatever the input: a
// field keeps at most max_field_bytes, a record at most max_fields fields;
// beyond that the record is marked and read on to its end.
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
    long line = 0;  // the line the record starts on, from 1
    Problem problem = Problem::none;

    std::string_view field(std::size_t i) const { return fields[i]; }
};

// What is wrong with a record, for the error row.
std::string_view problem_text(CsvRecord::Problem p);

class CsvReader {
public:
    static constexpr std::size_t max_field_bytes = 4096;
    static constexpr std::size_t max_fields = 64;

    explicit CsvReader(ByteSource& src) : src_(src) {}

    // The next record into r; false at the end of input or on a read error.
    bool next(CsvRecord& r);
    bool read_failed() const { return failed_; }
    int read_errno() const { return src_.error(); }

private:
    int get();   // next byte or -1
    int peek();  // the same without taking it
    bool fill();
    void fill_to(std::size_t n);
    void add_char(CsvRecord& r, std::string& f, char c);
    std::string& start_field(CsvRecord& r);
    bool read_record(CsvRecord& r);  // true when its first field was quoted

    ByteSource& src_;
    std::array<char, 1 << 16> buf_{};
    std::size_t pos_ = 0, end_ = 0;
    bool eof_ = false, failed_ = false, started_ = false;
    long line_ = 1;
    std::string spill_;  // fields past max_fields are read into it and dropped
};

}  // namespace batch
