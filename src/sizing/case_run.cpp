/*
 * Steps a case from question to stage to question until it ends. The pending step is held in
 * next_; answer() or compute() finishes it, and next_after() picks the following one from the
 * facts gathered so far. Inputs and working values for the formulas live in c_, what readers see
 * lives in out_, and many steps write both, which must agree. A stage runs under a fault trap, and
 * a fault puts all three records back to what they held when it struck.
 */
#include "sizing/case_run.hpp"

#include "numeric/fault.hpp"
#include "numeric/value.hpp"

namespace sizing {

// Only the status, the problem and the pending step change: figures and a choice already in out_
// stay there, so the status has to be read before them. With the step at its end, a later answer()
// returns ask_again and a later compute() does nothing.
Status CaseRun::stop(const Problem& p) {
    out_.status = CaseStatus::not_sized;
    out_.problem = p;
    next_ = Next::end();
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
    // Kept beside the figure because several places share one: heat_btuh and calc_temp both give
    // enclosure_temp.
    p.place = f.place;
    p.reason = f.message;
    return p;
}

// What follows the answer after the heat exchangers.
constexpr Next after_answered(AfterHeatExchangers a) {
    return a == AfterHeatExchangers::air_conditioner ? Next::work(Stage::air_conditioner) : Next::ask(Question::heater);
}

// Inlined into every step of a run, which takes it some twenty times a case.
[[gnu::always_inline]] inline Next next_after(const Next& finished, const CaseFacts& f) {
    using Q = Question;
    using S = Stage;
    if (finished.kind == Next::Kind::done) return Next::end();
    if (finished.kind == Next::Kind::question) {
        switch (finished.question) {
            case Q::height: return Next::ask(Q::width);
            case Q::width: return Next::ask(Q::depth);
            case Q::depth: return Next::work(S::enclosure);
            case Q::surfaces:
                return f.surfaces == Surfaces::some_covered ? Next::ask(Q::cover_code) : Next::work(S::surfaces);
            case Q::cover_code:
                // The sixth code ends the list by itself: codes is then 6, equal to
                // max_cover_codes, and no empty text is waited for.
                return f.codes_ended || f.codes == max_cover_codes ? Next::work(S::surfaces) : Next::ask(Q::cover_code);
            case Q::ambient: return Next::ask(Q::desired);
            case Q::desired: return Next::ask(Q::measured);
            case Q::measured:
                return f.path == TemperaturePath::measured ? Next::work(S::measured_path) : Next::ask(Q::watts);
            case Q::watts: return Next::work(S::heat_path);
            case Q::nema:
                return Next::work(f.equipment == CoolingEquipment::heat_exchangers ? S::heat_exchangers
                                                                                   : S::fan_packages);
            case Q::after_heat_exchangers: return after_answered(f.after);
            case Q::heater:
                // A row may give the heater its own ambient; a person types it as the ambient.
                if (f.no_heater) return Next::end();
                return f.who == Attendance::unattended ? Next::ask(Q::min_ambient) : Next::work(S::heater);
            case Q::min_ambient: return Next::work(S::heater);
        }
    }
    switch (finished.stage) {
        case S::enclosure: return Next::ask(Q::surfaces);
        case S::surfaces: return Next::ask(Q::ambient);
        case S::measured_path:
        case S::heat_path: return Next::work(S::cooling);
        // Without cooling the equipment stages are skipped, but the heater is still asked about.
        case S::cooling: return f.cooling ? Next::ask(Q::nema) : Next::ask(Q::heater);
        case S::heat_exchangers: {
            if (f.verdict == Verdict::to_air_conditioner) return Next::work(S::air_conditioner);
            if (f.who == Attendance::person) return Next::ask(Q::after_heat_exchangers);
            // With no one to ask, the question's own answer.
            return after_answered(unattended_after_heat_exchangers);
        }
        // Air flow is worked out only for a listed package; otherwise the air conditioner takes
        // over as the case's own equipment, not as an option.
        case S::fan_packages: return Next::work(f.verdict == Verdict::listed ? S::air_flow : S::air_conditioner);
        case S::air_flow:
        // The heater question follows whatever the air conditioner's verdict was, so a case beyond
        // its limits still gets a heater figure.
        case S::air_conditioner: return Next::ask(Q::heater);
        case S::heater: break;
    }
    return Next::end();
}

}  // namespace

Next follows(const Next& finished, const CaseFacts& f) { return next_after(finished, f); }

// With the step just finished as a value, which each answer's branch knows
// as a constant, so that its part of the order is all that is left of it.
[[gnu::always_inline]] inline Status CaseRun::go_on(Next finished) {
    next_ = next_after(finished, facts_);
    return Status::ok;
}

// Out of the way of the answers that go on, which are most of them.
[[gnu::noinline, gnu::cold]] Status CaseRun::refuse(Question q, std::string_view reason) {
    return stop(refused(q, reason));
}

// Fills the next slot and counts it. The index stays below max_cover_codes because next_after()
// stops asking at that count. A null face, which only a person's entry can bring here, still uses
// up a slot: as the third code it puts '\0' in slot 2 and makes codes 3.
void CaseRun::take_code(const FaceRule* face) {
    c_.cover_codes[static_cast<std::size_t>(facts_.codes++)] = face ? face->letter : '\0';
}

// Checks the answer against the pending question, stores what it means and moves on. An answer
// that gets ask_again leaves next_ as it was, so the same question is still pending.
Status CaseRun::answer(const Answer& a) {
    if (next_.kind != Next::Kind::question) return Status::ask_again;
    const Question q = next_.question;
    // A refusal from the entry itself ends the run for a person too; only answers judged below can
    // be asked again.
    if (!a.refused.empty()) [[unlikely]]
        return refuse(q, a.refused);
    // Once false this stays false, through redo() as well, and a number the question then turns
    // down also counts. Text answers leave it alone.
    finite_answers_ &= !a.is_number || a.number.is_finite();
    // Not an answer the question takes: a person is asked again, a row is refused.
    const auto again = [&] {
        if (who_ == Attendance::person) return Status::ask_again;
        return refuse(q, rule_of(q).refusal);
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
            return go_on(Next::ask(q));
        }
        case Question::surfaces: {
            const auto s = match_letter(a.text, surfaces_answers);
            if (!s) return again();
            facts_.surfaces = *s;
            // The record c_ outlives redo(), so codes from an earlier pass must be cleared before
            // new ones are counted from 0.
            if (*s == Surfaces::some_covered) {
                c_.cover_codes = {};
                facts_.codes = 0;
                facts_.codes_ended = false;
            }
            return go_on(Next::ask(q));
        }
        case Question::cover_code: {
            if (a.text.empty()) {
                facts_.codes_ended = true;
                return go_on(Next::ask(q));
            }
            const FaceRule* face = face_for_code(a.text);
            // A row with an unknown code is refused, while a person's unknown code is taken as a
            // blank one and the list goes on.
            if (who_ == Attendance::unattended && !face) return again();
            take_code(face);
            return go_on(Next::ask(q));
        }
        case Question::ambient: c_.ambient_f = out_.ambient_f = a.number; return go_on(Next::ask(q));
        case Question::desired: c_.desired_f = out_.desired_f = a.number; return go_on(Next::ask(q));
        case Question::measured:
            c_.measured_f = a.number;
            facts_.path = out_.path = temperature_path(c_.measured_f);
            // On the heat path the outcome's measured temperature stays at its default, so path
            // must be read before it.
            if (out_.path == TemperaturePath::measured) out_.measured_f = c_.measured_f;
            return go_on(Next::ask(q));
        case Question::watts: c_.heat_watts = out_.heat_watts = a.number; return go_on(Next::ask(q));
        case Question::nema: {
            const auto e = match_letter(a.text, nema_answers);
            if (!e) return again();
            out_.equipment = facts_.equipment = *e;
            return go_on(Next::ask(q));
        }
        case Question::after_heat_exchangers: {
            const auto after = match_letter(a.text, after_heat_exchangers_answers);
            if (!after) return again();
            facts_.after = *after;
            out_.ac.optional = *after == AfterHeatExchangers::air_conditioner;
            return go_on(Next::ask(q));
        }
        case Question::heater: {
            // Only a row can decline the heater with an empty text; a person's empty text goes on
            // to the letter match like any other entry.
            facts_.no_heater = a.text.empty() && who_ == Attendance::unattended && rule_of(q).empty_is_none;
            if (facts_.no_heater) return go_on(Next::ask(q));
            const auto i = match_letter(a.text, insulation_answers);
            if (!i) return again();
            out_.heater.insulation = *i;
            // The cooling's ambient is the starting value, and the flag is cleared with it,
            // because the heater question can be answered more than once. A minimum ambient, asked
            // next for a row, may replace it.
            out_.heater.ambient_f = c_.ambient_f;
            out_.heater.min_ambient = false;
            return go_on(Next::ask(q));
        }
        case Question::min_ambient:
            // The empty text: none given, at the ambient itself.
            if (a.is_number) {
                // Only the heater's ambient changes. The one in c_ stays as the cooling stages
                // used it.
                out_.heater.ambient_f = a.number;
                out_.heater.min_ambient = true;
            }
            return go_on(Next::ask(q));
    }
    return Status::ask_again;  // not reached: the switch names every question
}

// Runs the pending stage and turns a fault into a Status. When no stage is pending it returns ok
// and changes nothing, so a caller must look at next() to know whether there is work.
Status CaseRun::compute() {
    if (next_.kind != Next::Kind::stage) return Status::ok;
    const Stage s = next_.stage;
    bool stopped = false;
    numeric::Fault f{};
    {
        numeric::FaultTrap trap(&CaseRun::keep_at_fault, this);
        const numeric::UncheckedScope unchecked(finite_answers_);
        run_stage(s);
        if (trap.caught()) {
            stopped = true;
            // Copied out because the trap ends with this block, while the fault is still needed
            // for the report below.
            f = trap.fault();
        }
    }
    if (stopped) {
        // As a thrown fault would have left the case: nothing the stage did
        // after it counts.
        facts_ = at_fault_->facts;
        c_ = std::move(at_fault_->c);
        out_ = at_fault_->out;
        at_fault_.reset();
        if (s == Stage::air_conditioner && out_.ac.optional) {
            // The case stands as the answer M would have left it: a row goes
            // on to the heater; on the screens the run ends all the same.
            out_.ac.verdict = AcStage::Verdict::stopped;
            // Set directly and not through stop(), which would turn the status to not_sized and
            // lose the heat exchanger's result.
            out_.problem = stopped_at(f);
            if (who_ == Attendance::person) {
                next_ = Next::end();
                return Status::stopped;
            }
            return go_on(Next::work(s));
        }
        return stop(stopped_at(f));
    }
    // Marked only after a stage without a fault. An optional air conditioner that stopped
    // therefore has the verdict stopped but does not count as reached.
    out_.reached[static_cast<std::size_t>(s)] = true;
    return go_on(Next::work(s));
}

// Called by the trap with the run as its context pointer, hence static. It copies the facts, the
// record and the outcome together, so that compute() can put back three that match.
void CaseRun::keep_at_fault(void* run) {
    auto* r = static_cast<CaseRun*>(run);
    r->at_fault_.emplace(AtFault{r->facts_, r->c_, r->out_});
}

// Sets status and choice together so they cannot disagree. A default Chosen means the case is
// sized with no equipment needed.
void CaseRun::sized(Chosen chosen) {
    out_.status = CaseStatus::sized;
    out_.chosen = chosen;
}

// Inlined into compute(), its one caller.
[[gnu::always_inline]] inline void CaseRun::run_stage(Stage s) {
    switch (s) {
        case Stage::enclosure:
            out_.height_in = c_.height_in;
            out_.width_in = c_.width_in;
            out_.depth_in = c_.depth_in;
            c_.total_area = out_.total_area = total_area(c_.height_in, c_.width_in, c_.depth_in);
            return;
        case Stage::surfaces:
            // Cleared even when all faces are free, since c_ may still hold covered areas from
            // before a redo().
            clear_covered_areas(c_);
            if (facts_.surfaces == Surfaces::some_covered) apply_cover_codes(c_);
            // Two values part here: the outcome keeps the open area as worked out, while the
            // record takes the usable one. An open area of -5 is shown as -5, but later formulas
            // see at least 1.
            out_.open_area = open_area(c_);
            c_.open_area = out_.usable_open_area = usable_open_area(out_.open_area);
            return;
        case Stage::measured_path:
            apply_measured_path(c_);
            out_.heat_watts = c_.heat_watts;
            return;
        case Stage::heat_path: out_.enclosure_temp = apply_heat_path(c_); return;
        case Stage::cooling:
            out_.cooling = facts_.cooling = cooling_needed(c_);
            // If cooling is needed the status stays not_sized until an equipment stage settles it.
            if (!out_.cooling) sized({});
            return;
        case Stage::heat_exchangers: {
            out_.hx.temps = hx_temperatures(c_);
            out_.hx.evaluation = evaluate_heat_exchangers(c_, out_.hx.temps);
            out_.hx.reached = true;
            facts_.verdict = out_.hx.evaluation.verdict;
            // Leaving here keeps the choice empty and the optional flag false, so the air
            // conditioner that follows decides the case's status itself.
            if (facts_.verdict == Verdict::to_air_conditioner) return;
            // The smallest model that holds the temperature, with its fewest units.
            const auto& lines = out_.hx.evaluation.lines;
            for (std::size_t m = 0; m < lines.size(); ++m) {
                if (!lines[m]) continue;
                sized({Chosen::Kind::heat_exchanger, static_cast<std::uint8_t>(m), lines[m]->units});
                break;
            }
            // A row is never asked the question whose answer sets this flag, so it is set here,
            // before the air conditioner stage reads it.
            if (who_ == Attendance::unattended)
                out_.ac.optional = unattended_after_heat_exchangers == AfterHeatExchangers::air_conditioner;
            return;
        }
        case Stage::fan_packages:
            out_.fans.temps = fan_temperatures(c_);
            out_.fans.evaluation = evaluate_fan_packages(c_, out_.fans.temps);
            out_.fans.reached = true;
            facts_.verdict = out_.fans.evaluation.verdict;
            // Compares the last package's temperature with the desired one: 100 against 95 gives
            // largest_not_enough, while 95 against 95 is not above it and gives the other reason.
            if (facts_.verdict == Verdict::to_air_conditioner)
                out_.fans.short_of = out_.fans.temps.back() > c_.desired_f ? FanStage::Short::largest_not_enough
                                                                           : FanStage::Short::desired_not_above_ambient;
            return;
        // The first listed package is chosen here and not in the stage before, so a fault in the
        // air flow leaves the case with no package chosen.
        case Stage::air_flow:
            out_.fans.air_flow = fan_air_flow(c_);
            for (std::size_t k = 0; k < out_.fans.evaluation.listed.size(); ++k) {
                if (!out_.fans.evaluation.listed[k]) continue;
                sized({Chosen::Kind::fan_package, static_cast<std::uint8_t>(k)});
                break;
            }
            return;
        case Stage::air_conditioner: {
            const AcOutcome ac = size_air_conditioner_case(c_);
            AcStage& st = out_.ac;
            switch (ac.result) {
                case AcResult::low_temp_limit:
                case AcResult::high_ambient_limit:
                    st.verdict = ac.result == AcResult::low_temp_limit ? AcStage::Verdict::low_temp_limit
                                                                       : AcStage::Verdict::high_ambient_limit;
                    st.limit_text = ac_limit_text(ac.result);
                    // Beside a listed heat exchanger a limit is only noted in the stage; the
                    // status and the choice already made must stand.
                    if (!st.optional) {
                        out_.status = CaseStatus::beyond_equipment;
                        out_.beyond = ac.result == AcResult::low_temp_limit ? Beyond::desired_below_limit
                                                                            : Beyond::ambient_above_limit;
                    }
                    return;
                case AcResult::sized:
                    st.verdict = AcStage::Verdict::sized;
                    st.sizing = ac.sizing;
                    st.band = static_cast<std::uint8_t>(ac.band);
                    st.designation = ac.model;
                    // An optional unit keeps its sizing in the stage alone. Otherwise it becomes
                    // the choice, and the band's several flag decides which kind is recorded.
                    if (!st.optional)
                        sized({ac_model_bands[ac.band].several ? Chosen::Kind::several_air_conditioners
                                                               : Chosen::Kind::air_conditioner,
                               st.band});
                    return;
            }
            return;
        }
        case Stage::heater: {
            // The screens' figure with that ambient typed as the ambient.
            EnclosureCase at = c_;
            at.ambient_f = out_.heater.ambient_f;
            out_.heater.outcome = size_heater(at, out_.heater.insulation);
            out_.heater.asked = true;
            return;
        }
    }
}

// Starts the outcome and the facts afresh but leaves c_ as it is: the enclosure stage is not run
// again, so the dimensions and total area there are still needed. Old values of later answers also
// stay in c_ until they are answered again.
void CaseRun::redo() {
    // Everything from the surfaces on is asked and worked out again.
    const CaseOutcome kept = out_;
    out_ = CaseOutcome{};
    out_.height_in = kept.height_in;
    out_.width_in = kept.width_in;
    out_.depth_in = kept.depth_in;
    out_.total_area = kept.total_area;
    // Carried over because the enclosure stage will not run again to set it.
    out_.reached[static_cast<std::size_t>(Stage::enclosure)] = kept.stage_reached(Stage::enclosure);
    facts_ = CaseFacts{.who = who_};
    next_ = Next::ask(Question::surfaces);
}

// Moves only the pending step. The cooling figures and the choice stay, and the next accepted
// letter overwrites the heater's insulation, ambient and flag.
void CaseRun::ask_heater_again() { next_ = Next::ask(Question::heater); }

}  // namespace sizing
