// Which output column a run-time stop belongs to, from the calculation id
// that the fault report shows as the first half of its address.
#pragma once

#include <cstdint>
#include <string_view>

namespace batch {

// The output column whose figure a calculation belongs to, by the first half
// of its fault place; empty for an id that is none of them.
std::string_view figure_of_calculation(std::uint16_t id);

}  // namespace batch
