/*
 * Turns the outcome of a case into the texts of one output row. Figures and copied texts are
 * appended to one byte buffer, and a column is a span into it, so setting a column again adds a
 * new text and moves the span. fill_row clears the row and fills it; name_columns_as_given and
 * convert_to_si then rework what it wrote, so both have to come after it. convert_to_si may run
 * only once on a filled row, because it reads back the same columns it replaces.
 */
#include "batch/output_row.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <utility>

#include "batch/decimal_digits.hpp"
#include "numeric/number_text.hpp"
#include "sizing/catalogue.hpp"

namespace batch {

namespace {

// The number text less the sign blank, at out (number_text_max bytes): where
// it starts and its size.
template <typename T>
std::pair<std::size_t, std::size_t> put_figure(T v, char* out) {
    const char* end = numeric::put_number_text(v, out);
    const std::size_t skip = out[0] == ' ' ? 1 : 0;
    return {skip, static_cast<std::size_t>(end - out) - skip};
}

}  // namespace

// Doubling keeps the number of reallocations low over many small texts; the second size serves a
// text too long for that. With 256 bytes, 250 used and a slack of 16, 10 more give 512, but 1000
// more give 1266. The slack lets a short text be read in one fixed-size move.
void OutputRow::grow(std::size_t n) { bytes_.resize(std::max(2 * bytes_.size(), used_ + n + slack)); }

void OutputRow::set(std::size_t i, std::string_view t) {
    // t may be a text of this row: where it is, not what it points at, outlives a growth.
    const std::less<const char*> before;
    // std::less orders pointers into unrelated storage too, where a plain < gives no dependable
    // answer. The offset has to be taken before room(), which may move the buffer and leave t
    // pointing at freed memory.
    const bool own = !t.empty() && !before(t.data(), bytes_.data()) && before(t.data(), bytes_.data() + bytes_.size());
    const std::size_t from = own ? static_cast<std::size_t>(t.data() - bytes_.data()) : 0;
    char* p = room(t.size());
    if (!t.empty()) std::memmove(p, own ? bytes_.data() + from : t.data(), t.size());
    spans_[i] = {static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(t.size())};
    used_ += t.size();
}

void OutputRow::set_catalogue_text(Out c, std::string_view t) {
    // Checked once for all the catalogue's texts together, so rows need not search them for bytes
    // that CSV must quote. The flag says nothing of t itself: t has to be one of the texts checked
    // here. A single text with such a byte clears the flag for all of them.
    static const bool catalogue_plain = [] {
        const auto plain = [](std::string_view x) {
            return x.find_first_of(csv_quoted_bytes) == std::string_view::npos;
        };
        bool all = plain(sizing::catalogue.ac_low_limit_text) && plain(sizing::catalogue.ac_high_limit_text) &&
                   plain(sizing::catalogue.no_heater_text);
        for (const sizing::AcBand& b : sizing::ac_model_bands) all = all && plain(b.designation);
        return all;
    }();
    set_apart(c, t);
    plain_[static_cast<std::size_t>(c)] = catalogue_plain;
}

void OutputRow::set_line(Out c, long line) {
    // Enough for the longest 64-bit value: -9223372036854775808 has 20 characters.
    constexpr std::size_t digits_max = 20;
    char* p = room(digits_max);
    const auto n = line >= 0 ? static_cast<std::size_t>(put_decimal_digits(static_cast<std::uint64_t>(line), 1, p))
                             : static_cast<std::size_t>(std::to_chars(p, p + digits_max, line).ptr - p);
    spans_[static_cast<std::size_t>(c)] = {static_cast<std::uint32_t>(used_), static_cast<std::uint32_t>(n)};
    used_ += n;
}

// The blank that stands for a plus sign stays in the buffer, passed over.
void OutputRow::set_figure(Out c, numeric::Single v) {
    const auto [skip, n] = put_figure(v, room(numeric::number_text_max));
    // With used_ at 40 and a text of " 70", the span starts at 41 with size 2, and used_ moves on
    // to 43.
    spans_[static_cast<std::size_t>(c)] = {static_cast<std::uint32_t>(used_ + skip), static_cast<std::uint32_t>(n)};
    used_ += skip + n;
}

void OutputRow::set_figure(Out c, numeric::Whole w) {
    const auto [skip, n] = put_figure(w.value, room(numeric::number_text_max));
    spans_[static_cast<std::size_t>(c)] = {static_cast<std::uint32_t>(used_ + skip), static_cast<std::uint32_t>(n)};
    used_ += skip + n;
}

std::string figure_text(numeric::Single v) {
    char buf[numeric::number_text_max];
    const auto [skip, n] = put_figure(v, buf);
    return std::string(buf + skip, n);
}
std::string figure_text(numeric::Whole w) {
    char buf[numeric::number_text_max];
    const auto [skip, n] = put_figure(w.value, buf);
    return std::string(buf + skip, n);
}

void fill_row(long line, const CaseAnswers& a, const sizing::CaseOutcome& o, OutputRow& row) {
    row.clear();
    row.set_line(Out::line, line);
    row.set_apart(Out::name, a.name);
    // No return here: an outcome may hold both an error and figures, as when only the optional air
    // conditioner's figure stops the run.
    if (has_error(o)) {
        row.set_apart(Out::error, o.problem.reason);
        row.set_apart(Out::error_at,
                      a.row_problem.empty() ? problem_column(o.problem) : std::string_view(a.row_problem_at));
    }
    // Without figures the row ends with its line, its name and any error; the other columns stay
    // empty.
    if (!has_figures(o)) return;
    const bool measured = o.path == sizing::TemperaturePath::measured;
    row.set_figure(Out::height, o.height_in);
    row.set_figure(Out::width, o.width_in);
    row.set_figure(Out::depth, o.depth_in);
    row.set_figure(Out::total_area, o.total_area);
    row.set_figure(Out::open_area, o.open_area);
    row.set_figure(Out::ambient, o.ambient_f);
    row.set_figure(Out::desired, o.desired_f);
    // Just one of measured and enclosure_temp is written, depending on which path gave the
    // temperature.
    if (measured) row.set_figure(Out::measured, o.measured_f);
    row.set_figure(Out::heat_watts, o.heat_watts);
    if (!measured) row.set_figure(Out::enclosure_temp, o.enclosure_temp);
    row.set_apart(Out::cooling, o.cooling ? "Y" : "N");
    const auto& hx = o.hx.evaluation.lines;
    for (std::size_t m = 0; m < hx.size(); ++m) {
        if (!hx[m]) continue;
        row.set_figure(hx_units_column(m), sizing::units_figure(hx[m]->units));
        row.set_figure(hx_temp_column(m), hx[m]->temp);
    }
    if (o.fans.air_flow) row.set_figure(Out::air_flow, *o.fans.air_flow);
    const auto& fans = o.fans.evaluation.listed;
    for (std::size_t k = 0; k < fans.size(); ++k)
        if (fans[k]) row.set_figure(fan_temp_column(k), *fans[k]);
    using V = sizing::AcStage::Verdict;
    switch (o.ac.verdict) {
        case V::sized:
            row.set_figure(Out::ac_btuh, o.ac.sizing.ac_btuh);
            row.set_catalogue_text(Out::ac_model, o.ac.designation);
            break;
        case V::low_temp_limit:
        case V::high_ambient_limit: row.set_catalogue_text(Out::ac_note, o.ac.limit_text); break;
        // Neither verdict has a capacity or a limit note to show, so the air conditioner's columns
        // stay empty.
        case V::not_reached:
        case V::stopped: break;
    }
    if (o.heater.asked) {
        if (o.heater.outcome.result == sizing::HeaterResult::required)
            row.set_figure(Out::heater_watts, o.heater.outcome.watts);
        else row.set_catalogue_text(Out::heater_note, sizing::catalogue.no_heater_text);
    }
}

void name_columns_as_given(const HeaderMap& map, Units units, OutputRow& row) {
    const std::string_view at = row[Out::error_at];
    if (at.empty()) return;
    for (std::size_t k = 0; k < input_column_count; ++k) {
        if (at != input_columns[k].name) continue;
        if (map.si[k]) row.set(Out::error_at, input_columns[k].si_name);
        // Ends the search even when nothing was renamed. Input and output share names such as
        // height: if the file gave plain height, going on would turn it into the output's
        // height_mm under SI units, a column the file does not have.
        return;
    }
    if (units == Units::screens) return;
    for (std::size_t i = 0; i < output_column_count; ++i) {
        const Out c = static_cast<Out>(i);
        if (at == column_name(c)) {
            // The new text may move the buffer that at points into, so at is not used again after
            // this.
            row.set(Out::error_at, column_name(c, units));
            return;
        }
    }
}

void convert_to_si(OutputRow& row) {
    const auto convert = [&row](std::size_t i, Quantity q, std::string_view figure) {
        char buf[si_text_max];
        static_assert(si_text_max >= OutputRow::slack);
        // The figure may lie in the row's own buffer, so its conversion is finished in buf before
        // the row is written to. A null result means the quick way did not apply, and si_figure
        // makes the text instead.
        if (const char* end = put_si_figure(q, figure, buf))
            row.set_padded(i, std::string_view(buf, static_cast<std::size_t>(end - buf)));
        else row.set_apart(i, si_figure(q, figure));
    };
    // The columns whose figures convert, found once.
    struct Convertible {
        std::array<std::uint8_t, output_column_count> index;
        std::size_t count;
    };
    static const Convertible convertible = [] {
        Convertible t{};
        for (std::size_t i = 0; i < output_column_count; ++i) {
            const OutputColumn& c = output_columns[i];
            // Watts are SI already and keep their text. ac_watts is left out because it is made
            // from ac_btuh above the loop, not from a text of its own.
            if (c.si != Quantity::none && c.si != Quantity::watts && !c.si_only)
                t.index[t.count++] = static_cast<std::uint8_t>(i);
        }
        return t;
    }();
    // An empty text converts to an empty one: the column stays as clear() left it.
    if (!row[Out::ac_btuh].empty())
        convert(static_cast<std::size_t>(Out::ac_watts), Quantity::btu_per_hour, row[Out::ac_btuh]);
    for (std::size_t k = 0; k < convertible.count; ++k) {
        const std::size_t i = convertible.index[k];
        // Columns left empty, such as measured or a fan package not listed, are passed over and
        // stay empty.
        if (!row.text(i).empty()) convert(i, output_columns[i].si, row.text(i));
    }
}

}  // namespace batch
