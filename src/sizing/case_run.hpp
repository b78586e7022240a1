// A whole case, run from its answers: one small machine that says what it
// needs next (an answer, or a stage to work out), takes it, and fills one
// CaseOutcome. The order of a case lives here alone; the screens ask in the
// order it gives, the batch and the module drive it from a row.
//
// Every operation returns a Status and leaves the problem in the outcome,
// as a float library returns a status from every operation: a refusal or a
// run-time stop is an ordinary result here, never thrown past this point.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sizing/answers.hpp"
#include "sizing/case_outcome.hpp"
#include "sizing/enclosure_case.hpp"

namespace sizing {

// One answer as the entry took it: a number, or the text typed (a letter or
// a face code; the empty text is the Enter key alone), or the entry's refusal.
struct Answer {
    Single number;
    std::string_view text;
    std::string_view refused;  // not empty: the entry refused it, for this reason
    bool is_number = false;

    static Answer of_number(Single v) { return {v, {}, {}, true}; }
    static Answer of_text(std::string_view t) { return {{}, t, {}}; }
    static Answer refusal(std::string_view reason) { return {{}, {}, reason}; }
};

enum class Status : std::uint8_t {
    ok,         // taken; ask next() what follows
    ask_again,  // not an answer this question takes: a person is asked again (only with Attendance::person)
    stopped,    // the run ends: outcome().problem says why (see compute)
};

// Who answers. Unattended, an answer that a person would be asked again for
// is refused with the question's refusal text, and a question with an
// unattended_letter is never asked: the run takes that letter itself (the A
// after the heat exchangers, so an air conditioner is sized wherever the
// screens can reach one).
enum class Attendance : std::uint8_t { person, unattended };

struct QuestionRule {
    enum class Kind : std::uint8_t { number, letter, code };
    Question question;
    Kind kind;
    std::string_view refusal;    // unattended: for an answer a person would be asked again for
    char unattended_letter = 0;  // unattended: the letter taken whatever is given (0: none)
    bool empty_is_none = false;  // unattended: the empty text means the question is not asked
};

// By Question. The refusals stand for the screens' asking again, which a
// row cannot do.
inline constexpr std::array<QuestionRule, 13> question_rules{{
    {Question::height, QuestionRule::Kind::number, "not above 0"},
    {Question::width, QuestionRule::Kind::number, "not above 0"},
    {Question::depth, QuestionRule::Kind::number, "not above 0"},
    {Question::surfaces, QuestionRule::Kind::letter, "not Y or N"},
    {Question::cover_code, QuestionRule::Kind::code, "not a face code"},
    {Question::ambient, QuestionRule::Kind::number, {}},
    {Question::desired, QuestionRule::Kind::number, {}},
    {Question::measured, QuestionRule::Kind::number, {}},
    {Question::watts, QuestionRule::Kind::number, {}},
    {Question::nema, QuestionRule::Kind::letter, "not Y or N"},
    {Question::after_heat_exchangers, QuestionRule::Kind::letter, "not A or M", 'A'},
    {Question::heater, QuestionRule::Kind::letter, "not I or U", 0, true},
    {Question::min_ambient, QuestionRule::Kind::number, {}, 0, true},
}};
constexpr const QuestionRule& rule_of(Question q) { return question_rules[static_cast<std::size_t>(q)]; }

// What an unattended run answers after the heat exchangers: its rule's letter.
inline constexpr AfterHeatExchangers unattended_after_heat_exchangers = *match_letter(
    std::string_view(&rule_of(Question::after_heat_exchangers).unattended_letter, 1), after_heat_exchangers_answers);

// At most this many covered-face codes.
inline constexpr int max_cover_codes = 6;

struct Next {
    enum class Kind : std::uint8_t { question, stage, done };
    Kind kind;
    Question question{};  // kind question
    Stage stage{};        // kind stage

    static constexpr Next ask(Question q) { return {Kind::question, q, {}}; }
    static constexpr Next work(Stage s) { return {Kind::stage, {}, s}; }
    static constexpr Next end() { return {Kind::done, {}, {}}; }
    constexpr bool operator==(const Next&) const = default;
};

// What the order of a case turns on: the answers' meanings and the
// stages' verdicts so far.
struct CaseFacts {
    Attendance who = Attendance::person;
    Surfaces surfaces = Surfaces::all_free;
    int codes = 0;             // cover codes taken
    bool codes_ended = false;  // the empty code ended the list
    TemperaturePath path = TemperaturePath::heat;
    bool cooling = false;
    CoolingEquipment equipment = CoolingEquipment::heat_exchangers;
    Verdict verdict = Verdict::listed;  // of the heat exchangers or fan packages, once evaluated
    AfterHeatExchangers after = AfterHeatExchangers::menu;
    bool no_heater = false;  // unattended: the empty heater answer
};

// The order of a case, written once: what follows the question just
// answered or the stage just worked out. CaseRun follows it; the screens'
// steps take their next step from it.
Next follows(const Next& finished, const CaseFacts& f);

class CaseRun {
public:
    explicit CaseRun(Attendance who = Attendance::person) : who_(who) {}

    Next next() const { return next_; }

    // The answer to next().question (ask_again when no question is next).
    Status answer(const Answer& a);
    // Works out next().stage. A fault there ends the case not sized; in the
    // optional air conditioner it keeps the case as the heat exchangers left
    // it, with the problem beside it, and a row goes on (ok) where the
    // screens' run ends (stopped).
    Status compute();

    // The menu's R: back to the surfaces question, the dimensions kept.
    void redo();
    // The menu's H after a heater: the heater question once more.
    void ask_heater_again();
    // The answers cannot be read at all (a front end's record problem).
    Status stop_unread(std::string_view reason);

    const CaseOutcome& outcome() const { return out_; }
    const EnclosureCase& record() const { return c_; }

private:
    Attendance who_;
    Next next_ = Next::ask(Question::height);
    CaseFacts facts_{.who = who_};
    EnclosureCase c_{};
    CaseOutcome out_{};
    // Every number answered so far is finite: the stages may then run their
    // formulas unchecked first (numeric::UncheckedScope).
    bool finite_answers_ = true;

    // What a stage had left when a fault stopped it: compute() sets a fault
    // trap around the stage, which keeps this at the fault and lets the
    // stage run on to its end, so that a stop costs no unwinding.
    struct AtFault {
        CaseFacts facts;
        EnclosureCase c;
        CaseOutcome out;
    };
    std::optional<AtFault> at_fault_;
    static void keep_at_fault(void* run);

    Status stop(const Problem& p);
    Status refuse(Question q, std::string_view reason);
    void take_code(const FaceRule* face);
    void run_stage(Stage s);  // its faults trapped by compute()
    void sized(Chosen chosen);
    Status go_on(Next finished);
};

// Runs a case to its end with no one to ask: answer_for(Question) gives each
// answer (a cover code is asked for until the empty text or the sixth; the
// callable keeps count). Returns the outcome. The run should be unattended.
template <class AnswerFor>
const CaseOutcome& run_unattended(CaseRun& run, AnswerFor&& answer_for) {
    for (;;) {
        const Next n = run.next();
        if (n.kind == Next::Kind::done) break;
        const Status s = n.kind == Next::Kind::stage ? run.compute() : run.answer(answer_for(n.question));
        if (s == Status::stopped) break;
    }
    return run.outcome();
}

}  // namespace sizing
