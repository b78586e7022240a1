#include "sizing/case_run.hpp"

#include "numeric/fault.hpp"

namespace sizing {

Status CaseRun::stop(const Problem& p) {
    out_.status = CaseStatus::not_sized;
    out_.problem = p;
    done();
    return Status::stopped;
}

Status CaseRun::stop_unread(std::string_view reason) {
    Problem p;
    p.kind = Problem::Kind::unread;
    p.reason = reason;
    return stop(p);
}

namespace {

Problem refused(Question q, std::string_view reason) {
    Problem p;
    p.kind = Problem::Kind::answer;
    p.question = q;
    p.reason = reason;
    return p;
}

Problem stopped_at(const numeric::Fault& f) {
    Problem p;
    p.kind = Problem::Kind::figure;
    // A place outside the core cannot come from its formulas; the first figure stands in.
    p.figure = figure_of_place(f.place.id).value_or(Figure{FigureKind::total_area});
    p.place = f.place;
    p.reason = f.message;
    return p;
}

template <class T, std::size_t N>
std::optional<T> letter_of(const Answer& a, const LetterTable<T, N>& table) {
    return match_letter(a.text, table);
}

}  // namespace

Status CaseRun::answer(const Answer& a) {
    if (next_.kind != Next::Kind::question) return Status::ask_again;
    const Question q = next_.question;
    if (!a.refused.empty()) return stop(refused(q, a.refused));
    // Not an answer the question takes: a person is asked again, a row is refused.
    const auto again = [&] {
        if (who_ == Attendance::person) return Status::ask_again;
        return stop(refused(q, rule_of(q).refusal));
    };
    switch (q) {
        case Question::height:
        case Question::width:
        case Question::depth: {
            if (!dimension_accepted(a.number)) return again();
            Single EnclosureCase::*field = q == Question::height  ? &EnclosureCase::height_in
                                           : q == Question::width ? &EnclosureCase::width_in
                                                                  : &EnclosureCase::depth_in;
            c_.*field = a.number;
            if (q == Question::depth) work(Stage::enclosure);
            else ask(static_cast<Question>(static_cast<int>(q) + 1));
            return Status::ok;
        }
        case Question::surfaces: {
            const auto s = letter_of(a, surfaces_answers);
            if (!s) return again();
            covered_ = *s == Surfaces::some_covered;
            if (covered_) {
                for (std::string& code : c_.cover_codes) code.clear();
                codes_ = 0;
                ask(Question::cover_code);
            } else {
                work(Stage::surfaces);
            }
            return Status::ok;
        }
        case Question::cover_code:
            if (a.text.empty()) {
                work(Stage::surfaces);
                return Status::ok;
            }
            if (who_ == Attendance::unattended && !face_for_code(a.text)) return again();
            c_.cover_codes[static_cast<std::size_t>(codes_)] = a.text;
            if (++codes_ == max_cover_codes) work(Stage::surfaces);
            return Status::ok;
        case Question::ambient:
            c_.ambient_f = out_.ambient_f = a.number;
            ask(Question::desired);
            return Status::ok;
        case Question::desired:
            c_.desired_f = out_.desired_f = a.number;
            ask(Question::measured);
            return Status::ok;
        case Question::measured:
            c_.measured_f = a.number;
            out_.path = temperature_path(c_.measured_f);
            if (out_.path == TemperaturePath::measured) {
                out_.measured_f = c_.measured_f;
                work(Stage::measured_path);
            } else {
                ask(Question::watts);
            }
            return Status::ok;
        case Question::watts:
            c_.heat_watts = out_.heat_watts = a.number;
            work(Stage::heat_path);
            return Status::ok;
        case Question::nema: {
            const auto e = letter_of(a, nema_answers);
            if (!e) return again();
            out_.equipment = *e;
            work(*e == CoolingEquipment::heat_exchangers ? Stage::heat_exchangers : Stage::fan_packages);
            return Status::ok;
        }
        case Question::after_heat_exchangers: {
            const auto after = letter_of(a, after_heat_exchangers_answers);
            if (!after) return again();
            if (*after == AfterHeatExchangers::air_conditioner) {
                out_.ac.optional = true;
                work(Stage::air_conditioner);
            } else {
                ask(Question::heater);
            }
            return Status::ok;
        }
        case Question::heater: {
            if (a.text.empty() && who_ == Attendance::unattended && rule_of(q).empty_is_none) {
                done();
                return Status::ok;
            }
            const auto i = letter_of(a, insulation_answers);
            if (!i) return again();
            out_.heater.insulation = *i;
            out_.heater.ambient_f = c_.ambient_f;
            out_.heater.min_ambient = false;
            if (who_ == Attendance::unattended) ask(Question::min_ambient);
            else work(Stage::heater);
            return Status::ok;
        }
        case Question::min_ambient:
            // The empty text: none given, at the ambient itself.
            if (a.is_number) {
                out_.heater.ambient_f = a.number;
                out_.heater.min_ambient = true;
            }
            work(Stage::heater);
            return Status::ok;
    }
    return Status::ask_again;  // not reached: the switch names every question
}

Status CaseRun::compute() {
    if (next_.kind != Next::Kind::stage) return Status::ok;
    const Stage s = next_.stage;
    try {
        run_stage(s);
    } catch (const numeric::Fault& f) {
        if (s == Stage::air_conditioner && out_.ac.optional) {
            // The answer M would have left every other figure standing.
            out_.ac.verdict = AcStage::Verdict::stopped;
            out_.problem = stopped_at(f);
            ask(Question::heater);
            return Status::ok;
        }
        return stop(stopped_at(f));
    }
    return Status::ok;
}

void CaseRun::sized(Chosen chosen) {
    out_.status = CaseStatus::sized;
    out_.chosen = chosen;
}

void CaseRun::run_stage(Stage s) {
    switch (s) {
        case Stage::enclosure:
            out_.height_in = c_.height_in;
            out_.width_in = c_.width_in;
            out_.depth_in = c_.depth_in;
            c_.total_area = out_.total_area = total_area(c_.height_in, c_.width_in, c_.depth_in);
            ask(Question::surfaces);
            break;
        case Stage::surfaces:
            clear_covered_areas(c_);
            if (covered_) apply_cover_codes(c_);
            out_.open_area = open_area(c_);
            c_.open_area = out_.usable_open_area = usable_open_area(out_.open_area);
            ask(Question::ambient);
            break;
        case Stage::measured_path:
            apply_measured_path(c_);
            out_.heat_watts = c_.heat_watts;
            work(Stage::cooling);
            break;
        case Stage::heat_path:
            out_.enclosure_temp = apply_heat_path(c_);
            work(Stage::cooling);
            break;
        case Stage::cooling:
            out_.cooling = cooling_needed(c_);
            if (out_.cooling) {
                ask(Question::nema);
            } else {
                sized({});
                ask(Question::heater);
            }
            break;
        case Stage::heat_exchangers: {
            out_.hx.temps = hx_temperatures(c_);
            out_.hx.evaluation = evaluate_heat_exchangers(c_, out_.hx.temps);
            out_.hx.reached = true;
            if (out_.hx.evaluation.verdict == Verdict::to_air_conditioner) {
                work(Stage::air_conditioner);
                break;
            }
            // The smallest model that holds the temperature, with its fewest units.
            for (std::size_t m = 0; m < out_.hx.evaluation.lines.size(); ++m) {
                if (!out_.hx.evaluation.lines[m]) continue;
                sized({Chosen::Kind::heat_exchanger, static_cast<std::uint8_t>(m), out_.hx.evaluation.lines[m]->units});
                break;
            }
            if (who_ == Attendance::unattended) {
                out_.ac.optional = true;
                work(Stage::air_conditioner);
            } else {
                ask(Question::after_heat_exchangers);
            }
            break;
        }
        case Stage::fan_packages:
            out_.fans.temps = fan_temperatures(c_);
            out_.fans.evaluation = evaluate_fan_packages(c_, out_.fans.temps);
            out_.fans.reached = true;
            if (out_.fans.evaluation.verdict == Verdict::to_air_conditioner)
                out_.fans.short_of = out_.fans.temps.back() > c_.desired_f ? FanStage::Short::largest_not_enough
                                                                           : FanStage::Short::desired_not_above_ambient;
            work(out_.fans.evaluation.verdict == Verdict::listed ? Stage::air_flow : Stage::air_conditioner);
            break;
        case Stage::air_flow:
            out_.fans.air_flow = fan_air_flow(c_);
            for (std::size_t k = 0; k < out_.fans.evaluation.listed.size(); ++k) {
                if (!out_.fans.evaluation.listed[k]) continue;
                sized({Chosen::Kind::fan_package, static_cast<std::uint8_t>(k)});
                break;
            }
            ask(Question::heater);
            break;
        case Stage::air_conditioner: {
            const AcOutcome ac = size_air_conditioner_case(c_);
            AcStage& st = out_.ac;
            switch (ac.result) {
                case AcResult::low_temp_limit:
                case AcResult::high_ambient_limit:
                    st.verdict = ac.result == AcResult::low_temp_limit ? AcStage::Verdict::low_temp_limit
                                                                       : AcStage::Verdict::high_ambient_limit;
                    st.limit_text = ac_limit_text(ac.result);
                    if (!st.optional) {
                        out_.status = CaseStatus::beyond_equipment;
                        out_.beyond = ac.result == AcResult::low_temp_limit ? Beyond::desired_below_limit
                                                                            : Beyond::ambient_above_limit;
                    }
                    break;
                case AcResult::sized:
                    st.verdict = AcStage::Verdict::sized;
                    st.sizing = ac.sizing;
                    st.band = static_cast<std::uint8_t>(ac.band);
                    st.designation = ac.model;
                    if (!st.optional)
                        sized({ac_model_bands[ac.band].several ? Chosen::Kind::several_air_conditioners
                                                               : Chosen::Kind::air_conditioner,
                               st.band});
                    break;
            }
            ask(Question::heater);
            break;
        }
        case Stage::heater: {
            // The screens' figure with that ambient typed as the ambient.
            EnclosureCase at = c_;
            at.ambient_f = out_.heater.ambient_f;
            out_.heater.outcome = size_heater(at, out_.heater.insulation);
            out_.heater.asked = true;
            done();
            break;
        }
    }
    out_.reached[static_cast<std::size_t>(s)] = true;
}

void CaseRun::redo() {
    // Everything from the surfaces on is asked and worked out again.
    const CaseOutcome kept = out_;
    out_ = CaseOutcome{};
    out_.height_in = kept.height_in;
    out_.width_in = kept.width_in;
    out_.depth_in = kept.depth_in;
    out_.total_area = kept.total_area;
    out_.reached[static_cast<std::size_t>(Stage::enclosure)] = kept.stage_reached(Stage::enclosure);
    ask(Question::surfaces);
}

void CaseRun::ask_heater_again() { ask(Question::heater); }

}  // namespace sizing
