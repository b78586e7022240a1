#include "report/choice.hpp"

#include "sizing/answers.hpp"

namespace report {

Family family_of(const batch::SizedCase& c) {
    const sizing::CaseOutcome& o = c.outcome;
    if (o.status == sizing::CaseStatus::not_sized) return Family::none;
    std::optional<sizing::CoolingEquipment> e = o.equipment;
    // No cooling needed: the question was not asked, the row may still answer it.
    if (!e && c.answers.nema.letter != 0)
        e = sizing::match_letter(std::string_view(&c.answers.nema.letter, 1), sizing::nema_answers);
    if (!e) return Family::none;
    return *e == sizing::CoolingEquipment::heat_exchangers ? Family::heat_exchangers : Family::fan_packages;
}

}  // namespace report
