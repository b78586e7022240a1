#include "report/case_status.hpp"

#include "report/choice.hpp"

namespace report {

Status status_of(const batch::SizedCase& c) {
    switch (choice_of(c.outcome).kind) {
        case Choice::Kind::not_sized: return Status::not_sized;
        case Choice::Kind::outside_ac_limits: return Status::beyond_equipment;
        default: return Status::sized;
    }
}

std::string_view status_words(Status s) {
    switch (s) {
        case Status::sized: return "sized";
        case Status::beyond_equipment: return "no equipment can hold it";
        case Status::not_sized: return "not sized";
    }
    return {};
}

bool has_own_page(const batch::SizedCase& c) {
    const Choice::Kind k = choice_of(c.outcome).kind;
    if (k == Choice::Kind::not_sized) return false;
    if (k == Choice::Kind::no_cooling) return c.outcome.figures.heater == batch::HeaterResult::required;
    return true;
}

}  // namespace report
