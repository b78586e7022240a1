// A sized case as the texts of the output columns: every figure in the
// screens' number text, without the blank that stands for a plus sign; an
// empty text where the screens show nothing.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "batch/case_answers.hpp"
#include "batch/case_sizing.hpp"
#include "batch/input_columns.hpp"
#include "batch/output_columns.hpp"

namespace batch {

// The bytes a CSV field may be quoted for, whichever separator it has.
inline constexpr std::string_view csv_quoted_bytes = ",;\t\"\r\n";

// Every column's text lives in one buffer that the row reuses from case to
// case, so filling and writing a row makes no string and, once the buffer has
// grown to the longest row, allocates nothing.
class OutputRow {
public:
    // Bytes past the end of the texts that may always be read (and are
    // written over): a writer copies a short text in one fixed-size move.
    static constexpr std::size_t slack = 16;

    std::string_view operator[](Out c) const { return text(static_cast<std::size_t>(c)); }
    std::string_view text(std::size_t i) const { return {bytes_.data() + spans_[i].start, spans_[i].size}; }
    // The column's text is known to need no quotes in a CSV row with the
    // output's separator: it holds no byte of csv_quoted_bytes, or it is a
    // field read unquoted (no quote, line end or separator in it) from an
    // input with that separator (mark_plain).
    bool plain(std::size_t i) const { return plain_[i]; }
    void mark_plain(Out c) { plain_[static_cast<std::size_t>(c)] = true; }
    // Every column empty.
    void clear() {
        spans_.fill({});
        plain_.fill(false);
        used_ = 0;
    }
    void set(Out c, std::string_view t) { set(static_cast<std::size_t>(c), t); }
    // t may be a text of this row.
    void set(std::size_t i, std::string_view t);
    // t is no text of this row.
    void set_apart(Out c, std::string_view t) { set_apart(static_cast<std::size_t>(c), t); }
    void set_apart(std::size_t i, std::string_view t) {
        char* p = room(t.size());
        if (!t.empty()) std::memcpy(p, t.data(), t.size());
        spans_[i] = {static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(t.size())};
        used_ += t.size();
    }
    // t is no text of this row, and slack bytes from t.data() may be read:
    // a short one is copied in one fixed-size move.
    void set_padded(std::size_t i, std::string_view t) {
        char* p = room(t.size());
        if (t.size() <= slack) std::memcpy(p, t.data(), slack);
        else std::memcpy(p, t.data(), t.size());
        spans_[i] = {static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(t.size())};
        used_ += t.size();
    }
    // The case's line number.
    void set_line(Out c, long line);
    // A text of the catalogue (a designation, a limit's or the heater's
    // line): whether those are plain is found once, not on every row.
    void set_catalogue_text(Out c, std::string_view t);
    // The figure's number text (figure_text), written in place.
    void set_figure(Out c, numeric::Single v);
    void set_figure(Out c, numeric::Whole w);
    // The bytes the texts take, those replaced included: at least the sum of their sizes.
    std::size_t text_bytes() const { return used_; }

    std::string_view file;             // with several inputs
    std::vector<std::string> carried;  // the input's other columns, in their order

private:
    // Room for n more bytes (and the slack) at the end of the texts.
    char* room(std::size_t n) {
        if (used_ + n + slack > bytes_.size()) grow(n);
        return bytes_.data() + used_;
    }
    void grow(std::size_t n);

    struct Span {
        std::uint32_t start = 0, size = 0;
    };
    std::array<Span, output_column_count> spans_{};
    std::array<bool, output_column_count> plain_{};
    std::vector<char> bytes_ = std::vector<char>(1024);  // bytes_[0, used_) hold the texts
    std::size_t used_ = 0;
};

// The number as write_number shows it, less the sign blank and the blank after.
std::string figure_text(numeric::Single v);
std::string figure_text(numeric::Whole w);

// Fills every column of row (reusing its buffer).
void fill_row(long line, const CaseAnswers& a, const sizing::CaseOutcome& o, OutputRow& row);

// error_at as the columns are named: an input column as the file gives it
// (height_mm for a refused height given in millimetres), a figure by its
// output column in the units written (total_area_m2 with SI).
void name_columns_as_given(const HeaderMap& map, Units units, OutputRow& row);

// The figures of a filled row in SI (si_units.hpp), ac_watts beside ac_btuh.
void convert_to_si(OutputRow& row);

}  // namespace batch
