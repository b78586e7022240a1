/*
 * Turns a case's input columns into words for a reader: input_words holds a label and a phrase per
 * column, and input_value_words makes readable text of a field. Covered faces go through faces(),
 * the two answers through sizing::match_letter, and what these do not recognise comes back as it
 * was given.
 */
#include "report/input_words.hpp"

#include "sizing/answers.hpp"
#include "sizing/case_calculations.hpp"

namespace report {

// Entries stand by position, so a change to the order of batch::In has to be made here too.
const std::array<InputWords, batch::input_column_count> input_words{{
    {"Name", "the name"},
    {"Height", "the height"},
    {"Width", "the width"},
    {"Depth", "the depth"},
    {"Covered faces", "the covered faces"},
    {"Ambient temperature", "the ambient temperature"},
    {"Desired temperature", "the desired temperature"},
    {"Measured temperature", "the measured temperature"},
    {"Heat dissipated", "the heat dissipated"},
    {"NEMA 12 integrity required", "the NEMA 12 answer"},
    {"Heater", "the insulation answer"},
    {"Minimum ambient temperature", "the minimum ambient temperature"},
}};

namespace {

// In the order of sizing::face_table.
constexpr std::array<std::string_view, sizing::face_table.size()> face_words{
    {"top", "side", "rear", "front", "bottom", "opposite side"}};

std::string faces(std::string_view field) {
    std::string t;
    for (char c : field) {
        if (c == ' ' || c == '\t') continue;
        const sizing::FaceRule* f = sizing::face_for_code(std::string_view(&c, 1));
        // One unknown code gives the whole field back, so the reader sees what was typed and not a
        // partial list.
        if (!f) return std::string(field);
        if (!t.empty()) t += ", ";
        // The rule's distance from the start of face_table is its index in face_words, which needs
        // face_for_code to point into that table.
        t += face_words[static_cast<std::size_t>(f - sizing::face_table.data())];
    }
    // A field that is empty or only blanks gives "none".
    return t.empty() ? std::string("none") : t;
}

}  // namespace

// Answers are matched on the trimmed text, but a field that no case puts into words is returned
// untrimmed.
std::string input_value_words(batch::In column, std::string_view field) {
    const std::string_view t = batch::trimmed(field);
    switch (column) {
        case batch::In::covered: return faces(field);
        case batch::In::nema:
            if (const auto m = sizing::match_letter(t, sizing::nema_answers))
                return *m == sizing::CoolingEquipment::heat_exchangers ? "yes" : "no";
            break;
        case batch::In::heater:
            if (t.empty()) return "not asked for";
            if (const auto m = sizing::match_letter(t, sizing::insulation_answers))
                return *m == sizing::Insulation::insulated ? "for an insulated enclosure"
                                                           : "for an uninsulated enclosure";
            break;
        case batch::In::measured:
            if (t.empty()) return "none";
            break;
        default: break;
    }
    return std::string(field);
}

}  // namespace report
