/*
 * Builds two descriptions of the batch columns: describe_text gives wrapped prose for a person,
 * describe_json one JSON object for a program. Both walk the same input and output tables, so a
 * column added there shows up in both, while the rules around the columns are written only in the
 * text. append_column lays out one text entry and append_pair one JSON member, each adding to the
 * end of the string its caller passes. Nothing is kept between calls.
 */
#include "batch/describe.hpp"

#include "batch/case_answers.hpp"
#include "batch/input_columns.hpp"
#include "batch/jsonl_writer.hpp"
#include "batch/output_columns.hpp"

namespace batch {

namespace {

constexpr std::size_t meaning_column = 24;
constexpr std::size_t line_width = 79;

// Word-wrapped from the meaning column; a long head puts the meaning below it.
void append_column(std::string& out, std::string_view name, std::string_view unit, std::string_view extra,
                   std::string_view meaning) {
    // The head is built first, since its length decides where the meaning starts: a four-letter
    // name with the unit "in" makes 2 + 4 + 5 = 11 characters, leaving 13 blanks before the
    // meaning.
    std::string line = "  " + std::string(name);
    if (!unit.empty()) line += " [" + std::string(unit) + "]";
    line += extra;
    // A head of exactly 24 characters also gets its own line, as no blank would be left between it
    // and the meaning.
    if (line.size() >= meaning_column) {
        out += line + '\n';
        line.clear();
    }
    // Pads a short head, or makes a line of blanks after a long one. From here on, used equals
    // line.size().
    line.resize(meaning_column, ' ');
    std::size_t used = meaning_column;
    while (!meaning.empty()) {
        const std::size_t space = meaning.find(' ');
        const std::string_view word = meaning.substr(0, space);
        // The 1 is the blank before the word: at used 69 a word of 9 just fits (79), and one of 10
        // wraps. The first test keeps a word wider than the whole column from wrapping forever; it
        // runs past the width instead.
        if (used > meaning_column && used + 1 + word.size() > line_width) {
            out += line + '\n';
            line.assign(meaning_column, ' ');
            used = meaning_column;
        }
        if (used > meaning_column) {
            line += ' ';
            ++used;
        }
        line += word;
        used += word.size();
        meaning = space == std::string_view::npos ? std::string_view{} : meaning.substr(space + 1);
    }
    out += line + '\n';
}

}  // namespace

std::string describe_text() {
    std::string out =
        "Input: CSV with a header line naming the columns, in any order (names in\n"
        "either case); one case per row, separated by commas, semicolons or tabs.\n"
        "Every field is read as the screens read the same entry; a field they\n"
        "would refuse makes the case an error row. Other columns are carried to\n"
        "the output, right after name (--strict refuses them).\n\n";
    for (const InputColumn& c : input_columns) {
        append_column(out, c.name, c.unit, c.required ? "" : " (optional)", c.meaning);
        // An input with an SI name gets a second entry. Each kind other than millimetres is
        // described as degrees C, so a new SiInput value needs its own text here.
        if (!c.si_name.empty())
            append_column(out, c.si_name, si_input_unit(c.si), "",
                          c.si == SiInput::millimetres ? "the same in millimetres" : "the same in degrees C");
    }
    out +=
        "\nOutput: one row per case, CSV with a header (or JSON Lines with --json),\n"
        "these columns in this order. Figures are the screens' number text; a\n"
        "column the screens would not show for the case is empty (null in JSON).\n\n";
    // The enum value is the index into output_columns, so the two must keep the same order.
    for (const Out k : output_columns_for(Units::si)) {
        const OutputColumn& c = output_columns[static_cast<std::size_t>(k)];
        const SiUnit si = si_unit(c.si);
        // An SI-only column already shows its own name and unit in the head, so only the decimals
        // are added. That test comes first, so such a column in watts still gets its note.
        const std::string extra = c.si_only ? " (--units si, " + std::to_string(si.decimals) + " decimals)"
                                  : c.si == Quantity::none || c.si == Quantity::watts
                                      ? std::string()
                                      : " (--units si: " + column_name(k, Units::si) + " [" + std::string(si.unit) +
                                            "], " + std::to_string(si.decimals) +
                                            (si.decimals == 1 ? " decimal)" : " decimals)");
        append_column(out, c.name, c.unit, extra, c.meaning);
    }
    using sizing::AfterHeatExchangers;
    // The letters come from the sizing answers, so the text follows if one changes there.
    const std::string a(
        sizing::letter_for(sizing::after_heat_exchangers_answers, AfterHeatExchangers::air_conditioner));
    const std::string m(sizing::letter_for(sizing::after_heat_exchangers_answers, AfterHeatExchangers::menu));
    // substr(4) drops the start of not_a_face because its "not" is already written before the line
    // break; the constant must keep that beginning. The 16 MiB and 1024 are typed out here, so
    // they must change together with CsvReader's limits.
    out += "\nThe heat exchangers are followed by an air conditioner, as the answer " + a +
           "\n"
           "at the screens' " +
           a + "/" + m +
           " question would; beside a heat exchanger that is\n"
           "enough it is an option, not a requirement. Should that optional one stop\n"
           "the run, ac_btuh and ac_model are empty, error and error_at name the stop,\n"
           "and the other figures stand as the answer " +
           m +
           " leaves them (the case still\n"
           "counts as not sized).\n\n"
           "Reasons in error besides the entry's own: " +
           std::string(refusal::not_above_zero) + " (a dimension), not\n" + std::string(refusal::not_a_face.substr(4)) +
           ", " + std::string(refusal::too_many_faces) +
           " (the screens take both without\n"
           "effect; in a file they are a slip), " +
           std::string(refusal::not_y_or_n) + ", " + std::string(refusal::not_i_or_u) +
           ", longer than\n"
           "an entry line (255 characters), and for a row that cannot be read:\n"
           "quoted field not closed (to the end of the input), text after a closing\n"
           "quote, field longer than 16 MiB (the name and carried columns), more\n"
           "than 1024 fields, or a field count that is not the header's. error_at\n"
           "names the column of each, or field N past the header's last.\n\n"
           "An input in mm or C is converted exactly (mm / 25.4, C x 9/5 + 32),\n"
           "rounded to 7 significant digits, ties to even, and read as the screens\n"
           "read that entry (an empty field as an empty entry), so 25.4 mm is 1 in\n"
           "and 35 C is 95 F. Semicolon and tab files read a decimal comma.\n\n"
           "With --units si the figures are converted exactly from the screens'\n"
           "text and rounded, ties to even, to the decimals shown above; ac_watts\n"
           "stands beside ac_btuh (International Table BTU). In JSON figures and\n"
           "counts are numbers, texts strings, and an empty field null.\n";
    return out;
}

namespace {

// For text values only: booleans and numbers are written directly by the caller, as they must
// stand without quotes. The last member passes comma = false, since JSON allows no trailing comma.
void append_pair(std::string& out, std::string_view key, std::string_view value, bool comma = true) {
    append_json_string(key, out);
    out += ':';
    append_json_string(value, out);
    if (comma) out += ',';
}

}  // namespace

std::string describe_json() {
    std::string out = "{\"input\":[";
    for (std::size_t i = 0; i < input_columns.size(); ++i) {
        const InputColumn& c = input_columns[i];
        out += i ? ",{" : "{";
        append_pair(out, "name", c.name);
        append_pair(out, "unit", c.unit);
        append_pair(out, "type", c.number ? "number" : "text");
        out += c.required ? "\"required\":true," : "\"required\":false,";
        // Without an SI name both keys are left out rather than written empty.
        if (!c.si_name.empty()) {
            append_pair(out, "si_name", c.si_name);
            append_pair(out, "si_unit", si_input_unit(c.si));
        }
        // Written for every column and last, so the optional members before it can each end in a
        // comma.
        append_pair(out, "meaning", c.meaning, false);
        out += '}';
    }
    out += "],\"output\":[";
    const std::vector<Out>& all = output_columns_for(Units::si);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Out k = all[i];
        const OutputColumn& c = output_columns[static_cast<std::size_t>(k)];
        out += i ? ",{" : "{";
        append_pair(out, "name", c.name);
        append_pair(out, "unit", c.unit);
        append_pair(out, "type", c.number ? "number" : "text");
        if (c.si_only) out += "\"si_only\":true,";
        // Unlike the input side, these two are written for every output column, converted or not.
        append_pair(out, "si_name", column_name(k, Units::si));
        append_pair(out, "si_unit", column_unit(k, Units::si));
        if (c.si != Quantity::none && c.si != Quantity::watts)
            out += "\"si_decimals\":" + std::to_string(si_unit(c.si).decimals) + ",";
        append_pair(out, "meaning", c.meaning, false);
        out += '}';
    }
    out += "]}\n";
    return out;
}

}  // namespace batch
