// The case run: the order of a case, each way a case ends, and the
// difference between a person (asked again) and a row (refused).
#include "sizing/case_run.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "numeric/literal.hpp"
#include "sizing/catalogue.hpp"

namespace {

using namespace numeric::literals;
using numeric::Single;
using sizing::Answer;
using sizing::Attendance;
using sizing::CaseRun;
using sizing::CaseStatus;
using sizing::Chosen;
using sizing::Question;
using sizing::Status;
using V = sizing::AcStage::Verdict;
using P = sizing::Problem::Kind;

// A case's answers as a row gives them; refused fields carry the entry's reason.
struct Row {
    // The defaults make a whole row on their own: a 36 x 24 x 12 box has 3168 sq. in. of surface,
    // which is 22 sq. ft. A test names the fields it changes, so changing a default moves the
    // figures expected in several tests below.
    Single height = 36_s, width = 24_s, depth = 12_s;
    // Empty means that all surfaces are open. Otherwise the codes are handed over one at a time,
    // in this order.
    std::vector<std::string> codes{};
    Single ambient = 95_s, desired = 80_s, measured = 0_s, watts = 500_s;
    std::string nema = "N", heater{};
    std::string refused_height{};
    std::optional<Single> min_ambient{};
};

// Plays a row against the run by answering whatever question it puts, so the run alone sets the
// order. The tests go on reading the returned outcome after a temporary Row is gone, which is why
// they hold the run in a named variable.
const sizing::CaseOutcome& run_row(CaseRun& run, const Row& r) {
    // Counts the cover codes already given. It lives outside the lambda because that question
    // comes up several times in one case.
    std::size_t code = 0;
    return sizing::run_unattended(run, [&](Question q) {
        switch (q) {
            case Question::height:
                return r.refused_height.empty() ? Answer::of_number(r.height) : Answer::refusal(r.refused_height);
            case Question::width: return Answer::of_number(r.width);
            case Question::depth: return Answer::of_number(r.depth);
            // A row with codes must say N here, or the run would never ask for them.
            case Question::surfaces: return Answer::of_text(r.codes.empty() ? "Y" : "N");
            case Question::cover_code:
                // Once the codes are used up an empty text ends the list: T and R are answered as
                // T, R and then the empty text.
                return Answer::of_text(code < r.codes.size() ? std::string_view(r.codes[code++]) : std::string_view{});
            case Question::ambient: return Answer::of_number(r.ambient);
            case Question::desired: return Answer::of_number(r.desired);
            case Question::measured: return Answer::of_number(r.measured);
            case Question::watts: return Answer::of_number(r.watts);
            case Question::nema: return Answer::of_text(r.nema);
            case Question::heater: return Answer::of_text(r.heater);
            // An empty text stands for no minimum ambient, and the heater is then sized at the
            // row's ordinary ambient.
            case Question::min_ambient: return r.min_ambient ? Answer::of_number(*r.min_ambient) : Answer::of_text("");
            // A row has nobody to choose between going on and stopping at the heat exchangers, so
            // being asked this counts as a failure and falls through to the report below.
            case Question::after_heat_exchangers: break;
        }
        // The failure is recorded without throwing, and the empty answer after it lets the run
        // carry on to an end.
        ADD_FAILURE() << "asked " << static_cast<int>(q);
        return Answer::of_text("");
    });
}

// The air conditioner after a listed heat exchanger overflows, and the row
// goes on to the heater.
const Row optional_ac_overflows{.height = 147.4_s,
                                .width = 147.4_s,
                                .depth = 147.4_s,
                                .ambient = 30_s,
                                .desired = 70_s,
                                .watts = 10000_s,
                                .nema = "Y",
                                .heater = "U"};

TEST(CaseRun, EveryWayACaseEnds) {
    using K = Chosen::Kind;
    // What a row must end with. The index counts from 0 within the chosen kind of equipment: the
    // default row needs 2037 BTUH, which falls in the third air conditioner band, so 2. In the fan
    // case the packages reach 100, 88 and 84 F against 95 F wanted, so the second is the first
    // that is enough, index 1. With nothing chosen the index is 0.
    struct Case {
        const char* name;
        Row row;
        CaseStatus status;
        K chosen;
        std::size_t index;
        // Held apart from the chosen kind, because an air conditioner worked out beside a listed
        // heat exchanger may be sized or stopped while the heat exchanger remains the choice.
        V ac;
        // A temperature limit is an ordinary ending and leaves this at none; a refused answer or a
        // figure out of range sets it.
        P problem;
    } const cases[] = {
        {"fans short, an air conditioner", {}, CaseStatus::sized, K::air_conditioner, 2, V::sized, P::none},
        {"a fan package",
         {.ambient = 80_s, .desired = 95_s},
         CaseStatus::sized,
         K::fan_package,
         1,
         V::not_reached,
         P::none},
        {"a heat exchanger, the optional air conditioner beside it",
         {.height = 48_s,
          .width = 36_s,
          .depth = 16_s,
          .codes = {"T", "R"},
          .ambient = 90_s,
          .desired = 100_s,
          .watts = 300_s,
          .nema = "Y"},
         CaseStatus::sized,
         K::heat_exchanger,
         2,
         V::sized,
         P::none},
        {"measured, a heat exchanger",
         {.desired = 100_s, .measured = 110_s, .nema = "y", .heater = "I"},
         CaseStatus::sized,
         K::heat_exchanger,
         2,
         V::sized,
         P::none},
        {"no cooling",
         {.ambient = 0_s, .desired = 70_s, .watts = 0_s},
         CaseStatus::sized,
         K::none,
         0,
         V::not_reached,
         P::none},
        {"several air conditioners",
         {.ambient = 120_s, .desired = 70_s, .watts = 3000_s},
         CaseStatus::sized,
         K::several_air_conditioners,
         9,
         V::sized,
         P::none},
        {"desired below the air conditioners' range",
         {.desired = 60_s},
         CaseStatus::beyond_equipment,
         K::none,
         0,
         V::low_temp_limit,
         P::none},
        {"ambient above it",
         {.ambient = 130_s, .desired = 135_s, .watts = 5000_s},
         CaseStatus::beyond_equipment,
         K::none,
         0,
         V::high_ambient_limit,
         P::none},
        {"the optional air conditioner overflows; the heat exchanger stands", optional_ac_overflows, CaseStatus::sized,
         K::heat_exchanger, 2, V::stopped, P::figure},
        {"a refused field",
         {.refused_height = "Redo from start"},
         CaseStatus::not_sized,
         K::none,
         0,
         V::not_reached,
         P::answer},
        {"a run-time stop", {.watts = 1e38_s}, CaseStatus::not_sized, K::none, 0, V::not_reached, P::figure},
    };
    for (const Case& k : cases) {
        // A new run for each case, so that no outcome carries over from the one before.
        CaseRun run{Attendance::unattended};
        const sizing::CaseOutcome& o = run_row(run, k.row);
        EXPECT_EQ(o.status, k.status) << k.name;
        EXPECT_EQ(o.chosen.kind, k.chosen) << k.name;
        EXPECT_EQ(o.chosen.index, k.index) << k.name;
        EXPECT_EQ(o.ac.verdict, k.ac) << k.name;
        EXPECT_EQ(o.problem.kind, k.problem) << k.name;
        // True just when a case is sized and still carries a problem. In this table that is the
        // single row whose optional air conditioner overflows; the refused field and the run-time
        // stop have a problem but no size.
        EXPECT_EQ(o.optional_stop(), k.status == CaseStatus::sized && k.problem != P::none) << k.name;
    }
}

TEST(CaseRun, WhatEachEndingSays) {
    CaseRun mcc{Attendance::unattended};
    const sizing::CaseOutcome& o = run_row(mcc, {.heater = "U"});
    // The 500 W lift the 22 sq. ft. enclosure 91 degrees above its 95 F ambient.
    EXPECT_EQ(o.enclosure_temp.value, 186);
    // 500 W give 1707 BTUH, 22 sq. ft. over a difference of 15 degrees add 330, and at 15 degrees
    // the factor is still 1.0, so the sum stands at 2037.
    EXPECT_EQ(o.ac.sizing.ac_btuh.to_float(), 2037.0f);
    // Ties the name to the index: both must point at the same band of the catalogue.
    EXPECT_EQ(o.ac.designation, sizing::ac_model_bands[o.chosen.index].designation);
    // The desired 80 F also lies below the ambient here, yet the reason given is the package that
    // falls short, so that reason goes first when both hold.
    EXPECT_EQ(o.fans.short_of, sizing::FanStage::Short::largest_not_enough);
    EXPECT_TRUE(o.heater.asked);
    EXPECT_EQ(sizing::status_words(o.status), "sized");

    CaseRun low{Attendance::unattended};
    // 60 F is under the 65 F that the air conditioners can hold. The outcome keeps what the fan
    // stage found before it, as the next check shows.
    EXPECT_EQ(run_row(low, {.desired = 60_s}).beyond, sizing::Beyond::desired_below_limit);
    EXPECT_EQ(low.outcome().fans.short_of, sizing::FanStage::Short::largest_not_enough);
    EXPECT_EQ(low.outcome().ac.limit_text, sizing::catalogue.ac_low_limit_text);
    EXPECT_EQ(sizing::status_words(low.outcome().status), "no equipment can hold it");

    // No air flow brings the enclosure below the ambient.
    CaseRun level{Attendance::unattended};
    EXPECT_EQ(run_row(level, {.desired = 95_s, .measured = 100_s}).fans.short_of,
              sizing::FanStage::Short::desired_not_above_ambient);
    // Being level with the ambient rules out the fans but not the air conditioner, which can cool
    // below it.
    EXPECT_EQ(level.outcome().chosen.kind, Chosen::Kind::air_conditioner);

    CaseRun kept{Attendance::unattended};
    const sizing::CaseOutcome& k = run_row(kept, optional_ac_overflows);
    // 10000 W are 34140 BTUH, above the whole-number limit of 32767. The ambient of 30 F is below
    // the desired 70 F, so no wall heat is added and the watts alone cause the stop.
    EXPECT_EQ(k.problem.figure.kind, sizing::FigureKind::ac_btuh);
    EXPECT_EQ(k.problem.reason, "Overflow");
    EXPECT_TRUE(k.heater.asked);  // the row goes on past the stop, as the answer M would

    CaseRun stop{Attendance::unattended};
    EXPECT_EQ(run_row(stop, {.watts = 1e38_s, .heater = "U"}).problem.figure.kind, sizing::FigureKind::enclosure_temp);
    // The row did give U, but a stop in the enclosure temperature ends it before the heater,
    // unlike the optional air conditioner's stop above.
    EXPECT_FALSE(stop.outcome().heater.asked);
}

// A row's minimum ambient sizes the heater alone: 22 sq. ft., 100 F wanted,
// uninsulated, 645 W at 20 F; without one, 40 W at the 95 F ambient.
TEST(CaseRun, ARowsMinimumAmbientSizesTheHeater) {
    // The rise is 80 degrees from 20 F and 5 degrees from 95 F, a sixteenth, and 645 W over 16
    // rounds to 40. Both pairs must spell the same optional type, or the braced list has no single
    // element type to loop over.
    for (const auto& [min, watts] :
         {std::pair{std::optional(20_s), 645.0f}, std::pair{std::optional<Single>{}, 40.0f}}) {
        CaseRun run{Attendance::unattended};
        const sizing::CaseOutcome& o = run_row(run, {.desired = 100_s, .heater = "U", .min_ambient = min});
        EXPECT_EQ(o.heater.outcome.watts.to_float(), watts);
        // Tells a reader of the outcome whether the heater's ambient was the row's own minimum or
        // the one shared with the cooling.
        EXPECT_EQ(o.heater.min_ambient, min.has_value());
        EXPECT_EQ(o.heater.ambient_f.to_float(), min ? 20.0f : 95.0f);
        EXPECT_EQ(o.ambient_f.to_float(), 95.0f);  // the cooling's stays
    }
}

// A stage's fault is trapped rather than thrown, and the stage runs on to
// its end on zeros: what it worked out after the fault must not count.
TEST(CaseRun, AStoppedStageLeavesNothingOfWhatFollowedItsFault) {
    CaseRun heat{Attendance::unattended};
    EXPECT_EQ(run_row(heat, {.watts = 1e38_s}).problem.figure.kind, sizing::FigureKind::enclosure_temp);
    // The stage had a value to store when it reached its end, so a 0 here shows that the value was
    // taken back.
    EXPECT_EQ(heat.outcome().enclosure_temp.value, 0);
    // Clearing covers what the stage worked out and not what it was given, so the record still
    // shows the watts that caused the stop. Comparing bits rules out any rounding on the way.
    EXPECT_EQ(heat.record().heat_watts.bits(), (1e38_s).bits());  // the stage's own input stands

    CaseRun ac{Attendance::unattended};
    const sizing::CaseOutcome& a = run_row(ac, optional_ac_overflows);
    EXPECT_EQ(a.ac.verdict, V::stopped);
    // The sizing is cleared along with the name below, so a stopped air conditioner cannot be read
    // as one of 0 BTUH with a model.
    EXPECT_EQ(a.ac.sizing.ac_btuh.bits(), 0u);
    EXPECT_TRUE(a.ac.designation.empty());
    EXPECT_TRUE(a.heater.asked);  // the row goes on past the stop

    CaseRun heater{Attendance::unattended};
    // A 500 in. cube has about 10417 sq. ft., and 1000 sq. ft. over the same 100 degree rise
    // already need 36657 W, above 32767. With 0 W of heat the stages before the heater have
    // nothing to overflow on.
    const sizing::CaseOutcome& h = run_row(heater, {.height = 500_s,
                                                    .width = 500_s,
                                                    .depth = 500_s,
                                                    .ambient = 0_s,
                                                    .desired = 100_s,
                                                    .watts = 0_s,
                                                    .heater = "U"});
    EXPECT_EQ(h.problem.figure.kind, sizing::FigureKind::heater_watts);
    // The row answered U and the heater stage did start, but its stop takes this mark back too.
    EXPECT_FALSE(h.heater.asked);

    // The air flow comes to about 4 CFM for each watt over each degree of rise, as 500 W over 15
    // degrees make 133. Here 10 W over a thousandth of a degree would need about 40000, above
    // 32767.
    CaseRun flow{Attendance::unattended};
    EXPECT_EQ(run_row(flow, {.desired = 95.001_s, .watts = 10_s}).problem.figure.kind, sizing::FigureKind::air_flow);
    EXPECT_FALSE(flow.outcome().fans.air_flow);
}

TEST(CaseRun, APersonIsAskedAgainWhereARowIsRefused) {
    const struct {
        const char* name;
        // The accepted answers that bring a new run up to the question under test.
        std::vector<Answer> before;
        Answer bad;
        // The reason recorded when a row gives the bad answer. A person gets no stop for it, so it
        // is not compared for them.
        std::string_view refusal;
    } cases[] = {
        {"dimension not above 0", {}, Answer::of_number(0_s), "not above 0"},
        {"surfaces",
         {Answer::of_number(1_s), Answer::of_number(1_s), Answer::of_number(1_s)},
         Answer::of_text("yes"),
         "not Y or N"},
        {"a code no face has",
         {Answer::of_number(1_s), Answer::of_number(1_s), Answer::of_number(1_s), Answer::of_text("n")},
         Answer::of_text("x"),
         "not a face code"},
    };
    for (const auto& k : cases) {
        for (const Attendance who : {Attendance::person, Attendance::unattended}) {
            CaseRun run{who};
            for (const Answer& a : k.before) {
                // A stage may be due on either side of an answer, and an answer is wanted only at
                // a question. One step each way is enough for the short lead-ins in this table.
                if (run.next().kind == sizing::Next::Kind::stage) run.compute();
                ASSERT_EQ(run.answer(a), Status::ok) << k.name;
                if (run.next().kind == sizing::Next::Kind::stage) run.compute();
            }
            // Taken as a copy before the answer, because the answer may move the run on and the
            // checks below need the question it was given to.
            const sizing::Next asked = run.next();
            const Status s = run.answer(k.bad);
            if (who == Attendance::person) {
                // A face code no face has is taken without effect, as the screens take it.
                const bool taken = asked.question == Question::cover_code;
                EXPECT_EQ(s, taken ? Status::ok : Status::ask_again) << k.name;
                if (!taken) {
                    // Asking again must leave the run where it was: the same question, with
                    // nothing of the bad answer kept.
                    EXPECT_EQ(run.next(), asked) << k.name;
                }
            } else {
                EXPECT_EQ(s, Status::stopped) << k.name;
                EXPECT_EQ(run.outcome().problem.reason, k.refusal) << k.name;
                // The problem names the question refused, so that a row's report can point to the
                // field.
                EXPECT_EQ(run.outcome().problem.question, asked.question) << k.name;
            }
        }
    }
}

// The questions in the order a person meets them, stages worked out as
// they come, with the answer A after the heat exchangers, then the menu's R.
TEST(CaseRun, OrderForAPersonAndTheRedo) {
    // Built without an attendance, the run treats its user as a person: it puts the question after
    // the heat exchangers, which a row is never to meet.
    CaseRun run;
    std::vector<Question> asked;
    // Works out the stages that are due, notes the question, then answers it, and clears the
    // stages left after the last answer. It returns nothing because the ASSERT macros need a void
    // function; a failure in it leaves the lambda, and the checks after the call still run.
    const auto feed = [&](const std::vector<Answer>& answers) {
        for (const Answer& a : answers) {
            while (run.next().kind == sizing::Next::Kind::stage) ASSERT_EQ(run.compute(), Status::ok);
            ASSERT_EQ(run.next().kind, sizing::Next::Kind::question);
            // Noted before the answer, since next() gives a different question once it is taken.
            asked.push_back(run.next().question);
            ASSERT_EQ(run.answer(a), Status::ok);
        }
        while (run.next().kind == sizing::Next::Kind::stage) ASSERT_EQ(run.compute(), Status::ok);
    };
    feed({Answer::of_number(48_s), Answer::of_number(36_s), Answer::of_number(16_s), Answer::of_text("N"),
          Answer::of_text("T"), Answer::of_text("R"), Answer::of_text(""), Answer::of_number(90_s),
          Answer::of_number(100_s), Answer::of_number(0_s), Answer::of_number(300_s), Answer::of_text("Y"),
          Answer::of_text("a"), Answer::of_text("i")});
    using Q = Question;
    // The cover code comes three times: T, R, and the empty text that ends the list. A person is
    // not asked for a minimum ambient, so the heater is the last question.
    EXPECT_EQ(asked, (std::vector<Question>{Q::height, Q::width, Q::depth, Q::surfaces, Q::cover_code, Q::cover_code,
                                            Q::cover_code, Q::ambient, Q::desired, Q::measured, Q::watts, Q::nema,
                                            Q::after_heat_exchangers, Q::heater}));
    EXPECT_EQ(run.next().kind, sizing::Next::Kind::done);
    // The box has 6144 sq. in., or 42.67 sq. ft. The codes T and R take away 16 of them, which
    // leaves 26.67, rounded to 27.
    EXPECT_EQ(run.outcome().open_area.value, 27);
    EXPECT_TRUE(run.outcome().ac.optional);

    // The redo goes back to the surfaces and not to the dimensions, so the total of 43 sq. ft.
    // stays while the decision is dropped.
    run.redo();
    EXPECT_EQ(run.next(), sizing::Next::ask(Question::surfaces));
    EXPECT_EQ(run.outcome().total_area.value, 43);
    EXPECT_EQ(run.outcome().status, CaseStatus::not_sized);  // nothing decided yet
    // The lambda adds to this list, so the first pass has to be emptied out of it.
    asked.clear();
    feed({Answer::of_text("y"), Answer::of_number(90_s), Answer::of_number(100_s), Answer::of_number(0_s),
          Answer::of_number(300_s), Answer::of_text("Y"), Answer::of_text("M")});
    // With y all faces count, so the open area is now the whole 42.67 sq. ft., rounded to 43, and
    // no cover code is asked.
    EXPECT_EQ(run.outcome().open_area.value, 43);
    // M passes over the optional air conditioner and goes to the heater. The result that A gave in
    // the first pass must not show through.
    EXPECT_EQ(run.outcome().ac.verdict, V::not_reached);
    EXPECT_EQ(run.next(), sizing::Next::ask(Question::heater));
}

TEST(CaseRun, OnTheScreensTheOptionalAirConditionersStopEndsTheRun) {
    CaseRun run;
    // The same figures as the overflowing row, now typed by a person, with A at the end to ask for
    // the optional air conditioner.
    for (const Answer& a :
         {Answer::of_number(147.4_s), Answer::of_number(147.4_s), Answer::of_number(147.4_s), Answer::of_text("Y"),
          Answer::of_number(30_s), Answer::of_number(70_s), Answer::of_number(0_s), Answer::of_number(10000_s),
          Answer::of_text("Y"), Answer::of_text("A")}) {
        while (run.next().kind == sizing::Next::Kind::stage) ASSERT_EQ(run.compute(), Status::ok);
        // The answer A is itself accepted; the overflow appears when the stage it leads to is
        // worked out.
        ASSERT_EQ(run.answer(a), Status::ok);
    }
    // The loop works out stages before an answer and not after it, so the air conditioner stage is
    // still waiting here.
    EXPECT_EQ(run.compute(), Status::stopped);
    EXPECT_EQ(run.outcome().problem.place.id, 0x0304);  // as the screens' fault report shows it
    // A row would go on to the heater at this point; for a person there is no further question.
    EXPECT_EQ(run.next().kind, sizing::Next::Kind::done);
}

}  // namespace
