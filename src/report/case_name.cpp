/*
 * Writes case names and other case text as escaped HTML inside bdi elements, either whole or cut
 * to 60 characters, and builds the ids and links that lead to a case. Links and targets both take
 * their id from case_id, so they agree.
 */
#include "report/case_name.hpp"

#include "batch/input_columns.hpp"
#include "report/html_text.hpp"

namespace report {

namespace {

constexpr std::size_t short_length = 60;  // characters

bool blank(std::string_view name) { return batch::trimmed(name).empty(); }

}  // namespace

void append_case_name(std::string_view name, std::string& out) {
    if (blank(name)) {
        out += "<i>(no name)</i>";
        return;
    }
    out += "<bdi>";
    append_html(name, out);
    out += "</bdi>";
}

void append_short_case_name(std::string_view name, std::string& out) {
    if (blank(name)) return append_case_name(name, out);
    append_short_text(name, out);
}

void append_short_text(std::string_view name, std::string& out) {
    // Cut at a character's start, counting characters, not bytes.
    std::size_t chars = 0, cut = 0;
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted. The loop breaks
    // on the first byte of the 61st character, so 60 characters fit whole and 61 become 60 and an
    // ellipsis.
    for (; cut < name.size(); ++cut)
        if ((static_cast<unsigned char>(name[cut]) & 0xC0) != 0x80 && chars++ == short_length) break;
    out += "<bdi>";
    if (cut == name.size()) {
        append_html(name, out);
        out += "</bdi>";
        return;
    }
    append_html(name.substr(0, cut), out);
    out += "\u2026</bdi>";
}

void append_case_link(std::string_view name, long line, std::string& out) {
    out += "<a href=\"#";
    out += case_id(line);
    out += "\">";
    append_short_case_name(name, out);
    out += "</a>";
}

std::string case_id(long line) { return "case-" + std::to_string(line); }

}  // namespace report
