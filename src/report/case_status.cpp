/*
 * Decides from the outcome alone whether a case gets its own page: status first, then chosen
 * equipment, then a required heater.
 */
#include "report/case_status.hpp"

namespace report {

bool has_own_page(const batch::SizedCase& c) {
    const sizing::CaseOutcome& o = c.outcome;
    if (o.status == Status::not_sized) return false;
    if (o.status == Status::beyond_equipment || o.chosen.kind != sizing::Chosen::Kind::none) return true;
    return o.heater.asked && o.heater.outcome.result == sizing::HeaterResult::required;
}

}  // namespace report
