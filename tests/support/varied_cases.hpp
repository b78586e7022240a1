// A CSV of n cases along every road of the batch: both paths with both families,
// the air conditioner and its limits, heaters, covered faces.
#pragma once

#include <string>

#include "support/panel_cases.hpp"

namespace test_support {

inline std::string varied_cases_csv(int n) {
    std::string csv = cases_header;
    for (int i = 0; i < n; ++i)
        csv += "case " + std::to_string(i) + "," + std::to_string(20 + i % 50) + "," + std::to_string(12 + i % 37) +
               ".5," + std::to_string(8 + i % 13) + "," + (i % 3 ? "" : "TR") + "," + std::to_string(50 + i % 90) +
               "," + std::to_string(60 + i % 45) + "," + (i % 4 ? "" : std::to_string(80 + i % 50)) + "," +
               std::to_string(i * 7 % 2000) + "," + ((i + i / 4) % 2 ? "Y" : "N") + "," + (i % 5 ? "" : "I") + "\n";
    return csv;
}

}  // namespace test_support
