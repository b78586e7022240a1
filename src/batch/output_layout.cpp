/*
 * Settles the names of the output's columns and the order they stand in. make_layout collects the
 * output's own names, renames carried columns that clash with those or with each other, and makes
 * the JSON keys last, from the final names. names() puts the carried columns straight after the
 * name, the place carried_after marks for CSV rows.
 */
#include "batch/output_layout.hpp"

#include <algorithm>
#include <iterator>

#include "batch/jsonl_writer.hpp"

namespace batch {

namespace {

constexpr std::string_view file_column_name = "file";

}  // namespace

OutputLayout make_layout(Units units, bool file_column, const std::vector<std::string>& carried_names) {
    OutputLayout l;
    l.units = units;
    l.file_column = file_column;
    // Reserved even when no file column is written, so a carried column called file becomes
    // input_file either way.
    std::vector<std::string> own{std::string(file_column_name)};
    for (Out c : output_columns_for(units)) {
        l.own.push_back(column_name(c, units));
        const auto i = static_cast<std::size_t>(c);
        l.csv_columns.push_back({static_cast<std::uint8_t>(i), output_columns[i].number});
        if (c == Out::name) l.carried_after = l.csv_columns.size();
    }
    own.insert(own.end(), l.own.begin(), l.own.end());
    const auto taken = [&](const std::string& name) {
        return std::find(own.begin(), own.end(), name) != own.end() ||
               std::find(l.carried.begin(), l.carried.end(), name) != l.carried.end();
    };
    for (const std::string& n : carried_names) {
        std::string name = n;
        while (std::find(own.begin(), own.end(), name) != own.end()) name.insert(0, "input_");
        const std::string base = name;
        // Counts on from the unnumbered base, so three columns called room give room, room_2 and
        // room_3. Each try is checked against the output's own names as well.
        for (int k = 2; taken(name); ++k) name = base + "_" + std::to_string(k);
        l.carried.push_back(name);
    }
    const auto key = [](const std::string& name) {
        std::string k;
        append_json_string(name, k);
        return k + ':';
    };
    std::transform(l.own.begin(), l.own.end(), std::back_inserter(l.json_own), key);
    std::transform(l.carried.begin(), l.carried.end(), std::back_inserter(l.json_carried), key);
    return l;
}

std::vector<std::string> OutputLayout::names() const {
    std::vector<std::string> n;
    if (file_column) n.emplace_back(file_column_name);
    for (Out c : output_columns_for(units)) {
        n.push_back(column_name(c, units));
        if (c == Out::name) n.insert(n.end(), carried.begin(), carried.end());
    }
    return n;
}

}  // namespace batch
