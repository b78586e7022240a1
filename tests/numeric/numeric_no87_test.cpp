// NO87 in the environment: which form evaluates, and what is echoed first.
#include <gtest/gtest.h>

#include <vector>

#include "numeric/no87.hpp"

using namespace numeric;

namespace {

// Runs read_no87 over small hand-built environments and checks the evaluator it picks and the text
// it returns for echoing, then checks that apply_no87 makes that choice current. An entry counts
// only if it starts with exactly "NO87="; the first such entry wins, and even an empty value
// selects software.
TEST(No87, EnvironmentDecidesFormAndEcho) {
    // On a machine without the hardware form hw is software too, so there only the echo tells the
    // cases apart.
    const Evaluator hw = hardware_evaluator_available() ? Evaluator::hardware : Evaluator::software;
    struct Case {
        std::vector<const char*> env;
        Evaluator form;
        const char* echo;
    } const cases[] = {
        {{"PATH=/bin", "HOME=/root"}, hw, ""},
        {{}, hw, ""},
        {{"NO87="}, Evaluator::software, ""},
        {{"NO87=   "}, Evaluator::software, ""},
        {{"NO87=Using software"}, Evaluator::software, "Using software"},
        {{"NO87=  two  words  "}, Evaluator::software, "two  words  "},
        {{"NO87=\tx"}, Evaluator::software, "\tx"},
        {{"PATH=/bin", "NO87=1", "NO87=second"}, Evaluator::software, "1"},
        {{"no87=x", "NO87X=y", "XNO87=z", "NO87"}, hw, ""},
    };
    for (const Case& c : cases) {
        std::vector<const char*> env = c.env;
        // The array carries no length; the null pointer ends it, as in environ.
        env.push_back(nullptr);
        const No87Setting s = read_no87(env.data());
        EXPECT_EQ(s.evaluator, c.form) << (c.env.empty() ? "(empty)" : c.env.back());
        EXPECT_EQ(s.echo, c.echo) << (c.env.empty() ? "(empty)" : c.env.back());
    }
    EXPECT_EQ(read_no87(nullptr).evaluator, hw);
}

TEST(No87, ApplySetsTheEvaluator) {
    // The evaluator outlives the test, so it is put back at the end.
    const Evaluator saved = evaluator();
    const char* with[] = {"NO87=", nullptr};
    apply_no87(with);
    EXPECT_EQ(evaluator(), Evaluator::software);
    const char* without[] = {"TERM=xterm", nullptr};
    apply_no87(without);
    EXPECT_EQ(evaluator(), hardware_evaluator_available() ? Evaluator::hardware : Evaluator::software);
    set_evaluator(saved);
}

}  // namespace
