#include "batch/output_columns.hpp"

#include "sizing/catalogue.hpp"

namespace batch {

const std::array<OutputColumn, output_column_count> output_columns{{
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
    {"wv6100_units", "", "WV-6100-P heat exchangers needed (1 or 2); empty when not enough or not evaluated", true},
    {"wv6100_temp", "F", "enclosure temperature with that many WV-6100-P", true, Quantity::temperature},
    {"wv6200_units", "", "WV-6200-P heat exchangers needed", true},
    {"wv6200_temp", "F", "enclosure temperature with them", true, Quantity::temperature},
    {"wv6300_units", "", "WV-6300-P heat exchangers needed", true},
    {"wv6300_temp", "F", "enclosure temperature with them", true, Quantity::temperature},
    {"wv6400_units", "", "WV-6400-P heat exchangers needed", true},
    {"wv6400_temp", "F", "enclosure temperature with them", true, Quantity::temperature},
    {"air_flow", "CFM", "required air flow, when a fan package is enough", true, Quantity::air_flow},
    {"fp700_temp", "F", "enclosure temperature with the FP-700-RS fan package, when listed", true,
     Quantity::temperature},
    {"fp710_temp", "F", "enclosure temperature with the FP-710-RS fan package, when listed", true,
     Quantity::temperature},
    {"fp7200_temp", "F", "enclosure temperature with the FP-7200-RS fan package, when listed", true,
     Quantity::temperature},
    {"ac_btuh", "BTU/hr",
     "air conditioning required, where an air conditioner is sized; for NEMA 12 where a heat exchanger is enough, "
     "not required: the capacity the optional answer A sizes",
     true},
    {"ac_model", "", "catalog number of that air conditioner (likewise optional beside a heat exchanger)"},
    {"ac_note", "", "the limit note shown instead of a capacity (65 F low temperature, 125 F high ambient)"},
    {"heater_watts", "W", "required heat, when a heater is asked for and needed", true, Quantity::watts},
    {"heater_note", "", "HEATER IS NOT REQUIRED, when a heater is asked for and not needed"},
    {"error", "",
     "why the case could not be sized: the entry's refusal of a field (Redo from start, Overflow, Type "
     "mismatch), an answer the screens would ask again for, a row that cannot be read, or the run-time stop "
     "of a figure (Overflow, Division by zero), the other figures beside it when that figure is the optional air "
     "conditioner's"},
    {"error_at", "",
     "the input column refused (as the file names it), the column where a row cannot be read (field N past "
     "the header's last), or the output column whose figure stopped the run"},
    {"ac_watts", "W", "the same capacity in watts", true, Quantity::btu_per_hour, true},
}};

static_assert(std::tuple_size_v<decltype(sizing::hx_models)> == 4 &&
              std::tuple_size_v<decltype(sizing::fan_packages)> == 3);

const std::vector<Out>& output_columns_for(Units u) {
    static const std::vector<Out> lists[2] = {[] {
                                                  std::vector<Out> l;
                                                  for (std::size_t i = 0; i < output_column_count; ++i)
                                                      if (!output_columns[i].si_only) l.push_back(static_cast<Out>(i));
                                                  return l;
                                              }(),
                                              [] {
                                                  std::vector<Out> l;
                                                  for (std::size_t i = 0; i < output_column_count; ++i) {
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
    if (u == Units::screens || k.si_only) return std::string(k.name);
    return std::string(k.name) + std::string(si_unit(k.si).suffix);
}

std::string_view column_unit(Out c, Units u) {
    const OutputColumn& k = output_columns[static_cast<std::size_t>(c)];
    return u == Units::si && k.si != Quantity::none ? si_unit(k.si).unit : k.unit;
}

Out hx_units_column(std::size_t m) { return static_cast<Out>(static_cast<std::size_t>(Out::wv6100_units) + 2 * m); }
Out hx_temp_column(std::size_t m) { return static_cast<Out>(static_cast<std::size_t>(Out::wv6100_temp) + 2 * m); }
Out fan_temp_column(std::size_t k) { return static_cast<Out>(static_cast<std::size_t>(Out::fp700_temp) + k); }

}  // namespace batch
