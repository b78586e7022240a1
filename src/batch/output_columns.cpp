/*
 * Builds the table of output columns from the catalogue and answers from it which columns are
 * written, under which name and in which unit. The table is read by position: an Out value is an
 * index into it, so the entries in derive_output_columns have to follow the order of the enum.
 * output_columns_for gives the written order for the screens' units or for SI, and column_name and
 * column_unit then supply the heading of a column from that order.
 */
#include "batch/output_columns.hpp"

#include "numeric/number_text.hpp"
#include "sizing/answers.hpp"

namespace batch {

namespace {

// The screens' text of a whole figure, without its blanks.
std::string whole_text(numeric::Single v) {
    // The blank that stands for a plus sign would show inside a meaning: a limit of 40 would read
    // "( 40 F low temperature".
    std::string t = numeric::number_text(v);
    while (!t.empty() && t.front() == ' ') t.erase(0, 1);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

}  // namespace

// The result lines up with Out only while cat holds hx_model_count heat exchangers and
// fan_package_count fan packages. One more or one fewer would shift the columns after it, and a
// lookup by Out would then read a neighbour's entry.
std::vector<OutputColumn> derive_output_columns(const sizing::Catalogue& cat) {
    std::vector<OutputColumn> c{
        {"line", "", "the input line the case starts on", true},
        {"name", "", "the name column of the input, as it is"},
        {"height", "in", "enclosure height", true, Quantity::length},
        {"width", "in", "enclosure width", true, Quantity::length},
        {"depth", "in", "enclosure depth", true, Quantity::length},
        {"total_area", "sq. ft.", "total surface area", true, Quantity::area},
        {"open_area", "sq. ft.", "surface area available to dissipate heat (0 or less: the figures use 1)", true,
         Quantity::area},
        {"ambient", "F", "ambient temperature", true, Quantity::temperature},
        {"desired", "F", "desired enclosure temperature", true, Quantity::temperature},
        {"measured", "F", "measured enclosure temperature; empty when none was measured", true, Quantity::temperature},
        {"heat_watts", "W", "heat dissipated as given, or the heat calculated from the measured temperature", true,
         Quantity::watts},
        {"enclosure_temp", "F", "calculated enclosure temperature; empty when a temperature was measured", true,
         Quantity::temperature},
        {"cooling", "", "Y when the enclosure requires cooling, N when not"},
    };
    // Two columns a model, count before temperature, as hx_units_column and hx_temp_column expect.
    // The thirteen columns above fill 0 to 12, so model 0 takes 13 and 14, and model 1 takes 15
    // and 16.
    for (std::size_t m = 0; m < cat.heat_exchangers.size(); ++m) {
        const sizing::HxModel& hx = cat.heat_exchangers[m];
        const std::string model(hx.model), column(hx.column);
        // The first says it all; the others in short.
        c.push_back(
            {column + "_units", "",
             model + " heat exchangers needed" + (m == 0 ? " (1 or 2); empty when not enough or not evaluated" : ""),
             true});
        c.push_back({column + "_temp", "F",
                     m == 0 ? "enclosure temperature with that many " + model : "enclosure temperature with them", true,
                     Quantity::temperature});
    }
    c.push_back({"air_flow", "CFM", "required air flow, when a fan package is enough", true, Quantity::air_flow});
    for (const sizing::FanPackage& f : cat.fan_packages)
        c.push_back({std::string(f.column) + "_temp", "F",
                     "enclosure temperature with the " + std::string(f.model) + " fan package, when listed", true,
                     Quantity::temperature});
    // Given no Quantity, so this capacity stays in BTU/hr in SI output too; ac_watts carries the
    // converted figure beside it.
    c.push_back({"ac_btuh", "BTU/hr",
                 "air conditioning required, where an air conditioner is sized; for NEMA 12 where a heat exchanger is "
                 "enough, not required: the capacity the optional answer " +
                     std::string(sizing::letter_for(sizing::after_heat_exchangers_answers,
                                                    sizing::AfterHeatExchangers::air_conditioner)) +
                     " sizes",
                 true});
    c.push_back({"ac_model", "", "catalog number of that air conditioner (likewise optional beside a heat exchanger)"});
    c.push_back({"ac_note", "",
                 "the limit note shown instead of a capacity (" + whole_text(cat.ac_lowest_desired) +
                     " F low temperature, " + whole_text(cat.ac_highest_ambient) + " F high ambient)"});
    c.push_back({"heater_watts", "W", "required heat, when a heater is asked for and needed", true, Quantity::watts});
    c.push_back({"heater_note", "", std::string(cat.no_heater_text) + ", when a heater is asked for and not needed"});
    c.push_back({"error", "",
                 "why the case could not be sized: the entry's refusal of a field (Redo from start, Overflow, Type "
                 "mismatch), an answer the screens would ask again for, a row that cannot be read, or the run-time "
                 "stop of a figure (Overflow, Division by zero), the other figures beside it when that figure is the "
                 "optional air conditioner's"});
    c.push_back({"error_at", "",
                 "the input column refused (as the file names it), the column where a row cannot be read (field N "
                 "past the header's last), or the output column whose figure stopped the run"});
    // Has to stay the last entry, since output_column_count is worked out from Out::ac_watts.
    // si_only keeps it out of the screens' list.
    c.push_back({"ac_watts", "W", "the same capacity in watts", true, Quantity::btu_per_hour, true});
    return c;
}

const std::vector<OutputColumn> output_columns = derive_output_columns(sizing::catalogue);

const std::vector<Out>& output_columns_for(Units u) {
    // Both lists are made on the first call and last until the program ends, so the reference
    // returned stays valid. Index 0 is the screens' list, index 1 the SI one.
    static const std::vector<Out> lists[2] = {[] {
                                                  std::vector<Out> l;
                                                  for (std::size_t i = 0; i < output_column_count; ++i)
                                                      if (!output_columns[i].si_only) l.push_back(static_cast<Out>(i));
                                                  return l;
                                              }(),
                                              [] {
                                                  std::vector<Out> l;
                                                  for (std::size_t i = 0; i < output_column_count; ++i) {
                                                      // Passed over at its own place, the end of the
                                                      // table, because it is written straight after
                                                      // ac_btuh instead.
                                                      if (output_columns[i].si_only) continue;
                                                      l.push_back(static_cast<Out>(i));
                                                      if (static_cast<Out>(i) == Out::ac_btuh)
                                                          l.push_back(Out::ac_watts);
                                                  }
                                                  return l;
                                              }()};
    return lists[u == Units::si];
}

std::string column_name(Out c, Units u) {
    const OutputColumn& k = output_columns[static_cast<std::size_t>(c)];
    // An SI-only column already has its unit in its name, so it gets no suffix; a converted one
    // does, and height becomes height_mm.
    if (u == Units::screens || k.si_only) return std::string(k.name);
    return std::string(k.name) + std::string(si_unit(k.si).suffix);
}

std::string_view column_unit(Out c, Units u) {
    const OutputColumn& k = output_columns[static_cast<std::size_t>(c)];
    // A column that is not converted keeps its own unit under SI: ac_btuh is still BTU/hr.
    return u == Units::si && k.si != Quantity::none ? si_unit(k.si).unit : k.unit;
}

// The caller keeps m below hx_model_count: the count itself would land on air_flow.
Out hx_units_column(std::size_t m) { return static_cast<Out>(static_cast<std::size_t>(Out::hx_first) + 2 * m); }
Out hx_temp_column(std::size_t m) { return static_cast<Out>(static_cast<std::size_t>(Out::hx_first) + 2 * m + 1); }
// Likewise k stays below fan_package_count, which would itself give ac_btuh.
Out fan_temp_column(std::size_t k) { return static_cast<Out>(static_cast<std::size_t>(Out::fan_first) + k); }

}  // namespace batch
