// A case's decision in words a customer reads, the notes the screens give,
// and the short forms for the summary table.
#pragma once

#include <string>
#include <vector>

#include "batch/case_observer.hpp"

namespace report {

struct Decision {
    std::vector<std::string> sentences;  // plain text, not yet escaped
    std::vector<std::string> notes;      // the screens' own notes, as they show them
    std::string chosen;                  // the summary's equipment column
    std::string reached;                 // the summary's temperature or heat load column
};

Decision decide(const batch::SizedCase& c);

}  // namespace report
