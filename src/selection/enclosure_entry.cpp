// The enclosure itself: its three dimensions with the total surface area, and
// the covered faces with the area left to shed heat.
#include <string>
#include <string_view>

#include "selection/steps.hpp"
#include "sizing/answers.hpp"
#include "sizing/case_calculations.hpp"

namespace selection {

using sizing::apply_cover_codes;
using sizing::clear_covered_areas;
using sizing::dimension_accepted;
using sizing::EnclosureCase;
using sizing::match_letter;
using sizing::open_area;
using sizing::Surfaces;
using sizing::surfaces_answers;
using sizing::total_area;
using sizing::usable_open_area;

using console::Console;
using console::line_end;
using console::no_line_end;
using console::QuestionMark;

namespace {

struct DimensionQuestion {
    int row;
    std::string_view question;
    std::string_view prompt;
    Single EnclosureCase::*field;
};

constexpr DimensionQuestion dimension_questions[] = {
    {13, "ENTER ENCLOSURE HEIGHT ('A' DIMENSION) IN INCHES.", "HEIGHT = ", &EnclosureCase::height_in},
    {15, "ENTER ENCLOSURE WIDTH ('B' DIMENSION) IN INCHES.", "WIDTH = ", &EnclosureCase::width_in},
    {17, "ENTER ENCLOSURE DEPTH ('C' DIMENSION) IN INCHES.", "DEPTH = ", &EnclosureCase::depth_in},
};

// A value of 0 or less is asked again in the same place, without a message.
// A refused line is asked again by prompted entry itself, below its message.
Single ask_dimension(Console& con, const DimensionQuestion& q) {
    for (;;) {
        con.move_cursor(q.row, 1);
        con.write_text(q.question, line_end);
        con.move_cursor(q.row, 51);
        Single v = con.prompted_entry_number(q.prompt, QuestionMark::no);
        if (dimension_accepted(v)) return v;
    }
}

// Codes one per row from row 20, as long as the case asks for them (an
// empty entry ends the list). Entries that reach row 24 scroll the screen
// with their line end.
void take_cover_codes(Dialogue& d) {
    const sizing::Next code_question = sizing::Next::ask(sizing::Question::cover_code);
    sizing::CaseFacts f{.surfaces = Surfaces::some_covered};
    do {
        std::string code = d.console.prompted_entry_text("", QuestionMark::yes);
        if (code.empty()) f.codes_ended = true;
        else d.enclosure.cover_codes[static_cast<std::size_t>(f.codes++)] = sizing::face_letter(code);
    } while (sizing::follows(code_question, f) == code_question);
}

Surfaces ask_all_free(Console& con) {
    for (;;) {
        con.move_cursor(14, 1);
        con.write_text("ARE ALL SIDES OF ENCLOSURE FREE TO DISSIPATE HEAT (Y/N)?", line_end);
        con.move_cursor(15, 2);
        con.write_text("(IF ANY SIDE, TOP AND/OR BOTTOM IS BLOCKED ENTER 'N')", line_end);
        const std::string a = con.prompted_entry_text("", QuestionMark::yes);
        if (auto answer = match_letter(a, surfaces_answers)) return *answer;
    }
}

}  // namespace

Step dimension_entry(Dialogue& d) {
    Console& con = d.console;
    EnclosureCase& c = d.enclosure;

    con.set_colour(12, 0);
    con.move_cursor(2, 10);
    con.write_text("CORVANE ENGINEERING -", line_end);
    con.set_colour(9, 0);
    con.move_cursor(2, 32);
    con.write_text("ENCLOSURE CLIMATE EQUIPMENT SIZING GUIDE", line_end);
    con.set_colour(15, 0);

    for (const DimensionQuestion& q : dimension_questions) c.*(q.field) = ask_dimension(con, q);

    c.total_area = total_area(c.height_in, c.width_in, c.depth_in);
    clear_work_rows(con);

    con.move_cursor(4, 4);
    con.write_text("ENCLOSURE SIZE IS", no_line_end);
    con.write_number(c.height_in);
    con.write_text("x", no_line_end);
    con.write_number(c.width_in);
    con.write_text("x", no_line_end);
    con.write_number(c.depth_in);
    con.write_text("", line_end);

    con.move_cursor(4, 45);
    con.write_text("TOTAL SURFACE AREA =", no_line_end);
    con.write_number(c.total_area);
    con.write_text("[sq. ft.]  ", line_end);
    return step_after(sizing::Next::work(sizing::Stage::enclosure));
}

Step surface_entry(Dialogue& d) {
    Console& con = d.console;
    EnclosureCase& c = d.enclosure;

    clear_work_rows(con);
    clear_covered_areas(c);

    const Surfaces surfaces = ask_all_free(con);
    if (sizing::follows(sizing::Next::ask(sizing::Question::surfaces), {.surfaces = surfaces}).kind ==
        sizing::Next::Kind::question) {
        clear_work_rows(con);
        clear_cover_codes(c);
        con.move_cursor(14, 1);
        con.write_text("TYPE CORRESPONDING LETTER AND 'ENTER' TO IDENTIFY COVERED SURFACES", line_end);
        con.move_cursor(16, 15);
        con.write_text("T - TOP     S - SIDE     R - REAR", line_end);
        con.move_cursor(17, 15);
        con.write_text("F - FRONT   B - BOTTOM   O - OPPOSITE", line_end);
        con.move_cursor(19, 1);
        con.write_text("WHEN FINISHED PRESS 'ENTER' AT ?", line_end);
        take_cover_codes(d);
        apply_cover_codes(c);
    }

    c.open_area = open_area(c);
    con.move_cursor(6, 10);
    con.write_text("TOTAL SURFACE AREA AVAILABLE TO DISSIPATE HEAT=", no_line_end);
    con.write_number(c.open_area);
    con.write_text("[sq. ft.]", line_end);
    // Row 6 keeps the value as worked out; every later figure uses at least 1.
    c.open_area = usable_open_area(c.open_area);
    return step_after(sizing::Next::work(sizing::Stage::surfaces));
}

}  // namespace selection
