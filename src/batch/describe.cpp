#include "batch/describe.hpp"

#include "batch/input_columns.hpp"
#include "batch/output_columns.hpp"

namespace batch {

namespace {

template <class Column>
void append_column(std::string& out, const Column& c, std::string_view extra) {
    std::string head = "  " + std::string(c.name);
    if (!c.unit.empty()) head += " [" + std::string(c.unit) + "]";
    head += extra;
    out += head;
    out += head.size() < 24 ? std::string(24 - head.size(), ' ') : std::string("\n" + std::string(24, ' '));
    out += c.meaning;
    out += '\n';
}

}  // namespace

std::string describe_text() {
    std::string out =
        "Input: CSV with a header line naming the columns, in any order (names in\n"
        "either case); one case per row. Every field is read as the screens read\n"
        "the same entry; a field they would refuse makes the case an error row.\n\n";
    for (const InputColumn& c : input_columns) append_column(out, c, c.required ? "" : " (optional)");
    out +=
        "\nOutput: one row per case, CSV with a header (or JSON Lines with --json),\n"
        "these columns in this order. Figures are the screens' number text; a\n"
        "column the screens would not show for the case is empty (null in JSON).\n\n";
    for (const OutputColumn& c : output_columns) append_column(out, c, "");
    return out;
}

}  // namespace batch
