// The output column that holds each figure of the sizing core, for the
// error_at of a case whose figure stopped the run.
#pragma once

#include <string_view>

#include "sizing/case_outcome.hpp"

namespace batch {

std::string_view figure_column(const sizing::Figure& f);

}  // namespace batch
